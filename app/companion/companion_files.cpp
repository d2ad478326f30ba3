/*
 * Reads, writes and removes files in a folder another program controls, using descriptors opened
 * without following links. Reads check the opened file itself and cap its size, writes go through
 * a fresh temporary file renamed into place, and each folder-relative step goes through one folder
 * descriptor, so the folder cannot be swapped for a link between steps.
 */
#include "companion_files.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillstar::CompanionFiles {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // A write may take fewer bytes than asked, so the loop advances by what was written and
    // retries after a signal interruption.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QByteArray temporaryName(const QByteArray& name)
{
    // Example: "plan.json" becomes "plan.json." followed by a random 64-bit number in hex and
    // ".tmp".
    return name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
}

Descriptor openFolder(const QString& folder)
{
    return Descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    // Non-blocking, so that a pipe planted under the name cannot hold the open.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return std::nullopt;
    struct stat info {};
    // Checking the open descriptor rather than the path means the type and size belong to the very
    // file that will be read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;
    // The file may grow after the check: read one byte past the bound to notice.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        total += got;
    }
    // Example: with maxBytes 100 and st_size 100 the buffer holds 101 bytes; if the file grew
    // meanwhile, 101 are read and the result is nothing, while a file that shrank is cut to the
    // bytes read.
    if (total > maxBytes)
        return std::nullopt;
    bytes.truncate(total);
    return bytes;
}

std::optional<QString> replaceFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), created);
    if (created)
        return QString::fromStdString(created.message());
    const Descriptor directory = openFolder(folder);
    if (!directory.isOpen())
        return reason(errno);

    const QByteArray target = QFile::encodeName(name);
    QByteArray aside;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        aside = temporaryName(target);
        // O_EXCL with O_NOFOLLOW fails on any existing name, a link included, so the bytes only go
        // into a file created here; a clash retries with a new name, up to 16 times.
        fd = ::openat(directory.get(), aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return reason(errno);
    }
    if (fd < 0)
        return reason(EEXIST);
    Descriptor file(fd);
    // Releasing before close keeps the destructor from closing twice; close's result is checked
    // because it can report a failed write, and fsync comes first so the bytes are on disk before
    // the rename.
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || ::close(file.release()) != 0) {
        const int error = errno;
        ::unlinkat(directory.get(), aside.constData(), 0);
        return reason(error);
    }
    // Renaming over the target replaces whatever was there, a link included, without writing
    // through it; on failure the temporary file is removed.
    if (::renameat(directory.get(), aside.constData(), directory.get(), target.constData()) != 0) {
        const int error = errno;
        ::unlinkat(directory.get(), aside.constData(), 0);
        return reason(error);
    }
    return std::nullopt;
}

void removeFile(const QString& folder, const QString& name)
{
    const Descriptor directory = openFolder(folder);
    if (directory.isOpen())
        ::unlinkat(directory.get(), QFile::encodeName(name).constData(), 0);
}

} // namespace Quillstar::CompanionFiles
