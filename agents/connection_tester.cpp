/*
 * Defines the connection test's small jobs and runs them one after another. `kinds` picks the
 * checks that suit the connection, and `request` builds each job, whose schema allows one string
 * property named by `answerKey`. `run` sends each job through `limited` under the timeout and
 * judges the answer with `answerHasTheForm`. It then turns the outcome into a row that is appended
 * and handed to `finished`. The only state kept between calls is the sample picture, decoded once.
 */
#include "connection_tester.h"

#include "agents/continuous_clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QSAgents::ConnectionTester {

namespace {

constexpr auto testSystem = "This is a connection test from Quillstar. Answer briefly.";
constexpr auto replyPrompt = "Reply with the single word ok.";
constexpr auto webPrompt =
    "Search the web for the name of the newest version of macOS, and give it as the answer in a few words.";
constexpr auto imagesPrompt = "What is the main color of this image? Answer with one word.";
constexpr auto schemaName = "connection_test";
constexpr auto wrongForm = "It replied, but not in the form Quillstar needs.";

// 32 by 32 pixels, 8-bit RGB, no alpha, no interlacing, every pixel red 208, green 32, blue 32.
constexpr auto sampleImageBase64 = "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAIAAAD8GO2jAAAAKklEQVR4nGO4oKBAU8QwasGoBaMWjFowasGo"
                                   "BaMWjFowasGoBaMWDBULAE7YQD0suIYSAAAAAElFTkSuQmCC";

// An object with exactly one required string property and no others; both `%1` are filled by the
// same `arg`, so the reply kind gives `{"word": string}`.
QString schemaFor(Kind kind)
{
    const QString key = answerKey(kind);
    return QStringLiteral(R"({"type":"object","properties":{"%1":{"type":"string"}},"required":["%1"],)"
                          R"("additionalProperties":false})")
        .arg(key);
}

// Whether the answer is a JSON object whose answer key holds text with more
// than spaces and tabs. What the text says is not judged.
bool answerHasTheForm(const QByteArray& json, Kind kind)
{
    // Text that is not JSON, or JSON that is not an object (an array, say), fails before the key
    // is looked at.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue value = document.object().value(answerKey(kind));
    // A missing key, a number or a null fails here, so a `{"word": 1}` answer is the wrong form.
    if (!value.isString())
        return false;
    const QString text = value.toString();
    // An empty string or one of only spaces and tabs fails; any other character passes, newlines
    // included.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

// Measured on the continuous clock, so a sleep during the job still counts toward the shown time.
double secondsSince(ContinuousClock::time_point start)
{
    return std::chrono::duration<double>(ContinuousClock::now() - start).count();
}

} // namespace

QString name(Kind kind)
{
    switch (kind) {
    case Kind::reply: return QStringLiteral("Structured reply");
    case Kind::web: return QStringLiteral("Web search");
    case Kind::images: return QStringLiteral("Reading screenshots");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString answerKey(Kind kind)
{
    switch (kind) {
    case Kind::reply: return QStringLiteral("word");
    case Kind::web: return QStringLiteral("answer");
    case Kind::images: return QStringLiteral("color");
    }
    return {};
}

AgentRequest request(Kind kind)
{
    AgentRequest request;
    // Every test job uses the same job type, whatever the kind.
    request.type = QSCore::AgentJobType::refineIdea;
    request.system = QString::fromLatin1(testSystem);
    request.schemaName = QString::fromLatin1(schemaName);
    request.schema = schemaFor(kind);
    switch (kind) {
    case Kind::reply: request.prompt = QString::fromLatin1(replyPrompt); break;
    case Kind::web:
        request.prompt = QString::fromLatin1(webPrompt);
        request.webAccess = true;
        break;
    case Kind::images:
        request.prompt = QString::fromLatin1(imagesPrompt);
        request.images = {AgentImage{sampleImage(), QStringLiteral("image/png")}};
        break;
    }
    return request;
}

QList<Kind> kinds(const QSCore::AIConnection& connection)
{
    QList<Kind> checks = {Kind::reply};
    // A connection in any other mode gets the structured reply only.
    if (connection.mode != QSCore::ConnectionMode::apiKey)
        return checks;
    if (QSCore::searchesWeb(connection.provider))
        checks.append(Kind::web);
    if (QSCore::readsImages(connection.provider, connection.model))
        checks.append(Kind::images);
    return checks;
}

QByteArray sampleImage()
{
    // Decoded on the first call and kept for the process.
    static const QByteArray image = QByteArray::fromBase64(sampleImageBase64);
    return image;
}

TimedOut TimedOut::forLimit(double seconds)
{
    // The limit is shown, not computed with: keep an absurd one in range.
    constexpr double largest = 9.0e18;
    // Zero, negatives and NaN all fail this test and give 0.
    if (!(seconds > 0))
        return {0};
    // The clamp keeps the value below qint64's largest, about 9.22e18; 12.9 becomes 12.
    return {qint64(std::trunc(std::min(seconds, largest)))};
}

QString TimedOut::description() const
{
    return QStringLiteral("No reply after %1 seconds, so this check was stopped. The provider may be busy: try again, "
                          "or choose another model.")
        .arg(seconds);
}

QString workedDetail(double seconds, const QString& model)
{
    // Uses the default locale with one decimal, so 2.34 becomes "2.3" or "2,3".
    QString detail = QStringLiteral("Worked in ") + QLocale().toString(seconds, 'f', 1) + QLatin1Char('s');
    if (!model.isEmpty())
        detail += QStringLiteral(", ") + model;
    return detail;
}

QList<ConnectionCheck> run(const AgentProvider& provider, double timeout, const QSCore::CancelToken& cancel,
                           const Starting& starting, const Finished& finished)
{
    QList<ConnectionCheck> rows;
    for (Kind kind : kinds(provider.connection())) {
        // Checked before each check, so a cancel between checks adds no row.
        if (cancel.isCancelled())
            return rows;
        if (starting)
            starting(name(kind));

        // The clock starts before the job is built, so the time covers the whole check.
        const auto start = ContinuousClock::now();
        const AgentRequest job = request(kind);
        const auto result = limited(timeout, cancel, [&](const QSCore::CancelToken& token) {
            return provider.runGuarded(job, token);
        });
        // Either cancel ends the test with the rows so far, leaving out the check that was
        // running.
        if (cancel.isCancelled() || (result && result->isCancelled()))
            return rows;

        ConnectionCheck row{name(kind), false, {}};
        // Only a timeout or an error counts as failed; an answer in the wrong form does not stop
        // the test.
        const bool jobFailed = !result || result->hasError();
        if (!result)
            row.detail = TimedOut::forLimit(timeout).description();
        else if (result->hasError())
            row.detail = result->error().description();
        else if (answerHasTheForm(result->value().json, kind))
            row = {name(kind), true, workedDetail(secondsSince(start), result->value().model)};
        else
            row.detail = QString::fromLatin1(wrongForm);

        rows.append(row);
        if (finished)
            finished(row);
        // A failed structured reply ends the test; a failed web or picture check moves on to the
        // next kind.
        if (jobFailed && kind == Kind::reply)
            return rows;
    }
    return rows;
}

} // namespace QSAgents::ConnectionTester
