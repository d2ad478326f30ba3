#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <memory>

namespace QSCore::Json {

// JSON text held for reading in one exactly sized buffer, with the few
// readable bytes past its end that the reader scans ahead into.
class Text {
public:
    static constexpr std::size_t padding = 64;

    Text() = default;
    static Text copy(QByteArrayView bytes);

    const char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_size + padding; }

    // What reading a file gave.
    enum class Status { read, missing, failed };
    struct FileResult;

    // Reads a file whole. A missing file is no failure; anything but a
    // regular file, or a file larger than `limit` bytes, is one: neither a
    // pipe nor a device is ever waited on or read without end.
    static FileResult readFile(const QString& path, qint64 limit);

private:
    explicit Text(std::size_t size);

    // Large texts live in memory mapped for them alone, in huge pages where
    // the system gives them: touching fresh memory page by page is much of
    // the cost of reading a large file.
    struct Release {
        Release() noexcept : mapped(0) {}
        explicit Release(std::size_t size) noexcept : mapped(size) {}
        void operator()(char* data) const;
        std::size_t mapped; // 0: allocated with new[]
    };
    std::unique_ptr<char, Release> m_data;
    std::size_t m_size = 0;
};

struct Text::FileResult {
    Status status = Status::failed;
    Text text;
    QString reason; // the platform's words, or ours, when `failed`
};

// The largest store file read: the same bound the restore puts on a work file.
inline constexpr qint64 storeFileLimit = 500'000'000;

} // namespace QSCore::Json
