#include "json_text.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QSCore::Json {

namespace {

const QString notRegular = QStringLiteral("It is not a regular file.");
const QString tooLarge = QStringLiteral("It is larger than %1 bytes.");
const QString changedWhileRead = QStringLiteral("It changed while it was read.");

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

namespace {

constexpr std::size_t hugePage = 2 * 1024 * 1024;

} // namespace

void Text::Release::operator()(char* data) const
{
    if (mapped)
        ::munmap(data, mapped);
    else
        delete[] data;
}

Text::Text(std::size_t size) : m_size(size)
{
    const std::size_t wanted = size + padding;
    // From half a huge page up, one huge page costs less than faulting in the
    // small pages of the text one by one.
    if (wanted >= hugePage / 4) {
        const std::size_t mapped = (wanted + hugePage - 1) / hugePage * hugePage;
        void* data = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data != MAP_FAILED) {
            ::madvise(data, mapped, MADV_HUGEPAGE);
            m_data = std::unique_ptr<char, Release>(static_cast<char*>(data), Release{mapped});
            return; // fresh mappings read as zeros, padding included
        }
    }
    m_data = std::unique_ptr<char, Release>(new char[wanted], Release{});
    std::memset(m_data.get() + size, 0, padding);
}

Text Text::copy(QByteArrayView bytes)
{
    Text text(std::size_t(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(text.m_data.get(), bytes.data(), std::size_t(bytes.size()));
    return text;
}

Text::FileResult Text::readFile(const QString& path, qint64 limit)
{
    // Opening without waiting: a FIFO would otherwise block until a writer comes.
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        // No file there, or something other than a folder stands on its way.
        if (error == ENOENT || error == ENOTDIR)
            return {Status::missing, {}, {}};
        return {Status::failed, {}, systemReason(error)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return {Status::failed, {}, systemReason(errno)};
    if (!S_ISREG(info.st_mode))
        return {Status::failed, {}, notRegular};
    if (info.st_size > limit)
        return {Status::failed, {}, tooLarge.arg(QLocale(QLocale::English).toString(limit))};

    Text text{std::size_t(info.st_size)};
    std::size_t done = 0;
    while (done < text.m_size) {
        const ssize_t count = ::read(fd.get(), text.m_data.get() + done, text.m_size - done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {Status::failed, {}, systemReason(errno)};
        }
        if (count == 0)
            return {Status::failed, {}, changedWhileRead};
        done += std::size_t(count);
    }
    // A file that grew since it was measured is read as it was, not in part.
    char extra;
    ssize_t more;
    do
        more = ::read(fd.get(), &extra, 1);
    while (more < 0 && errno == EINTR);
    if (more != 0)
        return {Status::failed, {}, more < 0 ? systemReason(errno) : changedWhileRead};
    return {Status::read, std::move(text), {}};
}

} // namespace QSCore::Json
