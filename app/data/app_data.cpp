/*
 * Finds the data folder, creates folder chains readable only by the user, and clears temporary
 * files left when an atomic write dies. `createFolder` walks the absolute path one component at a
 * time with `mkdir`. The cleanup matches names against the store file names and a six-character
 * letter-or-digit suffix, then unlinks regular files only.
 */
#include "app_data.h"

#include "info_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillstar::AppData {

namespace {

constexpr int temporarySuffixLength = 6; // what QSaveFile adds after a dot

bool isTemporarySuffix(QStringView suffix)
{
    // Example: in "actions.json.a1B2c3" the suffix "a1B2c3" passes, while "actions.json.bak" fails
    // on its length.
    if (suffix.size() != temporarySuffixLength)
        return false;
    for (const QChar c : suffix)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

} // namespace

QString directory()
{
    const auto& development = InfoList::main().developmentDataDirectory;
    if (development && !development->isEmpty())
        return *development;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quillstar"));
}

std::optional<QString> createFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // `end` stops at each slash and at the full length, so "/a/b" tries "/a" and then "/a/b"; the
    // root alone is never tried.
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native[end] != '/')
            continue;
        const QByteArray folder = native.left(end);
        if (::mkdir(folder.constData(), 0700) == 0)
            continue;
        int error = errno;
        // `EEXIST` also comes back when a file holds that name; `stat` tells a folder from a file,
        // and a non-folder is reported as `ENOTDIR`.
        if (error == EEXIST) {
            struct stat info {};
            if (::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            error = ENOTDIR;
        }
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return std::nullopt;
}

QStringList removeLeftoverTemporaryFiles(const QString& directory, const QStringList& fileNames)
{
    QStringList removed;
    const QDir folder(directory);
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : candidates) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // `lastIndexOf` lets the store name itself contain dots: "actions.json.a1B2c3" splits into
        // "actions.json" and the suffix.
        if (dot < 0 || !fileNames.contains(name.left(dot)) || !isTemporarySuffix(QStringView(name).mid(dot + 1)))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        // `lstat` does not follow links, so only a regular file is unlinked, never a symbolic link
        // or what it points to.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A file that cannot be unlinked is skipped and left out of the returned names.
        if (::unlink(path.constData()) == 0)
            removed.append(name);
    }
    return removed;
}

QStringList removeLeftoverTemporaryFiles(const QString& directory)
{
    QStringList names;
    for (const char* name : storeFileNames)
        names.append(QString::fromLatin1(name));
    return removeLeftoverTemporaryFiles(directory, names);
}

} // namespace Quillstar::AppData
