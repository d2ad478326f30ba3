/*
 * Tests FeedbackSender, which gets a token and posts feedback over HTTP to a LoopbackHttpServer,
 * and builds a mail link. Each exchange reports its result once through a callback tied to a
 * context QObject; the result holds either text (a token or reference) or a FeedbackError. The
 * await helper runs the event loop until that callback fires, and shown turns the result into one
 * string to compare. Server answers are either queued one per request or produced by a handler for
 * every request. The tests that change InfoList::main() restore the saved list at the end.
 */
#include "feedback/feedback_sender.h"

#include "data/info_list.h"
#include "tests/support/loopback_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSysInfo>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace Quillstar {
namespace {

using namespace std::chrono_literals;
using TestSupport::HttpAnswer;
using TestSupport::LoopbackHttpServer;

// The sentences the user sees, as written.
const QString unreachable = QStringLiteral(
    "That didn't send, because Quillstar couldn't reach its website. Check your connection and try again, or email it instead.");
// Shown when the server answered but the answer does not count as accepted.
const QString notSent = QStringLiteral("That didn't send. Please try again later.");

// Runs one exchange to its end and gives its result.
FeedbackSender::Result await(const std::function<void(QObject*, FeedbackSender::Done)>& start)
{
    // The callback only stores the result; the context lives until the wait ends, so the exchange
    // is not cut off early.
    std::optional<FeedbackSender::Result> result;
    QObject context;
    start(&context, [&](const FeedbackSender::Result& r) { result = r; });
    // qWaitFor runs the event loop for up to 20 s; on a timeout the notSent error is returned, so
    // the comparison fails with a readable value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(FeedbackError::notSent());
}

// The text a result shows: the token or reference, or the failure's sentence.
QString shown(const FeedbackSender::Result& result)
{
    // Errors gain an "error: " prefix, so an empty reference and an error with an empty message
    // still compare differently.
    if (const auto* error = std::get_if<FeedbackError>(&result))
        return QStringLiteral("error: ") + error->message();
    return std::get<QString>(result);
}

class FeedbackSenderTest : public testing::Test {
protected:
    QNetworkAccessManager network;
    LoopbackHttpServer server;

    // Each call builds a new sender for the loopback server's URL with the given time-out, 10 s
    // unless a test asks for less.
    FeedbackSender sender(std::chrono::milliseconds timeout = 10s) { return FeedbackSender(&network, server.url(), timeout); }
};

TEST_F(FeedbackSenderTest, TokenRequestAndItsAnswers)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        QString expected;
    };
    // A connection closed before any answer is tried again by the network
    // layer, so the hang-up answers every request.
    const Case cases[] = {
        {"token", HttpAnswer::json(R"({"token": "T-1"})"), "T-1"},
        {"status is not looked at", HttpAnswer::json(R"({"token": "T-2", "ok": false})", 500), "T-2"},
        {"token not text", HttpAnswer::json(R"({"token": 5})"), "error: Quillstar couldn't reach its website."},
        {"list", HttpAnswer::json(R"(["T-3"])"), "error: Quillstar couldn't reach its website."},
        {"not JSON", HttpAnswer::text("<html>token</html>"), "error: " + unreachable},
        {"empty", HttpAnswer::text(""), "error: " + unreachable},
        {"hung up", HttpAnswer::hangUp(), "error: " + unreachable},
    };
    for (const Case& c : cases) {
        // Hang-ups are answered by the handler, because repeated attempts would use up a queue;
        // every other case queues exactly one answer.
        if (c.answer.ending == HttpAnswer::Ending::hangUp)
            server.setHandler([&](const TestSupport::HttpRequest&) { return c.answer; });
        else
            server.enqueue(c.answer);
        EXPECT_EQ(shown(await([&](QObject* context, auto done) { sender().token(context, done); })), c.expected) << c.name;
    }
    const auto requests = server.requests();
    // The check is at-least because repeated attempts after hang-ups add extra requests.
    ASSERT_GE(requests.size(), std::size(cases));
    for (const auto& request : requests) {
        // Every token request, repeats included, must be a GET to the feedback path with the app
        // header.
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/api/feedback.php");
        EXPECT_EQ(request.header("X-Quillstar-App"), "1");
    }
}

TEST_F(FeedbackSenderTest, PostAndItsAnswers)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        QString expected;
    };
    const Case cases[] = {
        {"reference", HttpAnswer::json(R"({"ok": true, "reference": "R-17"})"), "R-17"},
        {"no reference", HttpAnswer::json(R"({"ok": true})"), ""},
        {"reference not text", HttpAnswer::json(R"({"ok": true, "reference": 17})"), ""},
        {"accepted with an error status", HttpAnswer::json(R"({"ok": true, "reference": "R-18"})", 500), "R-18"},
        {"refused with a reason", HttpAnswer::json(R"({"ok": false, "error": "<b>Slow down</b> & retry"})", 429),
         "error: <b>Slow down</b> & retry"},
        {"reason without ok", HttpAnswer::json(R"({"error": "Token expired."})", 403), "error: Token expired."},
        {"bad request with a reason", HttpAnswer::json(R"({"ok": false, "error": "Message too short."})", 400),
         "error: Message too short."},
        {"conflict with a reason", HttpAnswer::json(R"({"ok": false, "error": "Already sent."})", 409), "error: Already sent."},
        {"refused without a reason", HttpAnswer::json(R"({"ok": false})"), "error: " + notSent},
        {"ok as text", HttpAnswer::json(R"({"ok": "true", "reference": "R-19"})"), "error: " + notSent},
        {"ok as a number", HttpAnswer::json(R"({"ok": 1})"), "error: " + notSent},
        {"error not text", HttpAnswer::json(R"({"ok": false, "error": {"text": "no"}})"), "error: " + notSent},
        {"success status, not JSON", HttpAnswer::text("<html>Thanks!</html>"), "error: " + notSent},
        {"error status, empty", HttpAnswer::text("", 503), "error: " + notSent},
        {"list", HttpAnswer::json(R"([{"ok": true}])"), "error: " + notSent},
        {"hung up", HttpAnswer::hangUp(), "error: " + unreachable},
        {"same-site redirect is followed", HttpAnswer::redirect("/api/moved.php", 307), "R-20"},
    };
    // Answers any request left after the queued one, such as the redirected request, with
    // reference R-20.
    const auto accept = [](const TestSupport::HttpRequest&) { return HttpAnswer::json(R"({"ok": true, "reference": "R-20"})"); };
    for (const Case& c : cases) {
        if (c.answer.ending == HttpAnswer::Ending::hangUp) {
            server.setHandler([&](const TestSupport::HttpRequest&) { return c.answer; });
        } else {
            server.setHandler(accept);
            server.enqueue(c.answer);
        }
        const auto result = await([&](QObject* context, auto done) {
            // The arguments are the token, the kind, the message, an empty email, the context and
            // the callback.
            sender().send(QStringLiteral("T-9"), FeedbackKind::problem, QStringLiteral("It broke"), QString(), context, done);
        });
        EXPECT_EQ(shown(result), c.expected) << c.name;
    }
}

TEST_F(FeedbackSenderTest, PostCarriesTheMessageAsTyped)
{
    server.enqueue(HttpAnswer::json(R"({"ok": true})"));
    // Leading spaces, blank lines, quotes, markup and an emoji must reach the server unchanged.
    const QString message = QStringLiteral("  Line one\n\n  \u201cquoted\u201d & <tags> \U0001F600\n");
    const auto result = await([&](QObject* context, auto done) {
        // The email is surrounded by whitespace, which the body check expects to be trimmed,
        // unlike the message.
        sender().send(QStringLiteral("T-4"), FeedbackKind::idea, message, QStringLiteral(" \t me@example.com \n"), context, done);
    });
    EXPECT_EQ(shown(result), QString());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const auto& request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/feedback.php");
    EXPECT_EQ(request.header("X-Quillstar-App"), "1");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // A compact body has no line breaks of its own; the newlines in the message are escaped inside
    // the JSON string.
    EXPECT_FALSE(request.body.contains('\n')); // compact
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The body must hold exactly these six fields, with the version and system names filled in by
    // the sender.
    EXPECT_EQ(body, (QJsonObject{
                        {"token", "T-4"},
                        {"kind", "idea"},
                        {"message", message},
                        {"email", "me@example.com"},
                        {"version", FeedbackSender::appVersion()},
                        {"system", QSysInfo::prettyProductName()},
                    }));
}

TEST_F(FeedbackSenderTest, NoAnswerInTimeIsUnreachable)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
    };
    const Case cases[] = {
        {"silence", HttpAnswer::silence()},
        {"head, then a stalled body", HttpAnswer::json(R"({"ok": true})").withBodyAfter(30s)},
    };
    for (const Case& c : cases) {
        server.enqueue(c.answer);
        const auto result = await([&](QObject* context, auto done) {
            // A 300 ms time-out turns both silence and a body that starts 30 s after the head into
            // the unreachable error.
            sender(300ms).send(QStringLiteral("T"), FeedbackKind::other, QStringLiteral("Hi"), QString(), context, done);
        });
        EXPECT_EQ(shown(result), "error: " + unreachable) << c.name;
    }
    // A slow answer within the time-out still counts.
    server.enqueue(HttpAnswer::json(R"({"token": "late"})").after(100ms));
    EXPECT_EQ(shown(await([&](QObject* context, auto done) { sender(5s).token(context, done); })), "late");
}

TEST_F(FeedbackSenderTest, RedirectToAnotherSiteIsNotFollowed)
{
    LoopbackHttpServer elsewhere;
    elsewhere.setHandler([](const TestSupport::HttpRequest&) { return HttpAnswer::json(R"({"ok": true, "reference": "stolen"})"); });
    // The redirect points to a second loopback server, a different site from the sender's
    // endpoint.
    server.enqueue(HttpAnswer::redirect(elsewhere.url(QStringLiteral("/api/feedback.php")).toEncoded(), 307));
    const auto result = await([&](QObject* context, auto done) {
        sender().send(QStringLiteral("T"), FeedbackKind::other, QStringLiteral("Hi"), QString(), context, done);
    });
    EXPECT_EQ(shown(result), "error: " + unreachable);
    // The other server got no request, so the redirect was refused before anything was sent there.
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

TEST_F(FeedbackSenderTest, NothingArrivesAfterItsContextIsGone)
{
    // The token answer comes 200 ms after the request, after the context below has been destroyed.
    server.enqueue(HttpAnswer::json(R"({"token": "T"})").after(200ms));
    bool called = false;
    {
        QObject context;
        sender().token(&context, [&](const FeedbackSender::Result&) { called = true; });
    }
    // Waits long enough for the delayed answer to arrive.
    QTest::qWait(500);
    // The request was sent, but the callback never ran because its context was already gone.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(called);
}

TEST(FeedbackSender, EndpointIsTheBuildsFeedbackHostOverHttps)
{
    const InfoList saved = InfoList::main();
    InfoList list = saved;
    list.feedbackHost = QStringLiteral("feedback.example.org");
    InfoList::setMain(list);
    QNetworkAccessManager network;
    // The endpoint uses HTTPS, the build's feedback host and the fixed feedback path.
    EXPECT_EQ(FeedbackSender(&network).endpoint(), QUrl(QStringLiteral("https://feedback.example.org/api/feedback.php")));
    // Restored with EXPECT rather than ASSERT checks before it, so a failed check still leaves
    // InfoList as it was for later tests.
    InfoList::setMain(saved);
}

TEST(FeedbackSender, AppVersionSaysWhatTheBuildKnows)
{
    const InfoList saved = InfoList::main();
    InfoList list = saved;
    list.version = QStringLiteral("2.3.1");
    InfoList::setMain(list);
    // The version comes first and the part in parentheses stays "?" here; an empty version becomes
    // "?" as well.
    EXPECT_EQ(FeedbackSender::appVersion(), QStringLiteral("2.3.1 (?)"));
    list.version.clear();
    InfoList::setMain(list);
    EXPECT_EQ(FeedbackSender::appVersion(), QStringLiteral("? (?)"));
    InfoList::setMain(saved);
}

TEST(FeedbackSender, MailLinkEncodesEveryPart)
{
    const InfoList saved = InfoList::main();
    InfoList list = saved;
    list.supportEmail = QStringLiteral("help+app@example.com");
    InfoList::setMain(list);

    struct Case {
        FeedbackKind kind;
        const char* subject;
    };
    const Case cases[] = {
        {FeedbackKind::idea, "Quillstar feature request"},
        {FeedbackKind::problem, "Quillstar something's wrong"},
        {FeedbackKind::other, "Quillstar feedback"},
    };
    const QString message = QStringLiteral("a&b=c?d#e+f %41\nsecond line \u00e9");
    for (const Case& c : cases) {
        const QUrl link = FeedbackSender::mailURL(c.kind, message);
        const QByteArray encoded = link.toEncoded();
        // The + in the support address is percent-encoded, so a mail program cannot read it as a
        // space.
        EXPECT_TRUE(encoded.startsWith("mailto:help%2Bapp@example.com?subject=")) << encoded.toStdString();
        // Nothing of the texts survives unencoded that a mail program could read as structure.
        const QByteArray query = encoded.mid(encoded.indexOf('?') + 1);
        // One & and two = signs remain, those between subject and body, so the message's own & and
        // = must have been encoded.
        EXPECT_EQ(query.count('&'), 1) << encoded.toStdString();
        EXPECT_EQ(query.count('='), 2) << encoded.toStdString();
        EXPECT_FALSE(query.contains('#') || query.contains('+') || query.contains(' ') || query.contains('\n'));

        const QUrlQuery parts(link);
        EXPECT_EQ(parts.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QString::fromUtf8(c.subject));
        // The body turns each newline into CRLF, then adds a blank line and a line with the app
        // name, version and system.
        EXPECT_EQ(parts.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QStringLiteral("a&b=c?d#e+f %41\r\nsecond line \u00e9\r\n\r\nQuillstar ") + FeedbackSender::appVersion()
                      + QStringLiteral(", ") + QSysInfo::prettyProductName());
    }

    QUrl opened;
    // email opens the same link mailURL builds, through the given opener, and returns what the
    // opener returns.
    EXPECT_TRUE(FeedbackSender::email(FeedbackKind::idea, message, [&](const QUrl& url) { opened = url; return true; }));
    EXPECT_EQ(opened, FeedbackSender::mailURL(FeedbackKind::idea, message));
    EXPECT_FALSE(FeedbackSender::email(FeedbackKind::idea, message, [](const QUrl&) { return false; }));
    InfoList::setMain(saved);
}

} // namespace
} // namespace Quillstar
