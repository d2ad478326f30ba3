/*
 * Turns the application's jobs into Gemini generateContent requests and reads the answers back.
 * `run` refuses jobs the connection cannot do, builds the request with `makeURLRequest`, sends it
 * through `APIExchange::job` and reads the body with `parse`. `availableModels` follows the same
 * path with `modelListRequest` and `parseModels`. The connection, key and transport are fixed at
 * construction and only read afterwards.
 */
#include "gemini_api_provider.h"

#include "agents/agent_json.h"
#include "agents/api_exchange.h"
#include "agents/api_json.h"
#include "agents/capability_check.h"

#include <algorithm>

namespace QSAgents {

namespace {

using namespace Qt::StringLiterals;

constexpr auto noUsableResult = "Gemini returned no usable result.";
constexpr auto unusableModel = "The Gemini model name cannot be sent to Gemini. Enter another model in AI settings.";
constexpr auto modelPrefix = "models/";
constexpr auto listedPrefix = "models/gemini-";
constexpr auto generateContent = "generateContent";
// Finish reasons taken as a refusal rather than as an unusable answer.
constexpr const char* refusalReasons[] = {
    "SAFETY", "PROHIBITED_CONTENT", "BLOCKLIST", "SPII", "RECITATION", "IMAGE_SAFETY",
};
// A listed model whose id contains any of these words is left out, so an id with "tts" in it is
// dropped.
constexpr const char* excludedWords[] = {
    "image", "tts", "audio", "embedding", "live", "robotics", "computer-use",
};

QString name()
{
    return QString::fromLatin1(GeminiAPIProvider::providerName);
}

} // namespace

GeminiAPIProvider::GeminiAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport)
    : m_connection(std::move(connection)), m_apiKey(std::move(apiKey)), m_transport(std::move(transport))
{
}

ProviderAvailability GeminiAPIProvider::availability(const QSCore::CancelToken&) const
{
    return APIExchange::availability(m_apiKey);
}

APIRequest GeminiAPIProvider::modelListRequest() const
{
    // A single GET for up to 200 models; the key travels in the `x-goog-api-key` header, not in
    // the address.
    return APIRequest{
        "GET",
        QUrl(QString::fromLatin1(baseURL) + u"/v1beta/models?pageSize=200"_s),
        {{"x-goog-api-key", m_apiKey.toUtf8()}},
        {},
        modelListTimeout,
    };
}

QList<ModelOption> GeminiAPIProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    const auto body = APIExchange::modelList(m_transport, modelListRequest(), cancel, m_apiKey);
    // No body, as on failure or cancel, gives an empty list.
    return body ? parseModels(*body) : QList<ModelOption>();
}

QList<ModelOption> GeminiAPIProvider::parseModels(const QByteArray& body)
{
    QList<ModelOption> models;
    const auto list = AgentJSON::object(body);
    if (!list)
        return models;
    for (const QJsonObject& item : APIJSON::objects(list->value(u"models"_s))) {
        const QJsonValue fullName = item.value(u"name"_s);
        // Only names beginning "models/gemini-" are kept.
        if (!fullName.isString() || !fullName.toString().startsWith(QLatin1String(listedPrefix)))
            continue;
        if (!APIJSON::texts(item.value(u"supportedGenerationMethods"_s)).contains(QLatin1String(generateContent)))
            continue;
        // Drops the 7 characters of "models/", so "models/gemini-x" gives the id "gemini-x".
        const QString id = fullName.toString().mid(qsizetype(std::char_traits<char>::length(modelPrefix)));
        if (std::any_of(std::begin(excludedWords), std::end(excludedWords),
                        [&](const char* word) { return id.contains(QLatin1String(word)); }))
            continue;
        const QJsonValue displayName = item.value(u"displayName"_s);
        // A model without a display name is shown by its id.
        models.append({id, displayName.isString() ? displayName.toString() : id});
    }
    return models;
}

AgentResult<APIRequest> GeminiAPIProvider::makeURLRequest(const AgentRequest& request) const
{
    // Pictures come first as inline base64 parts, then the prompt text, all in one user turn.
    QJsonArray parts;
    for (const AgentImage& image : request.images)
        parts.append(QJsonObject{
            {u"inlineData"_s, QJsonObject{{u"mimeType"_s, image.mediaType}, {u"data"_s, APIJSON::base64(image.data)}}},
        });
    parts.append(QJsonObject{{u"text"_s, request.prompt}});

    QJsonObject body{{u"contents"_s, QJsonArray{QJsonObject{{u"role"_s, u"user"_s}, {u"parts"_s, parts}}}}};
    QString system = request.system;
    // With web access the schema is only text in the system instruction, beside the search and
    // URL-context tools; otherwise the service is given the parsed schema, and a schema that is
    // not JSON fails the job here.
    if (request.webAccess) {
        system += APIJSON::schemaInstruction() + request.schema;
        body.insert(u"tools"_s, QJsonArray{QJsonObject{{u"googleSearch"_s, QJsonObject()}},
                                           QJsonObject{{u"urlContext"_s, QJsonObject()}}});
    } else {
        const AgentResult<QJsonValue> schema = APIJSON::schema(request.schema);
        if (schema.hasError())
            return schema.error();
        body.insert(u"generationConfig"_s,
                    QJsonObject{{u"responseMimeType"_s, u"application/json"_s}, {u"responseJsonSchema"_s, schema.value()}});
    }
    // Always sent, even when the system text is empty.
    body.insert(u"systemInstruction"_s, QJsonObject{{u"parts"_s, QJsonArray{QJsonObject{{u"text"_s, system}}}}});

    // Every character of the model outside the unreserved set is encoded,
    // "/", "?", "#" and "%" included, so the model stays one path segment.
    const QByteArray path = "/v1beta/models/" + QUrl::toPercentEncoding(m_connection.model) + ":generateContent";
    // Strict parsing; an address that still fails to parse becomes a setup error, not a sent
    // request.
    const QUrl address = QUrl::fromEncoded(QByteArray(baseURL) + path, QUrl::StrictMode);
    if (!address.isValid())
        return AgentError::notConfigured(QString::fromLatin1(unusableModel));
    return APIRequest{
        "POST",
        address,
        {{"content-type", "application/json"}, {"x-goog-api-key", m_apiKey.toUtf8()}},
        APIJSON::compact(body),
        jobTimeout,
    };
}

AgentResult<AgentResponse> GeminiAPIProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    // A job the connection cannot do is refused before any request is built.
    if (const auto refusal = checkCapabilities(request, m_connection))
        return *refusal;
    const AgentResult<APIRequest> outgoing = makeURLRequest(request);
    if (outgoing.hasError())
        return outgoing.error();
    const AgentResult<QByteArray> body = APIExchange::job(m_transport, outgoing.value(), cancel, name(), m_apiKey);
    // Cancellation is reported ahead of any error.
    if (body.isCancelled())
        return Cancelled{};
    if (body.hasError())
        return body.error();
    return parse(body.value(), m_connection.model);
}

AgentResult<AgentResponse> GeminiAPIProvider::parse(const QByteArray& body, const QString& fallbackModel)
{
    const AgentResult<QJsonObject> read = APIJSON::answerObject(body, name());
    if (!read.hasValue())
        return read.error();
    const QJsonObject& answer = read.value();

    const QJsonValue feedback = answer.value(u"promptFeedback"_s);
    // Any block reason counts as a refusal, whatever its value.
    if (feedback.isObject() && feedback.toObject().contains(u"blockReason"_s))
        return AgentError::refused();

    const QList<QJsonObject> candidates = APIJSON::objects(answer.value(u"candidates"_s));
    // Only the first candidate is read; with none, the empty object yields no text and so ends in
    // `invalidOutput`.
    const QJsonObject candidate = candidates.isEmpty() ? QJsonObject() : candidates.first();
    const QJsonValue finishReason = candidate.value(u"finishReason"_s);
    if (finishReason.isString()) {
        const QString reason = finishReason.toString();
        if (std::any_of(std::begin(refusalReasons), std::end(refusalReasons),
                        [&](const char* refusal) { return reason == QLatin1String(refusal); }))
            return AgentError::refused();
        // An answer cut off at the token limit is reported as cut off, not as invalid output.
        if (reason == u"MAX_TOKENS"_s)
            return APIJSON::cutOff();
    }

    // Thought parts hold the model's reasoning, not its answer.
    QString text;
    for (const QJsonObject& part : APIJSON::objects(candidate.value(u"content"_s).toObject().value(u"parts"_s))) {
        // Parts marked as thoughts are skipped, and the remaining texts are joined in order.
        if (part.value(u"thought"_s) == QJsonValue(true))
            continue;
        if (part.value(u"text"_s).isString())
            text += part.value(u"text"_s).toString();
    }
    // The JSON object is taken out of the joined text.
    const std::optional<QByteArray> object = AgentJSON::extractObject(text);
    if (!object)
        return AgentError::invalidOutput(QString::fromLatin1(noUsableResult));

    AgentResponse response;
    response.json = *object;
    const QJsonValue modelVersion = answer.value(u"modelVersion"_s);
    // The answer's own model version wins over the connection's model.
    response.model = modelVersion.isString() ? modelVersion.toString() : fallbackModel;
    const QJsonObject usage = answer.value(u"usageMetadata"_s).toObject();
    // Input counts the prompt plus tool-use prompt tokens; output counts the answer plus thought
    // tokens.
    response.inputTokens = APIJSON::addTokens(APIJSON::integer(usage.value(u"promptTokenCount"_s)),
                                              APIJSON::integer(usage.value(u"toolUsePromptTokenCount"_s)));
    response.outputTokens = APIJSON::addTokens(APIJSON::integer(usage.value(u"candidatesTokenCount"_s)),
                                               APIJSON::integer(usage.value(u"thoughtsTokenCount"_s)));
    response.accuracy = QSCore::UsageAccuracy::exact;
    return response;
}

} // namespace QSAgents
