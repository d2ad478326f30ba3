/*
 * Writes new files and folders below an absolute root without replacing anything already there,
 * returning a user-facing sentence on failure and nothing on success. Each public call checks
 * every name of the relative path, opens the root, then walks down with mkdirat and openat
 * relative to the directory already held. Created records every file and folder made on the way,
 * so a failure removes them again. A step whose name is a symbolic link or a file fails to open
 * instead of being followed.
 */
#include "folder_writer.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace QSCore::FolderWriter {

namespace {

// Counted in UTF-8 bytes, not characters: 100 three-byte characters make 300 bytes and are
// refused.
constexpr qsizetype nameBytesLimit = 255;

QString sentence(const char* what, const QString& name)
{
    return QString::fromUtf8(what).arg(name);
}

// A name that stays where it is put: no separators, not "." or "..", nothing
// that cannot be a file name here.
std::optional<QString> nameProblem(const QString& name)
{
    // An empty name also catches "a//b", a leading slash and a trailing slash in a relative path
    // split on "/".
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QChar(0)))
        return sentence("\"%1\" can't be used as a file or folder name.", name);
    if (name.toUtf8().size() > nameBytesLimit)
        return sentence("The name \"%1\" is too long for a file or folder.", name);
    return std::nullopt;
}

std::optional<QString> errnoSentence(const char* what, const QString& name, int error)
{
    return QString::fromUtf8(what).arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    // The moved-from object keeps -1, so only one of the two closes the descriptor.
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        // The old descriptor goes to the other object, which closes it when it is destroyed.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// What one call created, undone when the call fails.
struct Created {
    QList<std::pair<int, QByteArray>> files;   // directory fd, name
    QList<std::pair<int, QByteArray>> folders; // directory fd, name, outermost first
    // Holds each parent directory open so the descriptors stored in files and folders still refer
    // to open directories when undo runs.
    std::vector<Fd> keep;                      // directories the undo needs open

    void undo()
    {
        for (const auto& [dir, name] : files)
            ::unlinkat(dir, name.constData(), 0);
        // Innermost first, after the files, because a folder can be removed only once it is empty.
        for (auto it = folders.crbegin(); it != folders.crend(); ++it)
            ::unlinkat(it->first, it->second.constData(), AT_REMOVEDIR);
    }
};

Fd openFolder(int dir, const QByteArray& name)
{
    return Fd(::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// On a bad part, `problem` receives that part's sentence and no list is returned.
std::optional<QStringList> checkedParts(const QString& relative, std::optional<QString>& problem)
{
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if ((problem = nameProblem(part)))
            return std::nullopt;
    }
    return parts;
}

// Opens (or, with `create`, makes) each folder of `parts` below `dir`; the
// last one is made new when `mustBeNew`.
std::optional<QString> descend(Fd& dir, const QStringList& parts, bool mustBeNew, Created& created)
{
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray name = QFile::encodeName(parts[i]);
        const bool last = i + 1 == parts.size();
        // Creating first and treating EEXIST as "open the existing folder" avoids a separate
        // existence check.
        if (::mkdirat(dir.get(), name.constData(), 0777) == 0) {
            created.folders.append({dir.get(), name});
        } else if (errno != EEXIST) {
            return errnoSentence("The folder \"%1\" couldn't be created: %2", parts[i], errno);
        } else if (last && mustBeNew) {
            return sentence("The folder \"%1\" already exists; nothing was replaced.", parts.mid(0, i + 1).join(u'/'));
        }
        // O_DIRECTORY with O_NOFOLLOW makes an existing file or symbolic link of this name fail
        // here.
        Fd next = openFolder(dir.get(), name);
        if (next.get() < 0)
            return errnoSentence("The folder \"%1\" couldn't be opened: %2", parts.mid(0, i + 1).join(u'/'), errno);
        // The parent's descriptor moves into keep rather than closing, because entries in created
        // may name it.
        created.keep.push_back(std::move(dir));
        dir = std::move(next);
    }
    return std::nullopt;
}

std::optional<QString> writeNew(int dir, const QString& name, const QByteArray& bytes, Created& created)
{
    if (const auto problem = nameProblem(name))
        return problem;
    const QByteArray encoded = QFile::encodeName(name);
    // O_CREAT with O_EXCL refuses any existing name, a symbolic link included, so nothing is
    // overwritten.
    const int fd = ::openat(dir, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return sentence("The file \"%1\" already exists; nothing was replaced.", name);
        return errnoSentence("The file \"%1\" couldn't be created: %2", name, errno);
    }
    Fd file(fd);
    // Recorded before writing, so a failed write or fsync removes the partial file.
    created.files.append({dir, encoded});
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        // A write interrupted by a signal is retried; short writes keep looping from the new
        // offset.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return errnoSentence("The file \"%1\" couldn't be written: %2", name, errno);
        written += n;
    }
    // Success is reported only after the data has been flushed to storage.
    if (::fsync(file.get()) != 0)
        return errnoSentence("The file \"%1\" couldn't be written: %2", name, errno);
    return std::nullopt;
}

std::optional<QString> openRoot(const QString& root, Fd& dir)
{
    if (!root.startsWith(u'/'))
        return sentence("\"%1\" is not a full folder path.", root);
    dir = Fd(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return errnoSentence("The folder \"%1\" couldn't be opened: %2", root, errno);
    return std::nullopt;
}

// Checks every name of `relative`, opens the root and runs `body` there;
// when it fails, whatever it created is removed.
template <class Body>
std::optional<QString> withinRoot(const QString& root, const QString& relative, Body body)
{
    std::optional<QString> problem;
    const auto parts = checkedParts(relative, problem);
    if (!parts)
        return problem;
    Fd dir;
    if ((problem = openRoot(root, dir)))
        return problem;
    Created created;
    // The body receives the already checked parts and the open root, and descends by replacing
    // `dir`.
    problem = body(*parts, dir, created);
    if (problem)
        created.undo();
    return problem;
}

} // namespace

std::optional<QString> writeFile(const QString& root, const QString& relativePath, const QByteArray& bytes)
{
    return withinRoot(root, relativePath, [&](const QStringList& parts, Fd& dir, Created& created) {
        // All parts but the last are folders, made when missing; the last is the file name, so
        // "notes.txt" alone writes straight into the root.
        auto problem = descend(dir, parts.mid(0, parts.size() - 1), false, created);
        return problem ? problem : writeNew(dir.get(), parts.last(), bytes, created);
    });
}

std::optional<QString> writeFolder(const QString& root, const QString& relativeFolder, const QList<NamedBytes>& files)
{
    return withinRoot(root, relativeFolder, [&](const QStringList& parts, Fd& dir, Created& created) {
        // The whole path is folders and its last one must be new; each file name is checked in
        // writeNew, since withinRoot checked only the path.
        auto problem = descend(dir, parts, true, created);
        for (qsizetype i = 0; !problem && i < files.size(); ++i)
            problem = writeNew(dir.get(), files[i].first, files[i].second, created);
        return problem;
    });
}

} // namespace QSCore::FolderWriter
