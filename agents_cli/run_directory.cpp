#include "run_directory.h"

#include "core/uuid.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace QSAgentsCLI::RunDirectory {

namespace {

constexpr auto creationFailure = "A temporary folder for the run couldn't be created: %1.";
constexpr int attempts = 3;

QSAgents::AgentError cannotCreate(int error)
{
    const char* text = strerrordesc_np(error);
    return QSAgents::AgentError::failed(
        QString::fromLatin1(creationFailure).arg(text ? QString::fromUtf8(text) : QString::number(error)));
}

} // namespace

QSAgents::AgentResult<QString> create(const QString& parent)
{
    errno = 0;
    if (!QDir().mkpath(parent))
        return cannotCreate(errno ? errno : ENOENT);
    int error = EEXIST;
    // A name that is already taken was not made by this run: never reuse it,
    // take another.
    for (int attempt = 0; attempt < attempts && error == EEXIST; ++attempt) {
        const QString path = QDir(parent).filePath(QString::fromLatin1(namePrefix) + QSCore::uuidText(QSCore::newUuid()));
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0700) == 0) {
            // The umask may have taken the owner's own rights.
            ::chmod(encoded.constData(), 0700);
            return path;
        }
        error = errno;
    }
    return cannotCreate(error);
}

void remove(const QString& path)
{
    QDir(path).removeRecursively();
}

} // namespace QSAgentsCLI::RunDirectory
