#include "studio_export.h"

#include "core/uuid.h"
#include "posts/post_export.h"
#include "posts/post_export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillstar::StudioExport {

namespace {

QString systemError(int code)
{
    return qt_error_string(code);
}

// Creates `path` and no more; false with errno set when it cannot, EEXIST
// included, so that nothing already there is ever taken over.
bool makeExclusive(const QString& path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0;
}

// The missing folders of `path`, outermost first.
QList<QString> missingFolders(const QString& path)
{
    QList<QString> missing;
    QString current = QDir::cleanPath(path);
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString up = QFileInfo(current).path();
        if (up == current)
            break;
        current = up;
    }
    return missing;
}

// Removes folders this export made on the way to its folder, innermost
// first, and only while they are empty.
void removeEmpty(const QList<QString>& made)
{
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        QDir().rmdir(*it);
}

// The private folder under which shares are made: created 0700 when
// missing; an existing one must be a real folder of this user, and is made
// private again when it is not.
std::optional<QString> privateShareFolder(const QString& root, QString& folder)
{
    folder = QDir(root).filePath(QString::fromLatin1(shareFolderName));
    if (!QDir().mkpath(root))
        return systemError(errno);
    if (makeExclusive(folder, S_IRWXU))
        return std::nullopt;
    if (errno != EEXIST)
        return systemError(errno);
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return systemError(errno);
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return QString::fromLatin1(shareFolderNotPrivate);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
        return systemError(errno);
    return std::nullopt;
}

} // namespace

QString baseName(const QString& productName, QDate date)
{
    return PostExport::safeName(productName) + QStringLiteral(" post ") + date.toString(Qt::ISODate);
}

Outcome writeAll(const QString& parent, const QString& name, const SocialPost& post, const QList<SocialPlatform>& platforms,
                 const PostAssets& assets)
{
    Outcome outcome;
    if (platforms.isEmpty()) {
        outcome.failure = QString::fromLatin1(noPlatforms);
        return outcome;
    }

    const QList<QString> madeOnTheWay = missingFolders(parent);
    if (!QDir().mkpath(parent)) {
        outcome.failure = systemError(errno);
        removeEmpty(madeOnTheWay);
        return outcome;
    }
    const QDir into(parent);
    for (int number = 1;; ++number) {
        const QString candidate = into.filePath(number == 1 ? name : name + QLatin1Char(' ') + QString::number(number));
        if (makeExclusive(candidate, 0777)) {
            outcome.folder = candidate;
            break;
        }
        if (errno != EEXIST) {
            outcome.failure = systemError(errno);
            removeEmpty(madeOnTheWay);
            return outcome;
        }
    }

    for (const SocialPlatform& platform : platforms) {
        try {
            outcome.posts.append(PostExport::writePlatform(post, platform, assets,
                                                           QDir(outcome.folder).filePath(PostExport::safeName(platform.name))));
        } catch (const PostExportError& failed) {
            // The folder was made by this export alone, so all of it goes.
            QDir(outcome.folder).removeRecursively();
            removeEmpty(madeOnTheWay);
            outcome.posts.clear();
            outcome.failure = failed.message();
            return outcome;
        }
    }
    return outcome;
}

Outcome writeShare(const QString& root, const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets)
{
    Outcome outcome;
    QString shares;
    if (const auto failed = privateShareFolder(root, shares)) {
        outcome.failure = failed;
        return outcome;
    }
    const QString folder = QDir(shares).filePath(QSCore::uuidText(QSCore::newUuid()));
    if (!makeExclusive(folder, S_IRWXU)) {
        outcome.failure = systemError(errno);
        return outcome;
    }
    outcome.folder = folder;
    try {
        outcome.posts.append(PostExport::writePlatform(post, platform, assets,
                                                       QDir(folder).filePath(PostExport::safeName(platform.name))));
    } catch (const PostExportError& failed) {
        QDir(folder).removeRecursively();
        outcome.folder.clear();
        outcome.failure = failed.message();
    }
    return outcome;
}

std::unique_ptr<QMimeData> shareMimeData(const QList<QString>& files)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    data->setText(files.join(QLatin1Char('\n')));
    return data;
}

} // namespace Quillstar::StudioExport
