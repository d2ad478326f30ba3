/*
 * Builds and reads the HTTP exchanges of one API-key connection: model-list requests, whose
 * answers parseModels filters and orders, and job requests, built by makeURLRequest and read by
 * parse. run chains makeURLRequest, APIExchange::job over the injected transport, and parse, and
 * stops at the first error or cancellation. The connection, key and transport are set at
 * construction and only read afterwards. The static helpers work on plain requests and bytes and
 * need no transport.
 */
#include "openai_api_provider.h"

#include "agents/agent_json.h"
#include "agents/api_exchange.h"
#include "agents/api_json.h"

#include <QRegularExpression>

#include <algorithm>

namespace QSAgents {

namespace {

using namespace Qt::StringLiterals;

// User-facing texts of the invalidOutput errors from parse: one for a response the service marked
// incomplete, one for a response with no output text.
constexpr auto incomplete = "The response was incomplete and was cut off.";
constexpr auto noText = "OpenAI returned no text.";
// Substrings that drop an id in isListedModel, matched case-sensitively anywhere in it:
// "gpt-4o-audio-preview" contains "audio" and is left out.
constexpr const char* excludedWords[] = {
    "audio", "realtime", "image", "embedding", "transcribe", "tts", "search", "moderation", "instruct",
};

// The provider name passed to APIExchange::job and APIJSON::answerObject.
QString name()
{
    return QString::fromLatin1(OpenAIAPIProvider::providerName);
}

// Appends a path that begins with a slash to baseURL, so "/v1/models" gives baseURL followed by
// "/v1/models".
QUrl endpoint(const char* path)
{
    return QUrl(QString::fromLatin1(OpenAIAPIProvider::baseURL) + QLatin1String(path));
}

// The authorization header value: the key is UTF-8 encoded and sent without trimming or checks.
QByteArray bearer(const QString& apiKey)
{
    return "Bearer " + apiKey.toUtf8();
}

// Traced: "gpt-4o" is kept, "o3-mini" passes through reasoningModel, "gpt-4o-2024-08-06" is
// dropped for its date, and "omni-moderation" fails the first test.
bool isListedModel(const QString& id)
{
    // Needs a digit right after the "o", so "o1" matches and "omni" does not.
    static const QRegularExpression reasoningModel(u"^o\\d"_s);
    // \z anchors at the very end, so a date in the middle of an id does not drop it.
    static const QRegularExpression datedModel(u"-\\d{4}-\\d{2}-\\d{2}\\z"_s);
    // No model name holds a line break or another control character; such an
    // id is never offered, dated or not.
    static const QRegularExpression controlCharacter(u"[\\p{Cc}\\p{Zl}\\p{Zp}]"_s);
    if (!id.startsWith(u"gpt-"_s) && !reasoningModel.match(id).hasMatch())
        return false;
    if (datedModel.match(id).hasMatch() || controlCharacter.match(id).hasMatch())
        return false;
    return std::none_of(std::begin(excludedWords), std::end(excludedWords),
                        [&](const char* word) { return id.contains(QLatin1String(word)); });
}

} // namespace

OpenAIAPIProvider::OpenAIAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport)
    : m_connection(std::move(connection)), m_apiKey(std::move(apiKey)), m_transport(std::move(transport))
{
}

// Decided from the key alone, so no request is made and the token is not read.
ProviderAvailability OpenAIAPIProvider::availability(const QSCore::CancelToken&) const
{
    return APIExchange::availability(m_apiKey);
}

APIRequest OpenAIAPIProvider::modelListRequest() const
{
    return APIRequest{"GET", endpoint("/v1/models"), {{"authorization", bearer(m_apiKey)}}, {}, modelListTimeout};
}

QList<ModelOption> OpenAIAPIProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    // Any failed exchange gives an empty list, the same as an answer with no chat models.
    const auto body = APIExchange::modelList(m_transport, modelListRequest(), cancel, m_apiKey);
    return body ? parseModels(*body) : QList<ModelOption>();
}

QList<ModelOption> OpenAIAPIProvider::parseModels(const QByteArray& body)
{
    // Pairs each kept id with its creation time, used only for sorting.
    struct Listed {
        QString id;
        qint64 created;
    };
    QList<Listed> listed;
    const auto list = AgentJSON::object(body);
    // A body that is not a JSON object yields no models.
    if (!list)
        return {};
    for (const QJsonObject& item : APIJSON::objects(list->value(u"data"_s))) {
        const QJsonValue id = item.value(u"id"_s);
        // Items whose id is not a string are skipped.
        if (id.isString() && isListedModel(id.toString()))
            listed.append({id.toString(), APIJSON::integer(item.value(u"created"_s))});
    }
    // Newest first; models of the same age stay in the service's order.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.created > b.created; });
    QList<ModelOption> models;
    models.reserve(listed.size());
    for (const Listed& model : listed)
        models.append({model.id, model.id});
    return models;
}

QJsonValue OpenAIAPIProvider::input(const AgentRequest& request)
{
    // Without pictures the prompt goes as a plain string. With pictures, each one becomes a data
    // URL part.
    if (request.images.isEmpty())
        return request.prompt;
    QJsonArray content;
    for (const AgentImage& image : request.images)
        content.append(QJsonObject{{u"type"_s, u"input_image"_s}, {u"image_url"_s, APIJSON::dataURL(image.mediaType, image.data)}});
    content.append(QJsonObject{{u"type"_s, u"input_text"_s}, {u"text"_s, request.prompt}});
    return QJsonArray{QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, content}}};
}

AgentResult<APIRequest> OpenAIAPIProvider::makeURLRequest(const AgentRequest& request) const
{
    // The schema text is converted first, so an unusable schema returns its error before any body
    // is built.
    const AgentResult<QJsonValue> schema = APIJSON::schema(request.schema);
    if (schema.hasError())
        return schema.error();

    QJsonObject body{
        {u"model"_s, m_connection.model},
        {u"instructions"_s, request.system},
        {u"input"_s, input(request)},
        {u"max_output_tokens"_s, maxOutputTokens},
        {u"reasoning"_s, QJsonObject{{u"effort"_s, u"high"_s}}},
        {u"store"_s, false},
        {u"text"_s,
         QJsonObject{{u"format"_s,
                      QJsonObject{
                          {u"type"_s, u"json_schema"_s},
                          {u"name"_s, request.schemaName},
                          {u"strict"_s, true},
                          {u"schema"_s, schema.value()},
                      }}}},
    };
    // The web search tool is added only for jobs that ask for web access.
    if (request.webAccess)
        body.insert(u"tools"_s, QJsonArray{QJsonObject{{u"type"_s, u"web_search"_s}}});
    // POST with a JSON content type, the compact body and jobTimeout.
    return APIRequest{
        "POST",
        endpoint("/v1/responses"),
        {{"content-type", "application/json"}, {"authorization", bearer(m_apiKey)}},
        APIJSON::compact(body),
        jobTimeout,
    };
}

AgentResult<AgentResponse> OpenAIAPIProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    const AgentResult<APIRequest> outgoing = makeURLRequest(request);
    if (outgoing.hasError())
        return outgoing.error();
    const AgentResult<QByteArray> body = APIExchange::job(m_transport, outgoing.value(), cancel, name(), m_apiKey);
    // Cancellation is checked before errors, so a cancelled job reports Cancelled rather than a
    // failure.
    if (body.isCancelled())
        return Cancelled{};
    if (body.hasError())
        return body.error();
    return parse(body.value());
}

AgentResult<AgentResponse> OpenAIAPIProvider::parse(const QByteArray& body)
{
    const AgentResult<QJsonObject> read = APIJSON::answerObject(body, name());
    if (!read.hasValue())
        return read.error();
    const QJsonObject& answer = read.value();

    // Checked before the output is read, so partial text is never returned as the answer.
    if (answer.value(u"status"_s) == u"incomplete"_s)
        return AgentError::invalidOutput(QString::fromLatin1(incomplete));

    QString text;
    for (const QJsonObject& item : APIJSON::objects(answer.value(u"output"_s))) {
        // Output items of any type other than message are skipped.
        if (item.value(u"type"_s) != u"message"_s)
            continue;
        for (const QJsonObject& part : APIJSON::objects(item.value(u"content"_s))) {
            const QJsonValue type = part.value(u"type"_s);
            // A refusal anywhere ends parsing at once, even when some text came before it.
            if (type == u"refusal"_s)
                return AgentError::refused();
            if (type == u"output_text"_s && part.value(u"text"_s).isString())
                text += part.value(u"text"_s).toString();
        }
    }
    if (text.isEmpty())
        return AgentError::invalidOutput(QString::fromLatin1(noText));

    AgentResponse response;
    response.json = text.toUtf8();
    const QJsonValue model = answer.value(u"model"_s);
    // A missing or non-string model leaves the name empty.
    response.model = model.isString() ? model.toString() : QString();
    const QJsonObject usage = answer.value(u"usage"_s).toObject();
    response.inputTokens = APIJSON::integer(usage.value(u"input_tokens"_s));
    response.outputTokens = APIJSON::integer(usage.value(u"output_tokens"_s));
    // Marked exact because the counts come from the service's own usage report.
    response.accuracy = QSCore::UsageAccuracy::exact;
    return response;
}

} // namespace QSAgents
