/*
 * Builds Anthropic Messages API requests, sends them through APIExchange and turns the answers
 * into AgentResponse values. run loops: it builds a request from the conversation and sends it. On
 * a paused turn it appends the assistant content, adds that turn's tokens and sends again. The
 * final answer goes to parse, which handles refusal, cut-off and text extraction. makeURLRequest
 * chooses between output shaped by the service's schema and web tools with the schema placed in
 * the system text. Model listing runs separately and gives an empty list on failure.
 */
#include "anthropic_api_provider.h"

#include "agents/agent_json.h"
#include "agents/api_exchange.h"
#include "agents/api_json.h"

#include <QJsonDocument>

namespace QSAgents {

namespace {

using namespace Qt::StringLiterals;

constexpr auto webResearchUnfinished = "Anthropic web research did not finish.";
constexpr auto noText = "Anthropic returned no text.";
constexpr auto noUsableResult = "Anthropic returned no usable result.";

QString name()
{
    return QString::fromLatin1(AnthropicAPIProvider::providerName);
}

QUrl endpoint(const char* path)
{
    // The path is appended as text, so it may carry a query string.
    return QUrl(QString::fromLatin1(AnthropicAPIProvider::baseURL) + QLatin1String(path));
}

QJsonArray webTools()
{
    // Each tool's max_uses is maxToolUses, 8.
    return {
        QJsonObject{{u"type"_s, u"web_search_20260209"_s}, {u"name"_s, u"web_search"_s},
                    {u"max_uses"_s, AnthropicAPIProvider::maxToolUses}},
        QJsonObject{{u"type"_s, u"web_fetch_20260209"_s}, {u"name"_s, u"web_fetch"_s},
                    {u"max_uses"_s, AnthropicAPIProvider::maxToolUses}},
    };
}

} // namespace

AnthropicAPIProvider::AnthropicAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport)
    : m_connection(std::move(connection)), m_apiKey(std::move(apiKey)), m_transport(std::move(transport))
{
}

ProviderAvailability AnthropicAPIProvider::availability(const QSCore::CancelToken&) const
{
    // Ready whenever a key is set; the key is not tried.
    return APIExchange::availability(m_apiKey);
}

APIRequest AnthropicAPIProvider::modelListRequest() const
{
    // Asks for up to 100 models in one request; no further pages are fetched.
    return APIRequest{
        "GET",
        endpoint("/v1/models?limit=100"),
        {{"x-api-key", m_apiKey.toUtf8()}, {"anthropic-version", apiVersion}},
        {},
        modelListTimeout,
    };
}

QList<ModelOption> AnthropicAPIProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    const auto body = APIExchange::modelList(m_transport, modelListRequest(), cancel, m_apiKey);
    // A failed listing gives an empty list, never an error.
    return body ? parseModels(*body) : QList<ModelOption>();
}

QList<ModelOption> AnthropicAPIProvider::parseModels(const QByteArray& body)
{
    QList<ModelOption> models;
    const auto list = AgentJSON::object(body);
    // A body that is not a JSON object gives an empty list.
    if (!list)
        return models;
    for (const QJsonObject& item : APIJSON::objects(list->value(u"data"_s))) {
        const QJsonValue id = item.value(u"id"_s);
        // Entries without a string id are skipped. A missing display_name falls back to the id, so
        // {"id":"x"} becomes ("x", "x").
        if (!id.isString())
            continue;
        const QJsonValue displayName = item.value(u"display_name"_s);
        models.append({id.toString(), displayName.isString() ? displayName.toString() : id.toString()});
    }
    return models;
}

QJsonObject AnthropicAPIProvider::userMessage(const AgentRequest& request)
{
    // Without pictures the content is the plain prompt string; with pictures it is an array of
    // blocks.
    if (request.images.isEmpty())
        return {{u"role"_s, u"user"_s}, {u"content"_s, request.prompt}};
    QJsonArray content;
    for (const AgentImage& image : request.images) {
        content.append(QJsonObject{
            {u"type"_s, u"image"_s},
            {u"source"_s,
             QJsonObject{{u"type"_s, u"base64"_s}, {u"media_type"_s, image.mediaType}, {u"data"_s, APIJSON::base64(image.data)}}},
        });
    }
    // The text block always follows every image block.
    content.append(QJsonObject{{u"type"_s, u"text"_s}, {u"text"_s, request.prompt}});
    return {{u"role"_s, u"user"_s}, {u"content"_s, content}};
}

AgentResult<APIRequest> AnthropicAPIProvider::makeURLRequest(const AgentRequest& request, const QJsonArray& messages) const
{
    // Read for every job, so that a broken schema fails before anything is sent.
    const AgentResult<QJsonValue> schema = APIJSON::schema(request.schema);
    if (schema.hasError())
        return schema.error();

    QJsonObject body{
        {u"model"_s, m_connection.model},
        {u"max_tokens"_s, maxTokens},
        {u"messages"_s, messages},
        {u"fallbacks"_s, u"default"_s},
    };
    // With web access no format is set. The schema text follows the system text and
    // APIJSON::schemaInstruction(), and parse later cuts the object out of the answer.
    if (request.webAccess) {
        body.insert(u"system"_s, request.system + APIJSON::schemaInstruction() + request.schema);
        body.insert(u"output_config"_s, QJsonObject{{u"effort"_s, u"high"_s}});
        body.insert(u"tools"_s, webTools());
    } else {
        body.insert(u"system"_s, request.system);
        // Without web access the parsed schema goes in output_config.format, and parse takes the
        // whole reply text as the object.
        body.insert(u"output_config"_s,
                    QJsonObject{
                        {u"effort"_s, u"high"_s},
                        {u"format"_s, QJsonObject{{u"type"_s, u"json_schema"_s}, {u"schema"_s, schema.value()}}},
                    });
    }
    return APIRequest{
        "POST",
        endpoint("/v1/messages"),
        {
            {"content-type", "application/json"},
            {"x-api-key", m_apiKey.toUtf8()},
            {"anthropic-version", apiVersion},
            {"anthropic-beta", betaFeatures},
        },
        APIJSON::compact(body),
        jobTimeout,
    };
}

// Sums the three counters through addTokens; for example, 100 fresh, 20 written to the cache and
// 500 read from it give 620.
qint64 AnthropicAPIProvider::inputTokens(const QJsonObject& usage)
{
    qint64 sum = 0;
    for (const char* key : {"input_tokens", "cache_creation_input_tokens", "cache_read_input_tokens"})
        sum = APIJSON::addTokens(sum, APIJSON::integer(usage.value(QLatin1String(key))));
    return sum;
}

AgentResult<AgentResponse> AnthropicAPIProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    // Grows by one assistant message for each paused turn.
    QJsonArray conversation{userMessage(request)};
    int followUps = 0;
    qint64 pausedInput = 0;
    qint64 pausedOutput = 0;

    for (;;) {
        // Rebuilt every round, so the schema is read again each time.
        const AgentResult<APIRequest> outgoing = makeURLRequest(request, conversation);
        if (outgoing.hasError())
            return outgoing.error();
        const AgentResult<QByteArray> body = APIExchange::job(m_transport, outgoing.value(), cancel, name(), m_apiKey);
        if (body.isCancelled())
            return Cancelled{};
        if (body.hasError())
            return body.error();

        // A paused turn (the model is still searching) is resumed by sending
        // the conversation again with the paused answer in it.
        const QJsonDocument document = QJsonDocument::fromJson(body.value());
        // A body that is not a JSON object gives an empty object here, which skips the pause check
        // and leaves parse to report it.
        const QJsonObject answer = document.object();
        if (answer.value(u"stop_reason"_s) == u"pause_turn"_s && answer.contains(u"content"_s)) {
            const QJsonObject usage = answer.value(u"usage"_s).toObject();
            // Paused turns' usage is summed here, because parse reads only the final answer's
            // usage.
            pausedInput = APIJSON::addTokens(pausedInput, inputTokens(usage));
            pausedOutput = APIJSON::addTokens(pausedOutput, APIJSON::integer(usage.value(u"output_tokens"_s)));
            conversation.append(QJsonObject{{u"role"_s, u"assistant"_s}, {u"content"_s, answer.value(u"content"_s)}});
            // Checked after appending, so up to five resends are made: the first five pauses raise
            // followUps to 5, and a sixth pause fails the job.
            if (followUps == maxFollowUps)
                return AgentError::failed(QString::fromLatin1(webResearchUnfinished));
            ++followUps;
            continue;
        }

        // request.webAccess decides whether the object is cut out of the text.
        AgentResult<AgentResponse> result = parse(body.value(), request.webAccess);
        if (result.hasValue()) {
            // Paused tokens are added only to a successful answer; a failure drops them.
            result.value().inputTokens = APIJSON::addTokens(result.value().inputTokens, pausedInput);
            result.value().outputTokens = APIJSON::addTokens(result.value().outputTokens, pausedOutput);
        }
        return result;
    }
}

AgentResult<AgentResponse> AnthropicAPIProvider::parse(const QByteArray& body, bool expectsWrappedJSON)
{
    const AgentResult<QJsonObject> read = APIJSON::answerObject(body, name());
    // A body APIJSON::answerObject cannot read comes back as its error.
    if (!read.hasValue())
        return read.error();
    const QJsonObject& answer = read.value();

    const QJsonValue stopReason = answer.value(u"stop_reason"_s);
    // A refusal ends the route, because refused errors do not let the router try another
    // connection.
    if (stopReason == u"refusal"_s)
        return AgentError::refused();
    if (stopReason == u"max_tokens"_s)
        return APIJSON::cutOff();

    QString text;
    // Text blocks are joined in order; blocks of any other type, and text that is not a string,
    // are skipped.
    for (const QJsonObject& block : APIJSON::objects(answer.value(u"content"_s)))
        if (block.value(u"type"_s) == u"text"_s && block.value(u"text"_s).isString())
            text += block.value(u"text"_s).toString();
    if (text.isEmpty())
        return AgentError::invalidOutput(QString::fromLatin1(noText));

    AgentResponse response;
    if (expectsWrappedJSON) {
        // Keeps everything from the first "{" to the last "}", dropping any prose around it.
        const std::optional<QByteArray> object = AgentJSON::extractObject(text);
        if (!object)
            return AgentError::invalidOutput(QString::fromLatin1(noUsableResult));
        response.json = *object;
    } else {
        // The service enforced the schema, so the whole text is taken as the object without being
        // checked here.
        response.json = text.toUtf8();
    }
    const QJsonValue model = answer.value(u"model"_s);
    response.model = model.isString() ? model.toString() : QString();
    const QJsonObject usage = answer.value(u"usage"_s).toObject();
    response.inputTokens = inputTokens(usage);
    response.outputTokens = APIJSON::integer(usage.value(u"output_tokens"_s));
    // The counts come from the service's own usage figures.
    response.accuracy = QSCore::UsageAccuracy::exact;
    return response;
}

} // namespace QSAgents
