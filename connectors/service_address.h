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

// `text` encoded as one path segment, or nothing when it cannot stay one: an
// empty text, "." and ".." survive the encoding and the address would fold
// them into the segments around them, sending the request elsewhere.
std::optional<QString> pathSegment(QStringView text);

// "https://" + host + path (already encoded) + the query items, each name and
// value encoded whole.
QUrl build(const QString& host, const QString& path, const QueryItems& query = {});

// An address from a reply that a request may follow: https, no user name or
// password, and, when `host` is given, exactly that host on the default port.
bool isFollowable(const QUrl& url, const QString& host = {});

} // namespace QSConnectors::ServiceAddress
