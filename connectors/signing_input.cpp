/*
 * Builds the base64url text and the header-dot-claims signing input of a JSON Web Token, each
 * object first written as compact JSON.
 */
#include "signing_input.h"

#include "core/json_codec.h"

namespace QSConnectors {

QString base64url(const QByteArray& bytes)
{
    // Padding is dropped, so two bytes give three characters instead of three plus "=".
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString signingInput(const QJsonObject& header, const QJsonObject& claims)
{
    const auto encode = [](const QJsonObject& object) {
        QSCore::Json::Emitter out(QSCore::Json::Format::Compact);
        out.value(object);
        return base64url(out.take());
    };
    return encode(header) + u'.' + encode(claims);
}

} // namespace QSConnectors
