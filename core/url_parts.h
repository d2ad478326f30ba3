#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace QSCore {

// A web address split into its parts by the rules of RFC 3986, strictly:
// a text with a character the grammar does not allow (a space, a non-ASCII
// letter, a stray "%") does not parse. Parts keep their encoded form, so
// joining them gives back the text that was parsed.
struct UrlParts {
    std::optional<QString> scheme;
    std::optional<QString> userInfo; // what stands before "@" in the authority
    std::optional<QString> host;     // set when the address has an authority ("//")
    std::optional<QString> port;     // digits after ":" in the authority, may be empty
    QString path;
    std::optional<QString> query;    // after "?", percent-encoded
    std::optional<QString> fragment; // after "#", percent-encoded

    static std::optional<UrlParts> parse(QStringView text);

    // The address assembled again from its parts.
    QString text() const;

    // Names of the query's items ("a=1&b" has "a" and "b"), percent-decoded.
    QStringList queryItemNames() const;

    bool operator==(const UrlParts&) const = default;
};

// A link as a web address: the text parses, its scheme is http or https in
// any case, and it has a host. Nothing otherwise.
std::optional<UrlParts> webAddress(QStringView text);

// The usable-link test: a web address, exactly as given, that carries no user
// name or password.
bool usableURL(QStringView text);

// Percent-decodes "%XX" sequences and reads the bytes as UTF-8.
QString percentDecoded(QStringView text);

} // namespace QSCore
