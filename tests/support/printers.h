/*
 * PrintTo overloads that GoogleTest uses when a comparison of these Qt types fails. Strings and
 * byte arrays are printed in quotes, and UUIDs and URLs in their text form.
 */
#pragma once

// Readable failure messages for the Qt types tests compare.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QUuid& id, std::ostream* out) { *out << id.toString().toStdString(); }
inline void PrintTo(const QUrl& url, std::ostream* out) { *out << url.toEncoded().toStdString(); }

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[';
    // The list {"a", "b"} prints as ["a", "b"]; an empty list prints as [].
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << ']';
}
