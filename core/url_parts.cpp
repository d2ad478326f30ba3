/*
 * Splits URL text into scheme, user info, host, port, path, query and fragment, and checks each
 * part's characters against the generic URI character classes. parse peels the fragment off at the
 * first '#' and the query at the first '?', then takes the scheme and authority from the front;
 * what is left is the path. text() writes the parts back, so a parsed value reproduces its input.
 * webAddress accepts only http or https with a non-empty host, and usableURL also refuses any user
 * info.
 */
#include "url_parts.h"

namespace QSCore {

namespace {

bool isAlpha(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHex(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isUnreserved(QChar c) { return isAlpha(c) || isDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~'; }
bool isSubDelim(QChar c) { return QStringView(u"!$&'()*+,;=").contains(c); }

// Every character is unreserved, a sub-delimiter, one of `extra`, or part of
// a "%XX" escape.
bool allowed(QStringView text, QStringView extra)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            // A '%' needs two hex digits after it: "a%2F" passes with i moved onto the F, while
            // "a%2" and "a%G0" fail.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
                return false;
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelim(c) && !extra.contains(c)) {
            return false;
        }
    }
    return true;
}

bool validScheme(QStringView text)
{
    if (text.isEmpty() || !isAlpha(text[0]))
        return false;
    for (QChar c : text)
        if (!isAlpha(c) && !isDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return false;
    return true;
}

bool validIpLiteral(QStringView inner)
{
    if (inner.isEmpty())
        return false;
    // A literal starting with 'v' may use ':' but no escapes; otherwise it may hold only hex
    // digits, ':' and '.', with at least one ':', so "::1" passes.
    if (inner[0] == u'v' || inner[0] == u'V')
        return allowed(inner, u":") && !inner.contains(u'%');
    for (QChar c : inner)
        if (!isHex(c) && c != u':' && c != u'.')
            return false;
    return inner.contains(u':');
}

bool parseAuthority(QStringView authority, UrlParts& parts)
{
    QStringView hostAndPort = authority;
    // The first '@' ends the user info; any later '@' fails the host check.
    const qsizetype at = authority.indexOf(u'@');
    if (at >= 0) {
        const QStringView userInfo = authority.left(at);
        if (!allowed(userInfo, u":"))
            return false;
        parts.userInfo = userInfo.toString();
        hostAndPort = authority.mid(at + 1);
    }
    QStringView host = hostAndPort;
    if (hostAndPort.startsWith(u'[')) {
        const qsizetype close = hostAndPort.indexOf(u']');
        if (close < 0 || !validIpLiteral(hostAndPort.mid(1, close - 1)))
            return false;
        // The host keeps its brackets: "[::1]:8080" gives host "[::1]" and port "8080".
        host = hostAndPort.left(close + 1);
        const QStringView rest = hostAndPort.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return false;
        if (!rest.isEmpty())
            parts.port = rest.mid(1).toString();
    } else {
        // The last ':' starts the port; "example.com:" keeps an empty port, which passes the digit
        // check and is written back.
        const qsizetype colon = hostAndPort.lastIndexOf(u':');
        if (colon >= 0) {
            host = hostAndPort.left(colon);
            parts.port = hostAndPort.mid(colon + 1).toString();
        }
        if (!allowed(host, u""))
            return false;
    }
    if (parts.port) {
        // Only the characters are checked, so "99999" passes.
        for (QChar c : *parts.port)
            if (!isDigit(c))
                return false;
    }
    parts.host = host.toString();
    return true;
}

} // namespace

std::optional<UrlParts> UrlParts::parse(QStringView text)
{
    UrlParts parts;
    QStringView rest = text;

    // The fragment is cut first, so a '#' inside what looks like a query starts the fragment, and
    // the fragment may then hold '?'.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        const QStringView fragment = rest.mid(hash + 1);
        if (!allowed(fragment, u":@/?"))
            return std::nullopt;
        parts.fragment = fragment.toString();
        rest = rest.left(hash);
    }
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        const QStringView query = rest.mid(question + 1);
        if (!allowed(query, u":@/?"))
            return std::nullopt;
        parts.query = query.toString();
        rest = rest.left(question);
    }

    // A scheme is the text before the first ":" when no "/" comes earlier.
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype slash = rest.indexOf(u'/');
    // "mailto:x" gets the scheme "mailto"; in "a/b:c" the slash comes first, so the whole text
    // stays a path.
    if (colon >= 0 && (slash < 0 || colon < slash)) {
        const QStringView scheme = rest.left(colon);
        if (!validScheme(scheme))
            return std::nullopt; // a relative path's first segment may not hold ":"
        parts.scheme = scheme.toString();
        rest = rest.mid(colon + 1);
    }

    if (rest.startsWith(u"//")) {
        rest = rest.mid(2);
        const qsizetype end = rest.indexOf(u'/');
        const QStringView authority = end < 0 ? rest : rest.left(end);
        if (!parseAuthority(authority, parts))
            return std::nullopt;
        rest = end < 0 ? QStringView() : rest.mid(end);
    }
    if (!allowed(rest, u":@/"))
        return std::nullopt;
    parts.path = rest.toString();
    return parts;
}

QString UrlParts::text() const
{
    QString out;
    if (scheme)
        out += *scheme + QLatin1Char(':');
    // A host, even an empty one, exists only when parse saw "//", so writing "//" on host alone
    // restores it.
    if (host) {
        out += QLatin1String("//");
        if (userInfo)
            out += *userInfo + QLatin1Char('@');
        out += *host;
        if (port)
            out += QLatin1Char(':') + *port;
    }
    out += path;
    if (query)
        out += QLatin1Char('?') + *query;
    if (fragment)
        out += QLatin1Char('#') + *fragment;
    return out;
}

QStringList UrlParts::queryItemNames() const
{
    QStringList names;
    if (!query)
        return names;
    // Empty parts are kept: "a=1&b&=2" gives "a", "b" and "", an empty query gives one empty name,
    // and no query gives none.
    const auto items = QStringView(*query).split(u'&');
    for (QStringView item : items) {
        const qsizetype equals = item.indexOf(u'=');
        names.append(percentDecoded(equals < 0 ? item : item.left(equals)));
    }
    return names;
}

QString percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    // Only '%' escapes are decoded, so '+' stays '+'.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

std::optional<UrlParts> webAddress(QStringView text)
{
    auto parts = UrlParts::parse(text);
    if (!parts || !parts->scheme)
        return std::nullopt;
    const QString scheme = parts->scheme->toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    if (!parts->host || parts->host->isEmpty())
        return std::nullopt;
    return parts;
}

bool usableURL(QStringView text)
{
    const auto parts = webAddress(text);
    return parts && !parts->userInfo;
}

} // namespace QSCore
