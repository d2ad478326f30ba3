#include "studio_places.h"

#include "data/app_data.h"

#include <QDir>
#include <QStandardPaths>

namespace Quillstar {

namespace {

constexpr auto pictureFolderName = "PostImages";
constexpr auto companionFolderVariable = "QSX_TESSARYN_DIR";
constexpr auto companionFolderName = "Tessaryn";
constexpr auto companionDatabaseName = "tessaryn.sqlite";

QString companionFolder()
{
    const QString named = qEnvironmentVariable(companionFolderVariable);
    if (!named.isEmpty())
        return named;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QString::fromLatin1(companionFolderName));
}

} // namespace

StudioPlaces StudioPlaces::standard()
{
    // The runtime folder is the user's own (mode 0700) and is emptied at the
    // end of the session, so a shared export never outlives it for long.
    QString shareRoot = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (shareRoot.isEmpty())
        shareRoot = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return {
        QDir(AppData::directory()).filePath(QString::fromLatin1(pictureFolderName)),
        QDir(companionFolder()).filePath(QString::fromLatin1(companionDatabaseName)),
        shareRoot,
    };
}

} // namespace Quillstar
