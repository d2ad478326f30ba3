#include "cli_locator.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace QSAgentsCLI::CLILocator {

bool isExecutableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info;
    return ::stat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(encoded.constData(), X_OK) == 0;
}

std::optional<QString> find(const QString& override, PathSource source, const QStringList& candidates)
{
    const QString path = override.trimmed();
    if (!path.isEmpty()) {
        const bool isAbsolute = path.startsWith(QLatin1Char('/'));
        if (source == PathSource::stored && !isAbsolute)
            return std::nullopt;
        // The child starts in a working folder of its own, where a relative
        // path would name another file than the one checked here.
        const QString absolute = isAbsolute ? path : QDir::current().absoluteFilePath(path);
        if (!isExecutableFile(absolute))
            return std::nullopt;
        return absolute;
    }
    for (const QString& candidate : candidates)
        if (isExecutableFile(candidate))
            return candidate;
    return std::nullopt;
}

} // namespace QSAgentsCLI::CLILocator
