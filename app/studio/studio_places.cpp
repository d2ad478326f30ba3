#include "studio_places.h"

#include "companion/tessaryn_import.h"
#include "data/app_data.h"

#include <QDir>
#include <QStandardPaths>

namespace Quillstar {

namespace {

constexpr auto pictureFolderName = "PostImages";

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
        TessarynImport::databaseFile(),
        shareRoot,
    };
}

} // namespace Quillstar
