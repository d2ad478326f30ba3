/*
 * Maps an HTTPS status other than 200, with its body, to an AgentError whose sentence begins with
 * the provider's name. The detail comes from the body's error message when it has one, else from
 * the status.
 */
#include "api_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace QSAgents {

namespace {

constexpr auto rejectedKey = " rejected the API key: ";
constexpr auto requestFailed = " request failed: ";
constexpr auto outOfCredit = " says the account is out of credit: ";
constexpr auto rateLimit = " rate limit reached: ";
constexpr auto tooBusy =
    " is too busy to answer right now. Try again in a few minutes, or choose another model for this connection.";
constexpr auto apiKeyWords = "API key";

QString detail(int status, const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Lookups on a body that is not an object yield no string, so message is a string only when
    // error.message is one.
    const QJsonValue message = document.object().value(QLatin1String("error")).toObject().value(QLatin1String("message"));
    // For example, {"error":{"message":"bad model"}} gives "bad model", while an HTML page with
    // status 500 gives "HTTP 500".
    if (document.isObject() && message.isString())
        return message.toString();
    return QStringLiteral("HTTP ") + QString::number(status);
}

} // namespace

AgentError apiError(int status, const QByteArray& body, const QString& provider)
{
    const QString text = detail(status, body);
    const auto sentence = [&](const char* middle) { return provider + QLatin1String(middle) + text; };
    switch (status) {
    case 400:
        // A 400 whose detail mentions "API key", in any letter case, is a rejected key; "Invalid
        // API Key" matches.
        if (text.contains(QLatin1String(apiKeyWords), Qt::CaseInsensitive))
            return AgentError::signInRequired(sentence(rejectedKey));
        return AgentError::failed(sentence(requestFailed));
    case 401:
    case 403:
        return AgentError::signInRequired(sentence(rejectedKey));
    // Out of credit is reported as failed, not limitReached.
    case 402:
        return AgentError::failed(sentence(outOfCredit));
    case 429:
        return AgentError::limitReached(sentence(rateLimit));
    case 503:
    case 529:
        // The too-busy sentence leaves out the detail text.
        return AgentError::failed(provider + QLatin1String(tooBusy));
    default:
        return AgentError::failed(sentence(requestFailed));
    }
}

} // namespace QSAgents
