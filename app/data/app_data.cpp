#include "app_data.h"

#include "info_list.h"

#include <QDir>
#include <QStandardPaths>

namespace Quillstar::AppData {

QString directory()
{
    const auto& development = InfoList::main().developmentDataDirectory;
    if (development && !development->isEmpty())
        return *development;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quillstar"));
}

} // namespace Quillstar::AppData
