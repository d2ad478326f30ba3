/*
 * Tests the feedback sheet's model and its dialog against a loopback HTTP server. `Endpoint`
 * answers each GET with a fresh numbered token and each POST with acceptance, unless a test
 * enqueues answers. Enqueued answers are used in request order, which is how the tests script a
 * failing token or post. The fixture builds models over a temporary settings file, the server's
 * URL, a timeout and a mail opener that records each URL and reports `mailWorks`. Model tests
 * drive `appear` and `send` and wait with `settle`, while dialog tests find widgets with `child`
 * and click them.
 */
#include "feedback/feedback_sheet.h"

#include "feedback/feedback_sheet_model.h"
#include "kit/prominent_button.h"

#include "data/info_list.h"
#include "data/user_defaults.h"
#include "tests/support/loopback_http_server.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Quillstar {
namespace {

using namespace std::chrono_literals;
using TestSupport::HttpAnswer;
using TestSupport::HttpRequest;
using TestSupport::LoopbackHttpServer;

// The sentences the user sees, as written.
const QString unreachable = QStringLiteral(
    "That didn't send, because Quillstar couldn't reach its website. Check your connection and try again, or email it instead.");

// A feedback endpoint that hands out numbered tokens and answers posts as
// scripted (acceptance with a reference when nothing is scripted).
class Endpoint {
public:
    Endpoint()
    {
        // The counter is increased before formatting, so the first GET yields "T-1", the second
        // "T-2", and so on across every model built in one test.
        server.setHandler([this](const HttpRequest& request) {
            if (request.method == "GET")
                return HttpAnswer::json(QJsonDocument(QJsonObject{{"token", QStringLiteral("T-%1").arg(++m_tokens)}}).toJson());
            // Any other method, in practice the post, is accepted with the fixed reference "R-1".
            return HttpAnswer::json(R"({"ok": true, "reference": "R-1"})");
        });
    }

    LoopbackHttpServer server;

    // Keeps only the POSTs, in the order the server recorded them.
    QList<HttpRequest> posts() const
    {
        QList<HttpRequest> result;
        for (const HttpRequest& request : server.requests())
            if (request.method == "POST")
                result.append(request);
        return result;
    }
    // Counted as everything that was not a POST: with 3 requests of which 1 was a post, this gives
    // 2.
    qsizetype gets() const { return server.requestCount() - posts().size(); }
    // A body that is not a JSON object parses to an empty object, so `value()` lookups on it
    // return undefined.
    static QJsonObject body(const HttpRequest& request) { return QJsonDocument::fromJson(request.body).object(); }

private:
    // Shared by every model in a test, so a second model's first token is "T-2", not "T-1".
    std::atomic<int> m_tokens = 0;
};

class FeedbackSheetTest : public testing::Test {
protected:
    // Declared before `defaults` because members are built in declaration order, and the settings
    // path is taken from this folder.
    QTemporaryDir folder;
    UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("settings.json"))};
    Endpoint endpoint;
    // Every URL handed to the mail opener, in call order.
    QList<QUrl> opened;
    // What the mail opener returns; tests set it to false to act as if no mail app opened.
    bool mailWorks = true;

    // Each call builds a new model on the same settings and endpoint, so saved values and token
    // numbering carry over between models.
    std::unique_ptr<FeedbackSheetModel> model(std::chrono::milliseconds timeout = 10s)
    {
        return std::make_unique<FeedbackSheetModel>(defaults, endpoint.server.url(), timeout, [this](const QUrl& url) {
            opened.append(url);
            return mailWorks;
        });
    }

    static void settle(const FeedbackSheetModel& model)
    {
        // Uses `EXPECT` rather than `ASSERT`, so a send that never finishes is reported but the
        // test still checks what state the model reached.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isSending(); }, 20000));
    }
};

TEST_F(FeedbackSheetTest, TokenFromAppearingServesTheFirstSend)
{
    auto sheet = model();
    // Appearing starts the token fetch that the later send reuses, which is why only one GET is
    // expected below.
    sheet->appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->token().has_value(); }, 20000));
    EXPECT_EQ(sheet->token(), QStringLiteral("T-1"));

    sheet->setKind(FeedbackKind::problem);
    sheet->setMessage(QStringLiteral("  It crashed.\n"));
    sheet->send();
    EXPECT_TRUE(sheet->isSending());
    EXPECT_FALSE(sheet->canSend());
    // The token is used up as soon as the send starts, so it cannot serve a second post.
    EXPECT_EQ(sheet->token(), std::nullopt);
    settle(*sheet);

    EXPECT_EQ(sheet->reference(), QStringLiteral("R-1"));
    EXPECT_EQ(sheet->error(), std::nullopt);
    EXPECT_EQ(endpoint.gets(), 1);
    ASSERT_EQ(endpoint.posts().size(), 1);
    const QJsonObject body = Endpoint::body(endpoint.posts().first());
    EXPECT_EQ(body.value("token"), QJsonValue("T-1"));
    EXPECT_EQ(body.value("kind"), QJsonValue("problem"));
    // The message is posted untrimmed, leading spaces and trailing newline included.
    EXPECT_EQ(body.value("message"), QJsonValue("  It crashed.\n"));
}

TEST_F(FeedbackSheetTest, SendWithoutATokenFetchesOne)
{
    auto sheet = model();
    // No `appear` here, so `send` must fetch a token itself before it posts; that token is "T-1".
    sheet->setMessage(QStringLiteral("Dark mode, please"));
    sheet->send();
    settle(*sheet);
    EXPECT_EQ(sheet->reference(), QStringLiteral("R-1"));
    ASSERT_EQ(endpoint.posts().size(), 1);
    EXPECT_EQ(Endpoint::body(endpoint.posts().first()).value("token"), QJsonValue("T-1"));
}

TEST_F(FeedbackSheetTest, FailedSendShowsWhyAndGetsAFreshToken)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        QString shown;
    };
    const Case cases[] = {
        {"server's reason, as written", HttpAnswer::json(R"({"ok": false, "error": "<i>Too</i> long & odd"})"), "<i>Too</i> long & odd"},
        {"no reason", HttpAnswer::json(R"({"ok": false})"), "That didn't send. Please try again later."},
        {"not JSON", HttpAnswer::text("Bad gateway", 502), "That didn't send. Please try again later."},
    };
    for (const Case& c : cases) {
        auto sheet = model();
        sheet->setKind(FeedbackKind::other);
        sheet->setMessage(QStringLiteral("Hello"));
        sheet->setEmail(QStringLiteral("me@example.com"));
        // The endpoint is shared by all the cases, so this case's posts are counted from here on.
        const qsizetype postsBefore = endpoint.posts().size();
        // The token request comes first, then the post.
        endpoint.server.enqueue(HttpAnswer::json(R"({"token": "T-first"})"));
        // After this answer the queue is empty, so the fresh token fetched after the failure and
        // the retried post are both answered by the default handler.
        endpoint.server.enqueue(c.answer);
        sheet->send();
        settle(*sheet);

        // The server's reason is shown as written, markup included; a reply without a reason, or
        // one that is not JSON such as a 502 page, gets the generic sentence.
        EXPECT_EQ(sheet->error(), c.shown) << c.name;
        EXPECT_EQ(sheet->reference(), std::nullopt) << c.name;
        // Everything typed is kept, and a new token waits for the next try.
        EXPECT_EQ(sheet->message(), QStringLiteral("Hello")) << c.name;
        EXPECT_EQ(sheet->kind(), FeedbackKind::other) << c.name;
        EXPECT_EQ(sheet->email(), QStringLiteral("me@example.com")) << c.name;
        ASSERT_TRUE(sheet->token().has_value()) << c.name;

        const QString retryToken = *sheet->token();
        sheet->send();
        // Starting a new send clears the old error at once, before any answer arrives.
        EXPECT_EQ(sheet->error(), std::nullopt) << c.name;
        settle(*sheet);
        EXPECT_EQ(sheet->reference(), QStringLiteral("R-1")) << c.name;
        // Taking only this case's posts, the first used "T-first" and the last used the retry
        // token, so the two must differ.
        const auto posts = endpoint.posts().mid(postsBefore);
        ASSERT_GE(posts.size(), 2) << c.name;
        EXPECT_EQ(Endpoint::body(posts.last()).value("token"), QJsonValue(retryToken)) << c.name;
        EXPECT_NE(Endpoint::body(posts.first()).value("token"), Endpoint::body(posts.last()).value("token")) << c.name;
    }
}

TEST_F(FeedbackSheetTest, FailedTokenFetchAtSendIsShown)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        QString shown;
    };
    // A JSON answer without a token gets the short sentence, while an answer that is not JSON gets
    // the full `unreachable` text.
    const Case cases[] = {
        {"no token in the answer", HttpAnswer::json(R"({"error": "nope"})"), "Quillstar couldn't reach its website."},
        {"not JSON", HttpAnswer::text("maintenance"), unreachable},
    };
    for (const Case& c : cases) {
        auto sheet = model();
        sheet->setMessage(QStringLiteral("Hello"));
        endpoint.server.enqueue(c.answer);
        const qsizetype postsBefore = endpoint.posts().size();
        sheet->send();
        settle(*sheet);
        EXPECT_EQ(sheet->error(), c.shown) << c.name;
        // A failed token fetch stops the send before any post is made.
        EXPECT_EQ(endpoint.posts().size(), postsBefore) << c.name;
        // Even after the failure the model holds a token again, ready for the next try.
        EXPECT_TRUE(sheet->token().has_value()) << c.name;
    }
}

TEST_F(FeedbackSheetTest, TimedOutSendIsUnreachable)
{
    // A 300 ms timeout, so the silent answer below runs out quickly instead of waiting the default
    // 10 s.
    auto sheet = model(300ms);
    sheet->setMessage(QStringLiteral("Hello"));
    sheet->appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->token().has_value(); }, 20000));
    endpoint.server.enqueue(HttpAnswer::silence());
    sheet->send();
    settle(*sheet);
    EXPECT_EQ(sheet->error(), unreachable);
}

TEST_F(FeedbackSheetTest, OnlyAMessageWithTextCanBeSent)
{
    struct Case {
        QString message;
        bool canSend;
    };
    // Whitespace-only text cannot be sent, and any visible character can, even with whitespace
    // around it.
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("  \n\t \r\n"), false},
        {QStringLiteral(" \n a \n"), true},
        {QStringLiteral("x"), true},
    };
    auto sheet = model();
    for (const Case& c : cases) {
        sheet->setMessage(c.message);
        EXPECT_EQ(sheet->canSend(), c.canSend) << c.message.toStdString();
    }
}

TEST_F(FeedbackSheetTest, ReplyAddressIsRememberedAcrossSheets)
{
    {
        auto first = model();
        EXPECT_EQ(first->email(), QString());
        first->setEmail(QStringLiteral(" me@example.com "));
    }
    // The address is saved exactly as typed, spaces included, and reaches the file at once, as the
    // fresh `UserDefaults` read shows.
    EXPECT_EQ(defaults.string(QStringLiteral("feedback.email")), QStringLiteral(" me@example.com "));
    UserDefaults reread(defaults.file());
    EXPECT_EQ(reread.string(QStringLiteral("feedback.email")), QStringLiteral(" me@example.com "));
    EXPECT_EQ(model()->email(), QStringLiteral(" me@example.com "));
}

TEST_F(FeedbackSheetTest, SentSentenceNamesReferenceAndAddress)
{
    struct Case {
        const char* answer;
        QString email;
        QString sentence;
    };
    const Case cases[] = {
        {R"({"ok": true, "reference": "Q-42"})", QStringLiteral(" me@example.com "),
         QStringLiteral("Your message reached the Quillstar team (reference Q-42). Any reply will go to  me@example.com .")},
        {R"({"ok": true})", QStringLiteral("me@example.com"),
         QStringLiteral("Your message reached the Quillstar team. Any reply will go to me@example.com.")},
        {R"({"ok": true, "reference": "Q-43"})", QString(), QStringLiteral("Your message reached the Quillstar team (reference Q-43).")},
        {R"({"ok": true, "reference": ""})", QString(), QStringLiteral("Your message reached the Quillstar team.")},
    };
    for (const Case& c : cases) {
        auto sheet = model();
        sheet->setEmail(c.email);
        sheet->setMessage(QStringLiteral("Thanks"));
        sheet->appear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->token().has_value(); }, 20000));
        endpoint.server.enqueue(HttpAnswer::json(c.answer));
        sheet->send();
        settle(*sheet);
        // A success sets `reference()` even when the answer carries none or an empty one, as in
        // the last two cases.
        ASSERT_TRUE(sheet->reference().has_value()) << c.answer;
        EXPECT_EQ(sheet->sentSentence(), c.sentence) << c.answer;
        const auto posts = endpoint.posts();
        // Unlike the sentence, the posted email is trimmed.
        EXPECT_EQ(Endpoint::body(posts.last()).value("email"), QJsonValue(c.email.trimmed())) << c.answer;
    }
}

TEST_F(FeedbackSheetTest, EmailInsteadOpensMailOrSaysWhereToWrite)
{
    auto sheet = model();
    sheet->setKind(FeedbackKind::problem);
    sheet->setMessage(QStringLiteral("It crashed"));
    // The opener succeeded, so `emailInstead` returns true and sets no error.
    EXPECT_TRUE(sheet->emailInstead());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), FeedbackSender::mailURL(FeedbackKind::problem, QStringLiteral("It crashed")));
    EXPECT_EQ(sheet->error(), std::nullopt);

    mailWorks = false;
    EXPECT_FALSE(sheet->emailInstead());
    // When the opener fails, the error names the support address from `InfoList::main()` instead.
    EXPECT_EQ(sheet->error(), QStringLiteral("No mail app is set up. Email ") + InfoList::main().supportEmail + QStringLiteral(" instead."));
}

// --- the sheet itself ---------------------------------------------------------------

template <class T>
T* child(const QWidget& parent, const QString& text)
{
    // Buttons are matched by their text, labels by object name and every other widget by
    // accessible name. If nothing matches, a failure is recorded and null is returned.
    for (T* widget : parent.findChildren<T*>()) {
        if constexpr (std::is_base_of_v<QAbstractButton, T>) {
            if (widget->text() == text)
                return widget;
        } else if constexpr (std::is_same_v<T, QLabel>) {
            if (widget->objectName() == text)
                return widget;
        } else if (widget->accessibleName() == text) {
            return widget;
        }
    }
    ADD_FAILURE() << "no " << text.toStdString();
    return nullptr;
}

TEST_F(FeedbackSheetTest, SheetSendsAndShowsTheSentView)
{
    defaults.set(QStringLiteral("feedback.email"), QStringLiteral("me@example.com"));
    // The model leaves its `unique_ptr` and is handed to the sheet as a raw pointer.
    FeedbackSheet sheet(model().release());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.model().token().has_value(); }, 20000));

    auto* send = child<QPushButton>(sheet, QStringLiteral("Send"));
    auto* editor = child<QPlainTextEdit>(sheet, QStringLiteral("Message"));
    auto* email = child<QLineEdit>(sheet, QStringLiteral("Email"));
    ASSERT_TRUE(send && editor && email);
    // The keyboard starts in the message, the first field to type in.
    EXPECT_EQ(sheet.focusWidget(), editor);
    // Send is the sheet's main action, filled as on every other sheet.
    EXPECT_TRUE(qobject_cast<ProminentButton*>(send));
    EXPECT_EQ(email->text(), QStringLiteral("me@example.com"));
    // Send starts disabled because the message is still empty.
    EXPECT_FALSE(send->isEnabled());
    // Before any kind is chosen, the placeholder is the one for `FeedbackKind::idea`.
    EXPECT_EQ(editor->placeholderText(), placeholder(FeedbackKind::idea));

    QTest::mouseClick(child<QAbstractButton>(sheet, QStringLiteral("Something's wrong")), Qt::LeftButton);
    EXPECT_EQ(sheet.model().kind(), FeedbackKind::problem);
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("What were you doing, and what went wrong?"));

    QTest::keyClicks(editor, QStringLiteral("It froze"));
    EXPECT_EQ(sheet.model().message(), QStringLiteral("It froze"));
    ASSERT_TRUE(send->isEnabled());
    // The 300 ms delay keeps the send running long enough to check the button's "Sending…" state.
    endpoint.server.enqueue(HttpAnswer::json(R"({"ok": true, "reference": "Q-7"})").after(300ms));
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(send->text(), QStringLiteral("Sending\u2026"));
    EXPECT_FALSE(send->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.model().reference().has_value(); }, 20000));
    const QLabel* sent = child<QLabel>(sheet, QStringLiteral("feedbackSent"));
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->isVisible());
    EXPECT_EQ(sent->text(), QStringLiteral("Your message reached the Quillstar team (reference Q-7). Any reply will go to me@example.com."));
    // "Done" closes the sheet as accepted.
    QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("Done")), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(FeedbackSheetTest, SheetShowsTheServersErrorAsPlainText)
{
    FeedbackSheet sheet(model().release());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.model().token().has_value(); }, 20000));
    sheet.model().setMessage(QStringLiteral("Hi"));
    endpoint.server.enqueue(HttpAnswer::json(R"({"ok": false, "error": "<b>Rate</b> <a href='x'>limited</a>"})"));
    QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("Send")), Qt::LeftButton);
    settle(sheet.model());

    const QLabel* error = child<QLabel>(sheet, QStringLiteral("feedbackError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    // Plain text format keeps the server's markup from being rendered, so the tags and link show
    // literally.
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_EQ(error->text(), QStringLiteral("<b>Rate</b> <a href='x'>limited</a>"));

    // Mail takes the message: the sheet closes.
    QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("Email It Instead")), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(FeedbackSheetTest, CancelDuringASendClosesAtOnce)
{
    // `QPointer` is used because the dialog is deleted by hand below.
    QPointer<FeedbackSheet> sheet = new FeedbackSheet(model().release());
    sheet->show();
    sheet->model().setMessage(QStringLiteral("Hi"));
    // The delayed token answer keeps the send running, so Cancel is clicked mid-send.
    endpoint.server.enqueue(HttpAnswer::json(R"({"token": "T-slow"})").after(300ms));
    QTest::mouseClick(child<QPushButton>(*sheet, QStringLiteral("Send")), Qt::LeftButton);
    ASSERT_TRUE(sheet->model().isSending());
    QTest::mouseClick(child<QPushButton>(*sheet, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // The sheet is deleted while answers are still on their way; the wait below lets them arrive,
    // and the test only requires that nothing goes wrong when they do.
    delete sheet;
    // The answers that still arrive find nothing to change.
    QTest::qWait(600);
}

} // namespace
} // namespace Quillstar
