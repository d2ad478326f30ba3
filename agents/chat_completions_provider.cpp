/*
 * Runs jobs and lists models for chat-completions services over the injected transport. run checks
 * capabilities, builds the request with makeURLRequest, hands it to APIExchange::job with the
 * service name and key, and reads the body with parse. availableModels pairs modelListRequest with
 * parseModels in the same way. The ChatService picked from the connection's provider supplies the
 * URLs, the service name, whether the schema is enforced and any output limit.
 */
#include "chat_completions_provider.h"

#include "agents/agent_json.h"
#include "agents/api_exchange.h"
#include "agents/api_json.h"
#include "agents/capability_check.h"

namespace QSAgents {

namespace {

using namespace Qt::StringLiterals;

constexpr auto noUsableResult = " returned no usable result.";

// The key goes into the authorization header as UTF-8 after "Bearer ", without being trimmed or
// checked here.
QByteArray bearer(const QString& apiKey)
{
    return "Bearer " + apiKey.toUtf8();
}

} // namespace

// m_service is initialised from m_connection, which works only because m_connection is declared
// before it.
ChatCompletionsProvider::ChatCompletionsProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport)
    : m_connection(std::move(connection))
    , m_apiKey(std::move(apiKey))
    , m_transport(std::move(transport))
    , m_service(ChatService::forProvider(m_connection.provider))
{
}

ProviderAvailability ChatCompletionsProvider::availability(const QSCore::CancelToken&) const
{
    return APIExchange::availability(m_apiKey);
}

APIRequest ChatCompletionsProvider::modelListRequest() const
{
    return APIRequest{"GET", QUrl(m_service.modelsURL), {{"authorization", bearer(m_apiKey)}}, {}, modelListTimeout};
}

QList<ModelOption> ChatCompletionsProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    const auto body = APIExchange::modelList(m_transport, modelListRequest(), cancel, m_apiKey);
    // When the exchange gives no body, the list is simply empty and no reason is passed on.
    return body ? parseModels(*body) : QList<ModelOption>();
}

QList<ModelOption> ChatCompletionsProvider::parseModels(const QByteArray& body)
{
    QList<ModelOption> models;
    const auto list = AgentJSON::object(body);
    if (!list)
        return models;
    for (const QJsonObject& item : APIJSON::objects(list->value(u"data"_s))) {
        const QJsonValue id = item.value(u"id"_s);
        // Entries whose id is missing or not text are skipped, and the id fills both fields of
        // each option.
        if (id.isString())
            models.append({id.toString(), id.toString()});
    }
    return models;
}

AgentResult<APIRequest> ChatCompletionsProvider::makeURLRequest(const AgentRequest& request) const
{
    QJsonObject responseFormat;
    QString system = request.system;
    // With enforcement the schema must parse, or nothing is sent. Without it, the schema text is
    // appended unparsed to the system message and only a JSON object is requested.
    if (m_service.enforcesSchema) {
        const AgentResult<QJsonValue> schema = APIJSON::schema(request.schema);
        if (schema.hasError())
            return schema.error();
        responseFormat = {
            {u"type"_s, u"json_schema"_s},
            {u"json_schema"_s,
             QJsonObject{{u"name"_s, request.schemaName}, {u"strict"_s, true}, {u"schema"_s, schema.value()}}},
        };
    } else {
        system += APIJSON::schemaInstruction() + request.schema;
        responseFormat = {{u"type"_s, u"json_object"_s}};
    }

    QJsonValue userContent = request.prompt;
    // With screenshots the user content becomes a list: one image_url part per image, as a data
    // URL and in the request's order, then the prompt as the last text part. Without them it is
    // the plain prompt.
    if (!request.images.isEmpty()) {
        QJsonArray parts;
        for (const AgentImage& image : request.images)
            parts.append(QJsonObject{
                {u"type"_s, u"image_url"_s},
                {u"image_url"_s, QJsonObject{{u"url"_s, APIJSON::dataURL(image.mediaType, image.data)}}},
            });
        parts.append(QJsonObject{{u"type"_s, u"text"_s}, {u"text"_s, request.prompt}});
        userContent = parts;
    }

    QJsonObject body{
        {u"model"_s, m_connection.model},
        {u"messages"_s,
         QJsonArray{
             QJsonObject{{u"role"_s, u"system"_s}, {u"content"_s, system}},
             QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, userContent}},
         }},
        {u"response_format"_s, responseFormat},
    };
    // The output limit is sent only when the service defines one.
    if (m_service.outputTokenLimit)
        body.insert(u"max_completion_tokens"_s, *m_service.outputTokenLimit);
    return APIRequest{
        "POST",
        QUrl(m_service.chatURL),
        {{"content-type", "application/json"}, {"authorization", bearer(m_apiKey)}},
        APIJSON::compact(body),
        jobTimeout,
    };
}

AgentResult<AgentResponse> ChatCompletionsProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    // Capabilities are checked first, so a job the connection cannot do never reaches the network.
    // A schema that does not parse also stops the job before the transport is called.
    if (const auto refusal = checkCapabilities(request, m_connection))
        return *refusal;
    const AgentResult<APIRequest> outgoing = makeURLRequest(request);
    if (outgoing.hasError())
        return outgoing.error();
    const AgentResult<QByteArray> body = APIExchange::job(m_transport, outgoing.value(), cancel, m_service.name, m_apiKey);
    // Cancellation is checked before errors, so a cancelled job reports Cancelled rather than an
    // error.
    if (body.isCancelled())
        return Cancelled{};
    if (body.hasError())
        return body.error();
    return parse(body.value(), m_service.name);
}

AgentResult<AgentResponse> ChatCompletionsProvider::parse(const QByteArray& body, const QString& provider)
{
    const AgentResult<QJsonObject> read = APIJSON::answerObject(body, provider);
    if (!read.hasValue())
        return read.error();
    const QJsonObject& answer = read.value();

    const QList<QJsonObject> choices = APIJSON::objects(answer.value(u"choices"_s));
    // Only the first choice is read. With none, the empty object leaves the finish reason and
    // content missing, which ends in the no-usable-result error.
    const QJsonObject choice = choices.isEmpty() ? QJsonObject() : choices.first();
    const QJsonValue finishReason = choice.value(u"finish_reason"_s);
    // A cut-off or filtered answer is reported as such before its content is looked at, even when
    // the partial content holds an object.
    if (finishReason == u"length"_s)
        return APIJSON::cutOff();
    if (finishReason == u"content_filter"_s)
        return AgentError::refused();

    const QJsonValue content = choice.value(u"message"_s).toObject().value(u"content"_s);
    // Content that is not text, such as null, is passed on as empty text.
    const std::optional<QByteArray> object = AgentJSON::extractObject(content.isString() ? content.toString() : QString());
    if (!object)
        return AgentError::invalidOutput(provider + QLatin1String(noUsableResult));

    AgentResponse response;
    response.json = *object;
    const QJsonValue model = answer.value(u"model"_s);
    response.model = model.isString() ? model.toString() : QString();
    const QJsonObject usage = answer.value(u"usage"_s).toObject();
    // Usage counts that are missing or not whole numbers become 0, yet the accuracy is still
    // marked exact.
    response.inputTokens = APIJSON::integer(usage.value(u"prompt_tokens"_s));
    response.outputTokens = APIJSON::integer(usage.value(u"completion_tokens"_s));
    response.accuracy = QSCore::UsageAccuracy::exact;
    return response;
}

} // namespace QSAgents
