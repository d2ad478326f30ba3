/*
 * Writes the pictures an archive carries for the actions' posts into a folder under fresh names,
 * and rewrites those posts to point at them. restore encodes each post to JSON and gathers its
 * "fileName" references. It checks every name, writes each carried picture through QSaveFile and
 * records it in a WrittenPictures. It then decodes, through replacing, only the posts whose names
 * changed. WrittenPictures holds the written files until keep or keepOnly releases them, and its
 * destructor removes whatever remains. As a result, an exception thrown partway through removes
 * the files already written once the local RestoredPictures unwinds.
 */
#include "work_picture_restore.h"

#include "work_import_error.h"
#include "work_pictures.h"

#include "core/json_codec.h"
#include "core/uuid.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Quillstar::WorkPictures {

namespace {

const QString fileNameKey = QStringLiteral("fileName");
const QString actionsPart = QStringLiteral("actions");

// What follows the last dot, as long as the dot does not start the name.
QString extension(const QString& name)
{
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // Examples: "a.png" gives "png", ".hidden" gives nothing because its dot is the first
    // character, and "photo" gives nothing.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

// The other object is left empty, so exactly one object is left to remove each file.
WrittenPictures::WrittenPictures(WrittenPictures&& other) noexcept : m_paths(std::exchange(other.m_paths, {})) {}

WrittenPictures& WrittenPictures::operator=(WrittenPictures&& other) noexcept
{
    if (this != &other) {
        // The target's own files are removed before it takes over the other's, since nothing else
        // would remove them.
        removeAll();
        m_paths = std::exchange(other.m_paths, {});
    }
    return *this;
}

WrittenPictures::~WrittenPictures()
{
    removeAll();
}

void WrittenPictures::add(const QString& name, const QString& path)
{
    m_paths.insert(name, path);
}

void WrittenPictures::keep()
{
    m_paths.clear();
}

void WrittenPictures::keepOnly(const QSet<QString>& names)
{
    // Keys are the new names. Named entries leave the map, so their files stay on disk, and
    // removeAll then deletes the files of the rest.
    for (auto it = m_paths.begin(); it != m_paths.end();) {
        if (names.contains(it.key())) {
            it = m_paths.erase(it);
        } else {
            ++it;
        }
    }
    removeAll();
}

void WrittenPictures::removeAll()
{
    // The result of each remove is ignored.
    for (const QString& path : std::as_const(m_paths))
        QFile::remove(path);
    m_paths.clear();
}

RestoredPictures restore(const WorkArchive& archive, const QList<GrowthAction>& actions, const QString& folder)
{
    // Pictures live in the posts: only a post is encoded, and kept in that
    // form only when it refers to a picture, so a large action or export is
    // never held twice over.
    struct Referring {
        // Position in `actions`, so the rewritten post goes back to the right action.
        qsizetype index;
        QJsonValue post;
        QSet<QString> names;
    };
    QList<Referring> referring;
    QSet<QString> allReferences;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QJsonValue post;
        try {
            // A post that cannot be encoded makes the whole restore fail as unreadable actions.
            post = postJson(actions[i]);
        } catch (const QSCore::Json::EncodeError&) {
            throw WorkImportError::unreadable(actionsPart);
        }
        QSet<QString> names = WorkPictures::references(post);
        // An action without references is never rewritten and keeps its post as given.
        if (names.isEmpty())
            continue;
        allReferences.unite(names);
        referring.append({i, std::move(post), std::move(names)});
    }

    QStringList references = allReferences.values();
    // Sorted so files are written in a fixed order whatever the set's order.
    std::sort(references.begin(), references.end());
    // Every name is checked before the first file call: names become file names.
    if (!std::all_of(references.cbegin(), references.cend(), [](const QString& name) { return isValidName(name); }))
        throw WorkImportError::unreadable(QString::fromLatin1(WorkImportError::pictureReferences));

    RestoredPictures restored{actions, {}};
    QHash<QString, QString> names;
    const QDir pictures(folder);
    for (const QString& name : references) {
        // A name the archive has no bytes for gets no file and keeps its old name in the post.
        const auto bytes = archive.postImages.constFind(name);
        if (bytes == archive.postImages.constEnd())
            continue;
        std::error_code error;
        // The folder is created only once there is a picture to write; an existing folder is no
        // error.
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            throw WorkImportError::fileError(QString::fromStdString(error.message()));
        // With no extension the fresh name ends in a bare dot, for example "<uuid>.".
        const QString fresh = QSCore::uuidText(QSCore::newUuid()) + QLatin1Char('.') + extension(name);
        const QString path = pictures.filePath(fresh);
        QSaveFile file(path);
        // QSaveFile only puts the file in place on commit, so a failed write leaves no partial
        // picture under the fresh name.
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
            throw WorkImportError::fileError(file.errorString());
        // Recorded right after the commit, so any later throw removes this file again.
        restored.files.add(fresh, path);
        names.insert(name, fresh);
    }

    // An action whose pictures all stay where they were is returned as given.
    for (const Referring& action : std::as_const(referring)) {
        // Only names that got a new file count; an action whose names all lacked bytes keeps its
        // post.
        if (std::none_of(action.names.cbegin(), action.names.cend(), [&](const QString& name) { return names.contains(name); }))
            continue;
        SocialPost post;
        try {
            QSCore::Json::read(replacing(action.post, names), post);
        } catch (const QSCore::Json::DecodeError&) {
            throw WorkImportError::unreadable(actionsPart);
        }
        // Only the post is replaced; every other field of the action stays as given.
        restored.actions[action.index].post = std::move(post);
    }
    return restored;
}

QJsonValue replacing(const QJsonValue& value, const QHash<QString, QString>& names)
{
    // Children are rewritten first, then the object's own "fileName". Example:
    // {"fileName":"a.png"} with a.png mapped to X.png gives {"fileName":"X.png"}.
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = replacing(array.at(i), names);
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = replacing(it.value(), names);
    const QJsonValue name = object.value(fileNameKey);
    if (name.isString()) {
        // A name not in `names`, or a non-string fileName, is left unchanged.
        if (const auto fresh = names.constFind(name.toString()); fresh != names.constEnd())
            object.insert(fileNameKey, *fresh);
    }
    return object;
}

} // namespace Quillstar::WorkPictures
