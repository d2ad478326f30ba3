#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace QSConnectors {

// Standard base64 without line breaks, "+" → "-", "/" → "_", no "=".
QString base64url(const QByteArray& bytes);

// The signed part of a JSON Web Token: the base64url text of the header's
// JSON, ".", the base64url text of the claims' JSON, each written compact
// with sorted keys and "\/" for every slash. Throws the JSON writer's
// EncodeError for a number that is not finite.
QString signingInput(const QJsonObject& header, const QJsonObject& claims);

} // namespace QSConnectors
