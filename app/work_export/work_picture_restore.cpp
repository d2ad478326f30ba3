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

namespace Quillstar::WorkPictures {

namespace {

const QString fileNameKey = QStringLiteral("fileName");
const QString actionsPart = QStringLiteral("actions");

// What follows the last dot, as long as the dot does not start the name.
QString extension(const QString& name)
{
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// The files written so far; removed again unless the restore got through.
class WrittenFiles {
public:
    ~WrittenFiles()
    {
        if (m_kept)
            return;
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    void add(const QString& path) { m_paths.append(path); }
    void keep() { m_kept = true; }

private:
    QStringList m_paths;
    bool m_kept = false;
};

} // namespace

QList<GrowthAction> restore(const WorkArchive& archive, const QList<GrowthAction>& actions, const QString& folder)
{
    QJsonValue json;
    try {
        json = QSCore::Json::write(actions);
    } catch (const QSCore::Json::EncodeError&) {
        throw WorkImportError::unreadable(actionsPart);
    }

    QStringList references = WorkPictures::references(json).values();
    std::sort(references.begin(), references.end());
    // Every name is checked before the first file call: names become file names.
    if (!std::all_of(references.cbegin(), references.cend(), [](const QString& name) { return isValidName(name); }))
        throw WorkImportError::unreadable(QString::fromLatin1(WorkImportError::pictureReferences));

    WrittenFiles written;
    QHash<QString, QString> names;
    const QDir pictures(folder);
    for (const QString& name : references) {
        const auto bytes = archive.postImages.constFind(name);
        if (bytes == archive.postImages.constEnd())
            continue;
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            throw WorkImportError::fileError(QString::fromStdString(error.message()));
        const QString fresh = QSCore::uuidText(QSCore::newUuid()) + QLatin1Char('.') + extension(name);
        const QString path = pictures.filePath(fresh);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
            throw WorkImportError::fileError(file.errorString());
        written.add(path);
        names.insert(name, fresh);
    }

    QList<GrowthAction> restored;
    try {
        QSCore::Json::read(replacing(json, names), restored);
    } catch (const QSCore::Json::DecodeError&) {
        throw WorkImportError::unreadable(actionsPart);
    }
    written.keep();
    return restored;
}

QJsonValue replacing(const QJsonValue& value, const QHash<QString, QString>& names)
{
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
        if (const auto fresh = names.constFind(name.toString()); fresh != names.constEnd())
            object.insert(fileNameKey, *fresh);
    }
    return object;
}

} // namespace Quillstar::WorkPictures
