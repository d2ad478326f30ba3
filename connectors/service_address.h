#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Addresses the connectors build and the addresses they accept from replies.
namespace QSConnectors::ServiceAddress {

using QueryItems = QList<std::pair<QString, QString>>;

// Every byte but ASCII letters, digits and "-._~" percent-encoded.
QString encoded(QStringView text);

// `text` encoded as one path segment, or nothing when it cannot stay one
// wherever a path places it: an empty text, and any text whose segment the
// request line would not carry as written. Qt writes the request line with
// QUrl::NormalizePathSegments, which folds "." and ".." into the segments
// around them and, in Qt 6.4, drops a segment of a dot and one more character
// (".h", "._", ".é") between two others; percent-encoding the dot does not
// help, as QUrl decodes it first. The segment is tried in Qt's own
// normalisation, so the rule is whatever the Qt in use does.
std::optional<QString> pathSegment(QStringView text);

// "https://" + host + path (already encoded) + the query items, each name and
// value encoded whole; an empty, invalid address when the request line would
// not carry the path as written.
QUrl build(const QString& host, const QString& path, const QueryItems& query = {});

// Whether the request line Qt writes for `url` (QHttpNetworkRequest::uri:
// path and query, the path normalised by QUrl::NormalizePathSegments) holds
// its path exactly as written.
bool reachesAsWritten(const QUrl& url);

// An address from a reply that a request may follow: https, no user name or
// password, and, when `host` is given, exactly that host on the default port.
bool isFollowable(const QUrl& url, const QString& host = {});

} // namespace QSConnectors::ServiceAddress
