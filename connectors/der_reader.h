#pragma once

#include <QByteArray>

#include <optional>

namespace QSConnectors {

// A cursor over DER bytes that reads one tagged item at a time.
class DERReader {
public:
    explicit DERReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    // The contents of the item at the position when it has `tag` and lies
    // wholly within the bytes; the position then moves past it. Otherwise
    // none, and the position stays. Lengths of up to four bytes are read,
    // not necessarily in their shortest form; the indefinite form is refused.
    std::optional<QByteArray> read(unsigned char tag);

    qsizetype position() const { return m_position; }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

} // namespace QSConnectors
