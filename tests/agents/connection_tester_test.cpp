/*
 * Tests ConnectionTester, which runs up to three checks on a provider (a structured reply, a web
 * search and a screenshot read), each under a time limit, and returns one ConnectionCheck row per
 * check. The parameterised test feeds it a ScriptedProvider. The provider's callback identifies
 * each request's kind by its schema and acts out that check's Behaviour: answer with JSON, fail,
 * refuse, or hang until cancelled. The test then compares the rows, the start, run and finish
 * event order, that every hang was really cancelled, and that availability was never asked. Other
 * tests cover which checks suit a connection, the request texts, the sample PNG, detail texts,
 * cancellation and limited().
 */
#include "agents/connection_tester.h"
#include "tests/support/scripted_provider.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

using namespace QSAgents;
using namespace std::chrono_literals;
using QSCore::AIConnection;
using QSCore::AIProvider;
using QSCore::ConnectionMode;
using TestSupport::ScriptedProvider;
namespace Tester = QSAgents::ConnectionTester;
using Kind = ConnectionTester::Kind;

namespace {

// Starts from the defaults for the provider and mode, so only the model name differs between uses.
AIConnection connection(AIProvider provider, ConnectionMode mode, const char* model = "m")
{
    AIConnection c = AIConnection::defaults({provider, mode});
    c.model = QString::fromLatin1(model);
    return c;
}

// It reads 0 seconds because the hanging cases use a 0.05-second limit, and TimedOut::forLimit
// truncates it, just as 90.9 becomes 90 in the Texts test.
const QString timedOutText = QStringLiteral(
    "No reply after 0 seconds, so this check was stopped. The provider may be busy: try again, or choose another model.");
const QString wrongForm = QStringLiteral("It replied, but not in the form Quillstar needs.");

// What the scripted provider does for one check.
struct Behaviour {
    // answer returns json as the reply, fail returns a notConfigured error, refuse returns a
    // refusal, and hang waits until the token is cancelled.
    enum What { answer, fail, refuse, hang } what = answer;
    QByteArray json;
};

Behaviour answers(const char* json) { return {Behaviour::answer, json}; }
// One body satisfies all three schemas at once, so the same Behaviour can pass any check.
const Behaviour passes = answers(R"({"word":"ok","answer":"macOS 26","color":"red"})");
const Behaviour failsWithError = {Behaviour::fail, {}};
const Behaviour refuses = {Behaviour::refuse, {}};
const Behaviour hangs = {Behaviour::hang, {}};

struct Row {
    const char* name;
    bool passed;
    QString detail; // for a passing row, only its model suffix is compared
};

struct Case {
    const char* name;
    AIConnection connection;
    std::vector<Behaviour> behaviours; // by check, in order
    std::vector<Row> rows;
};

const QString failure = QStringLiteral("Claude Code is not installed.");

// The rows show that a failed or timed-out structured reply ends the run, while a reply of the
// wrong form, or a failure in a later check, lets the remaining checks run. A word of only spaces
// and tabs counts as the wrong form, but a lone line break passes. Plan connections run just the
// reply check.
const Case cases[] = {
    {"AllPass",
     connection(AIProvider::anthropic, ConnectionMode::apiKey),
     {passes, passes, passes},
     {{"Structured reply", true, {}}, {"Web search", true, {}}, {"Reading screenshots", true, {}}}},
    {"PlanConnectionRunsOnlyTheReply", connection(AIProvider::openAI, ConnectionMode::plan), {passes}, {{"Structured reply", true, {}}}},
    {"BlankWordIsTheWrongForm",
     connection(AIProvider::kimi, ConnectionMode::apiKey),
     {answers(R"({"word":" \t "})"), passes},
     {{"Structured reply", false, wrongForm}, {"Reading screenshots", true, {}}}},
    {"LineBreakIsAWord", connection(AIProvider::kimi, ConnectionMode::plan), {answers(R"({"word":"\n"})")}, {{"Structured reply", true, {}}}},
    {"NumberIsTheWrongForm", connection(AIProvider::kimi, ConnectionMode::plan), {answers(R"({"word":7})")}, {{"Structured reply", false, wrongForm}}},
    {"MissingKeyIsTheWrongForm", connection(AIProvider::kimi, ConnectionMode::plan), {answers(R"({"answer":"ok"})")}, {{"Structured reply", false, wrongForm}}},
    {"NotJsonIsTheWrongForm", connection(AIProvider::kimi, ConnectionMode::plan), {answers("ok")}, {{"Structured reply", false, wrongForm}}},
    {"ArrayIsTheWrongForm", connection(AIProvider::kimi, ConnectionMode::plan), {answers(R"(["ok"])")}, {{"Structured reply", false, wrongForm}}},
    {"FailedReplyEndsTheTest",
     connection(AIProvider::anthropic, ConnectionMode::apiKey),
     {failsWithError, passes, passes},
     {{"Structured reply", false, failure}}},
    {"TimedOutReplyEndsTheTest",
     connection(AIProvider::anthropic, ConnectionMode::apiKey),
     {hangs, passes, passes},
     {{"Structured reply", false, timedOutText}}},
    {"TimedOutWebSearchLetsThePictureRun",
     connection(AIProvider::gemini, ConnectionMode::apiKey),
     {passes, hangs, passes},
     {{"Structured reply", true, {}}, {"Web search", false, timedOutText}, {"Reading screenshots", true, {}}}},
    {"RefusedWebSearchLetsThePictureRun",
     connection(AIProvider::openAI, ConnectionMode::apiKey),
     {passes, refuses, failsWithError},
     {{"Structured reply", true, {}},
      {"Web search", false, QStringLiteral("The AI declined this request.")},
      {"Reading screenshots", false, failure}}},
};

class ConnectionTesterTest : public testing::TestWithParam<Case> {};

// Each kind has its own schema, so comparing schemas recovers which check a request belongs to.
Kind kindOf(const AgentRequest& request)
{
    for (Kind kind : Tester::allKinds)
        if (request.schema == Tester::request(kind).schema)
            return kind;
    ADD_FAILURE() << "not a test request";
    return Kind::reply;
}

} // namespace

TEST_P(ConnectionTesterTest, ChecksAndLimits)
{
    const Case& c = GetParam();
    std::vector<std::string> events;
    std::atomic<int> hangsEnded = 0;
    int hangsStarted = 0;
    auto provider = std::make_shared<ScriptedProvider>(
        c.connection, ProviderAvailability::unavailable(QStringLiteral("never asked")),
        [&](const AgentRequest& request, const QSCore::CancelToken& cancel) -> AgentResult<AgentResponse> {
            // The behaviour index is the kind's position in this connection's own check list; for
            // Kimi with a key, the reply is 0 and screenshots are 1.
            const auto index = std::size_t(Tester::kinds(c.connection).indexOf(kindOf(request)));
            events.push_back("run " + Tester::name(kindOf(request)).toStdString());
            const Behaviour& behaviour = c.behaviours.at(index);
            switch (behaviour.what) {
            case Behaviour::answer: return TestSupport::answer(behaviour.json, QStringLiteral("m1"));
            case Behaviour::fail: return AgentError::notConfigured(failure);
            case Behaviour::refuse: return AgentError::refused();
            case Behaviour::hang:
                ++hangsStarted;
                // Only the time limit can end this job: it must cancel it for real.
                cancel.waitFor(24h);
                ++hangsEnded;
                return Cancelled{};
            }
            return Cancelled{};
        });

    // Cases with a hang get a 0.05-second limit to end them quickly; the others get an hour so
    // nothing times out by accident.
    const bool anyHang = std::any_of(c.behaviours.begin(), c.behaviours.end(),
                                     [](const Behaviour& b) { return b.what == Behaviour::hang; });
    std::vector<ConnectionCheck> finished;
    const QList<ConnectionCheck> rows = Tester::run(
        *provider, anyHang ? 0.05 : 3600, QSCore::CancelToken(),
        [&](const QString& name) { events.push_back("start " + name.toStdString()); },
        [&](const ConnectionCheck& check) {
            events.push_back("finish " + check.name.toStdString());
            finished.push_back(check);
        });

    ASSERT_EQ(rows.size(), qsizetype(c.rows.size()));
    std::vector<std::string> expectedEvents;
    // Every row must have produced start, run and finish in that order before the next row began,
    // so checks run one after another.
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const Row& expected = c.rows[i];
        const ConnectionCheck& row = rows[qsizetype(i)];
        EXPECT_EQ(row.name, QLatin1StringView(expected.name));
        EXPECT_EQ(row.passed, expected.passed) << expected.name;
        // A passing detail is matched by pattern because the elapsed time varies; m1 is the model
        // name that answer() returns.
        if (expected.passed)
            EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Worked in \d+\.\ds, m1$)")).match(row.detail).hasMatch())
                << row.detail.toStdString();
        else
            EXPECT_EQ(row.detail, expected.detail) << expected.name;
        // The finish callback must have received the same row that run() returns, in the same
        // position.
        EXPECT_EQ(row, finished.at(i));
        for (const char* step : {"start ", "run ", "finish "})
            expectedEvents.push_back(step + std::string(expected.name));
    }
    EXPECT_EQ(events, expectedEvents);
    // Both counts are read after run() returns, so equality shows run() waited for each cancelled
    // hang to end.
    EXPECT_EQ(hangsEnded, hangsStarted);
    // The checks run without ever asking the provider whether it is available.
    EXPECT_EQ(provider->availabilityCalls, 0);
}

// Each instance is named after its Case name.
INSTANTIATE_TEST_SUITE_P(Tests, ConnectionTesterTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConnectionTester, ChecksThatSuitTheConnection)
{
    struct Case {
        AIConnection connection;
        QList<Kind> kinds;
    };
    // Plan connections get only the reply check, and three services get all three. DeepSeek gets
    // screenshots only for the lowercase deepseek-flash name, and Kimi gets reply and screenshots.
    const Case cases[] = {
        {connection(AIProvider::anthropic, ConnectionMode::plan), {Kind::reply}},
        {connection(AIProvider::openAI, ConnectionMode::plan), {Kind::reply}},
        {connection(AIProvider::anthropic, ConnectionMode::apiKey), {Kind::reply, Kind::web, Kind::images}},
        {connection(AIProvider::openAI, ConnectionMode::apiKey), {Kind::reply, Kind::web, Kind::images}},
        {connection(AIProvider::gemini, ConnectionMode::apiKey), {Kind::reply, Kind::web, Kind::images}},
        {connection(AIProvider::deepSeek, ConnectionMode::apiKey, "deepseek-flash"), {Kind::reply, Kind::images}},
        {connection(AIProvider::deepSeek, ConnectionMode::apiKey, "DEEPSEEK-FLASH"), {Kind::reply}},
        {connection(AIProvider::deepSeek, ConnectionMode::apiKey, "deepseek-v4-pro"), {Kind::reply}},
        {connection(AIProvider::kimi, ConnectionMode::apiKey), {Kind::reply, Kind::images}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tester::kinds(c.connection), c.kinds) << c.connection.id.toStdString();
}

TEST(ConnectionTester, TestRequests)
{
    const AgentRequest reply = Tester::request(Kind::reply);
    EXPECT_EQ(reply.type, QSCore::AgentJobType::refineIdea);
    EXPECT_EQ(reply.system, QStringLiteral("This is a connection test from Quillstar. Answer briefly."));
    EXPECT_EQ(reply.prompt, QStringLiteral("Reply with the single word ok."));
    EXPECT_EQ(reply.schemaName, QStringLiteral("connection_test"));
    EXPECT_EQ(reply.schema, QStringLiteral(R"({"type":"object","properties":{"word":{"type":"string"}},)"
                                           R"("required":["word"],"additionalProperties":false})"));
    EXPECT_FALSE(reply.webAccess);
    EXPECT_TRUE(reply.images.isEmpty());

    const AgentRequest web = Tester::request(Kind::web);
    EXPECT_TRUE(web.webAccess);
    EXPECT_EQ(web.prompt, QStringLiteral("Search the web for the name of the newest version of macOS, and give it as the "
                                         "answer in a few words."));
    EXPECT_EQ(web.schema, QStringLiteral(R"({"type":"object","properties":{"answer":{"type":"string"}},)"
                                         R"("required":["answer"],"additionalProperties":false})"));
    EXPECT_TRUE(web.images.isEmpty());

    const AgentRequest images = Tester::request(Kind::images);
    EXPECT_FALSE(images.webAccess);
    EXPECT_EQ(images.prompt, QStringLiteral("What is the main color of this image? Answer with one word."));
    EXPECT_TRUE(images.schema.contains(QLatin1StringView(R"("required":["color"])")));
    ASSERT_EQ(images.images.size(), 1);
    // The single image is the sample PNG, labelled image/png.
    EXPECT_EQ(images.images.first(), (AgentImage{Tester::sampleImage(), QStringLiteral("image/png")}));
    // Every kind's schema text must parse as a JSON object.
    for (Kind kind : Tester::allKinds)
        EXPECT_TRUE(QJsonDocument::fromJson(Tester::request(kind).schema.toUtf8()).isObject());
}

TEST(ConnectionTester, SampleImageIsOneRedSquare)
{
    const QByteArray png = Tester::sampleImage();
    // The PNG must be exactly 99 bytes.
    ASSERT_EQ(png.size(), 99);
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    // Reads a 4-byte big-endian integer, the byte order PNG uses for lengths and sizes.
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(png.constData() + at); };
    // After the 8-byte signature comes the IHDR chunk: length at 8, type at 12, width at 16,
    // height at 20, then bit depth, colour type, compression, filter and interlace at 24 to 28.
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    EXPECT_EQ(u32(16), 32u); // width
    EXPECT_EQ(u32(20), 32u); // height
    EXPECT_EQ(png.mid(24, 5), QByteArray("\x08\x02\x00\x00\x00", 5)); // 8-bit RGB, no interlacing

    // The 13 IHDR data bytes end at 29 and its CRC ends at 33, so the next chunk's length is at
    // 33, its type at 37 and its data from 41.
    const quint32 idatLength = u32(33);
    EXPECT_EQ(png.mid(37, 4), "IDAT");
    // qUncompress expects a 4-byte big-endian uncompressed size before the zlib data. Here that is
    // 32 rows of 1 filter byte plus 32 pixels of 3 bytes, 32 × 97 = 3104.
    QByteArray stream(4, '\0');
    qToBigEndian<quint32>(32 * (1 + 32 * 3), stream.data());
    stream += png.mid(41, idatLength);
    const QByteArray pixels = qUncompress(stream);
    ASSERT_EQ(pixels.size(), 32 * 97);
    for (int y = 0; y < 32; ++y) {
        // The first byte of each 97-byte row is its filter type, which must be zero.
        EXPECT_EQ(pixels.at(y * 97), '\0'); // no filter
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(pixels.mid(y * 97 + 1 + x * 3, 3), QByteArray("\xd0\x20\x20")) << x << "," << y;
    }
}

TEST(ConnectionTester, Texts)
{
    EXPECT_EQ(Tester::TimedOut::forLimit(90).description(),
              QStringLiteral("No reply after 90 seconds, so this check was stopped. The provider may be busy: try again, "
                             "or choose another model."));
    // Seconds are truncated toward zero, and a huge limit is capped at 9.0e18 so it fits in a
    // qint64.
    EXPECT_EQ(Tester::TimedOut::forLimit(90.9).seconds, 90);
    EXPECT_EQ(Tester::TimedOut::forLimit(180).seconds, 180);
    EXPECT_EQ(Tester::TimedOut::forLimit(1e300).seconds, qint64(9.0e18));

    // The time is shown with one decimal, so 2.34 becomes 2.3; with an empty model name the ",
    // model" part is left out.
    EXPECT_EQ(Tester::workedDetail(2.34, QStringLiteral("m1")), QStringLiteral("Worked in 2.3s, m1"));
    EXPECT_EQ(Tester::workedDetail(1.0, {}), QStringLiteral("Worked in 1.0s"));
    // The default locale is process-wide, so it is saved here and restored after the German case,
    // which checks that the decimal comma follows the locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Tester::workedDetail(2.34, {}), QStringLiteral("Worked in 2,3s"));
    QLocale::setDefault(previous);
}

TEST(ConnectionTester, CancellingEndsTheTestWithoutARow)
{
    QSCore::CancelSource test;
    bool jobEnded = false;
    ScriptedProvider provider(connection(AIProvider::anthropic, ConnectionMode::apiKey),
                              ProviderAvailability::ready({}),
                              [&](const AgentRequest&, const QSCore::CancelToken& cancel) -> AgentResult<AgentResponse> {
                                  // Cancelling the test's own source while the job runs must also
                                  // cancel the token the job was given.
                                  test.cancel(); // the user closes the test while the job runs
                                  jobEnded = cancel.waitFor(24h);
                                  return Cancelled{};
                              });
    int finishedCalls = 0;
    const auto rows = Tester::run(provider, 3600, test.token(), {}, [&](const ConnectionCheck&) { ++finishedCalls; });
    // A cancelled run returns no rows and calls no finish callback, yet the job itself saw the
    // cancellation.
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_TRUE(jobEnded);
}

TEST(ConnectionTester, LimitedGivesTheResultOrNothing)
{
    // Work that ends within its limit has its value returned unchanged.
    EXPECT_EQ(Tester::limited(3600, QSCore::CancelToken(), [](const QSCore::CancelToken&) { return 7; }), 7);
    bool sawCancel = false;
    const auto late = Tester::limited(0.05, QSCore::CancelToken(), [&](const QSCore::CancelToken& token) {
        sawCancel = token.waitFor(24h);
        return 7; // an answer after the limit passed is discarded
    });
    // The limit cancelled the token, so limited() gives nullopt even though the work returned a
    // value.
    EXPECT_EQ(late, std::nullopt);
    EXPECT_TRUE(sawCancel);
}
