/*
 * Drives the update host (`Updates`) through its settings checks, interactive and scheduled
 * checks, downloads, menu entry and real update window, with every outside effect replaced by a
 * test double. The fixture's SetUp makes the running build version 2.0 with the test feed and the
 * test signer's public key, and publishes one signed 2.1 release. Each host comes from
 * `makeUpdates`, which routes fetches to `fetch`, logs every shown state into `shown`, reads focus
 * from `focused` and counts activations. Tests hold fetch answers to look at a check in flight,
 * then release them to see the outcome.
 */
#include "shell/menu_bar_content.h"
#include "updates/update_feed.h"
#include "updates/updates.h"
#include "update_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Key of the feed answer in `fetch.replies`; SetUp writes it into the settings, so the host
// requests exactly this URL.
const QUrl feedURL(QStringLiteral("https://updates.example/appcast.xml"));
// Every release built by `release()` points here, so download tests answer it through
// `fetch.replies[packageURL]`; its last path segment is the file name expected in the downloads
// folder.
const QUrl packageURL(QStringLiteral("https://downloads.example/quillstar_2.1_amd64.deb"));
// The bytes that `release()` signs and announces (15 bytes long); a saved download must equal
// them.
const QByteArray package = "the 2.1 package";

// The update host on a build with a feed and key, a fetch and a window of
// the test's own, and a downloads folder of its own.
class UpdatesTest : public ::testing::Test {
public:
    // Order matters: the settings take the signer's public key, so the signatures `release()`
    // makes later verify against it; the feed is published last.
    void SetUp() override
    {
        // A fatal failure inside SetUp stops GoogleTest from running the test body.
        ASSERT_TRUE(downloads.isValid());
        // Starting from the built list keeps all other fields; 2.0 is the version every release is
        // compared against.
        InfoList list = InfoList::built();
        list.version = QStringLiteral("2.0");
        list.updateFeedURL = feedURL.toString();
        list.updatePublicKey = signer.publicKeyBase64();
        InfoList::setMain(list);
        // The default feed is one signed 2.1 release, newer than the running 2.0.
        publish({release(package)});
    }
    // The main list is process-wide, so it is restored to keep the test feed and key out of later
    // tests.
    void TearDown() override { InfoList::setMain(InfoList::built()); }

    // Builds an item the way a release tool would: the same text for both versions, an Ed25519
    // signature over the given bytes and their size as the length; for `package` the length is
    // "15".
    ShellTests::FeedItem release(const QByteArray& bytes, const QString& version = QStringLiteral("2.1")) const
    {
        return {version, version, packageURL.toString(), QString::fromLatin1(signer.sign(bytes).toBase64()),
            QString::number(bytes.size()), QStringLiteral("linux")};
    }
    // Replaces the feed answer with a body and no error text, so a check started after this sees
    // the new items.
    void publish(const QList<ShellTests::FeedItem>& items) { fetch.replies[feedURL] = {ShellTests::appcast(items), {}}; }

    // A fresh host per call; the tests start background checks by calling `checkInBackground`
    // themselves rather than waiting for a schedule.
    std::unique_ptr<Updates> makeUpdates()
    {
        Updates::Environment environment;
        environment.fetch = fetch.function();
        // Each controller gets its own RecordingInterface, but all of them append to the fixture's
        // single `shown` list.
        environment.userInterface = [this](UpdateController&) { return std::make_unique<ShellTests::RecordingInterface>(shown); };
        environment.immediateFocus = [this] { return focused; };
        environment.activate = [this] { ++activations; };
        environment.downloadFolder = downloads.path();
        environment.firstScheduledCheck = std::nullopt;
        return std::make_unique<Updates>(std::move(environment));
    }

    // Members are built before SetUp runs, so the key pair and the temporary folder already exist
    // when SetUp uses them.
    ShellTests::SigningKey signer;
    ShellTests::FakeFetch fetch;
    QStringList shown;
    bool focused = false;
    int activations = 0;
    QTemporaryDir downloads;
};

} // namespace

// Cases: no feed and no key, a plain http feed, an uppercase "HTTPS" scheme, and a key that
// decodes to 33 bytes instead of 32. Each must leave the host with no controller and make
// `checkNow` do nothing.
TEST_F(UpdatesTest, StaysOffWithoutUsableSettings)
{
    const QString settings[][2] = {
        {QString(), QString()},
        {QStringLiteral("http://updates.example/appcast.xml"), signer.publicKeyBase64()},
        {QStringLiteral("HTTPS://updates.example/appcast.xml"), signer.publicKeyBase64()},
        {feedURL.toString(), QString::fromLatin1(QByteArray(33, 'k').toBase64())},
    };
    // `activations`, `fetch.requested` and `shown` are not reset between cases, so a case that
    // reached the network or the user would also fail every later case.
    for (const auto& [feed, key] : settings) {
        // Reads back the list set in SetUp, so the running version stays 2.0 and only feed and key
        // change.
        InfoList list = InfoList::main();
        list.updateFeedURL = feed;
        list.updatePublicKey = key;
        InfoList::setMain(list);
        auto updates = makeUpdates();
        updates->start();
        EXPECT_FALSE(updates->canCheck()) << feed.toStdString();
        EXPECT_FALSE(updates->controller());
        // Asking for a check on a host that cannot check must not activate the app, fetch, or show
        // anything.
        updates->checkNow();
        EXPECT_EQ(activations, 0);
        EXPECT_TRUE(fetch.requested.isEmpty());
        EXPECT_TRUE(shown.isEmpty());
    }
}

// A start that fails for lack of a key leaves no controller; a later start reads the settings
// again and succeeds; starting a running host again keeps the same controller.
TEST_F(UpdatesTest, StartsOnceAndCanStartLaterAfterAFailedStart)
{
    InfoList list = InfoList::main();
    const QString key = list.updatePublicKey;
    list.updatePublicKey.clear();
    InfoList::setMain(list);
    auto updates = makeUpdates();
    // The spy exists before the first start, so any signal from the failed start would be counted
    // too.
    QSignalSpy canCheckChanges(updates.get(), &Updates::canCheckChanged);
    updates->start();
    EXPECT_FALSE(updates->canCheck());

    // A later start reads the settings again.
    list.updatePublicKey = key;
    InfoList::setMain(list);
    updates->start();
    ASSERT_TRUE(updates->controller());
    EXPECT_TRUE(updates->canCheck());
    UpdateController* controller = updates->controller();
    updates->start();
    EXPECT_EQ(updates->controller(), controller);
    // Exactly one change: the failed start and the repeated start emit nothing.
    EXPECT_EQ(canCheckChanges.count(), 1);
}

TEST_F(UpdatesTest, InteractiveCheckShowsEveryOutcomeAndBlocksASecondCheck)
{
    struct Case {
        const char* name;
        std::function<void(UpdatesTest&)> feed;
        QString outcome;
    };
    // "nothing newer" publishes 2.0, equal to the running version; "feed unreachable" has no body,
    // and its error text is appended to the message; "not a feed" serves HTML.
    const Case cases[] = {
        {"newer release", [](UpdatesTest&) {}, QStringLiteral("update 2.1 over 2.0")},
        {"nothing newer", [](UpdatesTest& t) { t.publish({t.release(package, QStringLiteral("2.0"))}); }, QStringLiteral("up to date 2.0")},
        {"feed unreachable", [](UpdatesTest& t) { t.fetch.replies[feedURL] = {std::nullopt, QStringLiteral("Host not found.")}; },
            QStringLiteral("error Quillstar could not check for updates. Host not found.")},
        {"not a feed", [](UpdatesTest& t) { t.fetch.replies[feedURL] = {QByteArray("<html/>"), {}}; },
            QStringLiteral("error The update information could not be read. It is not an update feed.")},
    };
    // Each case re-publishes the default feed before its own change, so one case's feed cannot
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        activations = 0;
        publish({release(package)});
        c.feed(*this);
        auto updates = makeUpdates();
        updates->start();
        // Held answers keep the check in flight, so its in-progress state can be observed.
        fetch.hold = true;
        updates->checkNow();
        EXPECT_EQ(activations, 1);
        EXPECT_FALSE(updates->canCheck());
        // A second request during a check neither activates the app again nor starts a second
        // check.
        updates->checkNow(); // while checking: nothing
        EXPECT_EQ(activations, 1);
        // Hold is cleared first so that a fetch started while the held answers are delivered is
        // answered at once.
        fetch.hold = false;
        fetch.release();
        EXPECT_EQ(shown, QStringList({QStringLiteral("checking"), c.outcome}));
        // The outcome stays on screen; only dismissing it lets the user check again.
        EXPECT_FALSE(updates->canCheck());
        updates->controller()->dismiss();
        EXPECT_TRUE(updates->canCheck());
        // An outcome the user has already seen leaves no reminder behind.
        EXPECT_FALSE(updates->availableVersion());
    }
}

// With `focused` false, a background find is stored as `availableVersion` and shows nothing; the
// menu entry then offers it.
TEST_F(UpdatesTest, ScheduledFindWithoutFocusBecomesAGentleReminder)
{
    auto updates = makeUpdates();
    updates->start();
    updates->controller()->checkInBackground();
    EXPECT_EQ(updates->availableVersion(), QStringLiteral("2.1"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(updates->canCheck());

    // Choosing the reminder shows that release at once and clears it.
    MenuBarContent menu(*updates, [] {}, [] {});
    // The entry's title comes from `updateTitle` applied to the pending version.
    EXPECT_EQ(menu.updateEntry()->text(), QStringLiteral("Update Available: 2.1…"));
    menu.updateEntry()->trigger();
    EXPECT_EQ(shown, QStringList({QStringLiteral("update 2.1 over 2.0")}));
    EXPECT_FALSE(updates->availableVersion());
    // Still one fetch: choosing the reminder shows the stored release without checking the feed
    // again.
    EXPECT_EQ(fetch.requested.size(), 1);
    EXPECT_EQ(menu.updateEntry()->text(), QStringLiteral("Check for Updates…"));
    // While that release is shown the entry is disabled; dismissing it enables the entry again.
    EXPECT_FALSE(menu.updateEntry()->isEnabled());
    updates->controller()->dismiss();
    EXPECT_TRUE(menu.updateEntry()->isEnabled());
}

// An unfocused find leaves a 2.1 reminder; a focused background check then shows what it fetches
// and drops the reminder.
TEST_F(UpdatesTest, ScheduledFindInFocusIsShownAndClearsAnEarlierReminder)
{
    auto updates = makeUpdates();
    updates->start();
    updates->controller()->checkInBackground();
    ASSERT_EQ(updates->availableVersion(), QStringLiteral("2.1"));

    // The feed now offers 2.2, so showing 2.2 rather than 2.1 proves the focused check fetched
    // again.
    publish({release(package, QStringLiteral("2.2"))});
    focused = true;
    // A pending reminder is shown by the next check the user starts; a
    // scheduled one fetches the feed again.
    updates->controller()->checkInBackground();
    EXPECT_EQ(shown, QStringList({QStringLiteral("update 2.2 over 2.0")}));
    EXPECT_FALSE(updates->availableVersion());
}

TEST_F(UpdatesTest, ScheduledChecksStaySilentWithoutNews)
{
    auto updates = makeUpdates();
    updates->start();
    // First no body with an error text, then a valid feed with no items; neither may reach the
    // user or leave a reminder.
    for (const auto& reply : {FetchReply{std::nullopt, QStringLiteral("offline")}, FetchReply{ShellTests::appcast({}), {}}}) {
        fetch.replies[feedURL] = reply;
        updates->controller()->checkInBackground();
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_TRUE(updates->canCheck());
        EXPECT_FALSE(updates->availableVersion());
    }
}

// The tampered package keeps the announced length of 15 but changes its last byte, so only the
// signature fails; the cut package is 5 bytes against the announced 15.
TEST_F(UpdatesTest, KeepsADownloadOnlyWhenItsSignatureVerifies)
{
    struct Case {
        const char* name;
        QByteArray served;
        std::optional<QString> outcome; // error text; nothing when saved
    };
    const Case cases[] = {
        {"signed package", package, std::nullopt},
        {"tampered package", QByteArray("the 2.1 packagf"), QStringLiteral(
            "error The downloaded update is not signed by the maker of Quillstar, so it was discarded.")},
        {"cut short", package.left(5), QStringLiteral(
            "error The downloaded update does not have the size it was announced with, so it was discarded.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // Removes the downloads folder together with whatever an earlier case saved there, so the
        // existence checks below apply to this case alone.
        QDir(downloads.path()).removeRecursively();
        fetch.replies[packageURL] = {c.served, {}};
        auto updates = makeUpdates();
        updates->start();
        updates->checkNow();
        // Fetches are not held, so the check finishes inside `checkNow`: the first entry is
        // "checking", the second the offer.
        ASSERT_EQ(shown.value(1), QStringLiteral("update 2.1 over 2.0"));
        // Rebuilds the offered item from the same feed bytes: a successful parse holds a list of
        // items, and `newest` over 2.0 picks 2.1.
        updates->controller()->download(UpdateFeed::newest(std::get<QList<UpdateItem>>(UpdateFeed::parse(fetch.replies[feedURL].body.value())), QStringLiteral("2.0")).value());
        // Four entries: checking, the offer, downloading, then the saved file or the error.
        ASSERT_EQ(shown.size(), 4);
        EXPECT_EQ(shown[2], QStringLiteral("downloading 2.1"));
        const QString saved = QDir(downloads.path()).filePath(QStringLiteral("quillstar_2.1_amd64.deb"));
        if (c.outcome) {
            EXPECT_EQ(shown[3], *c.outcome);
            EXPECT_FALSE(QFile::exists(saved));
        } else {
            EXPECT_EQ(shown[3], QStringLiteral("downloaded ") + saved);
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), package);
            // A saved package has no execute bit for owner, group or others.
            EXPECT_FALSE(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        }
    }
}

// A file of the user's already has the package's name; the download must take a new name and leave
// that file's bytes untouched.
TEST_F(UpdatesTest, NeverReplacesAFileInTheDownloadsFolder)
{
    const QString taken = QDir(downloads.path()).filePath(QStringLiteral("quillstar_2.1_amd64.deb"));
    QFile existing(taken);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own file");
    existing.close();
    fetch.replies[packageURL] = {package, {}};
    auto updates = makeUpdates();
    updates->start();
    updates->checkNow();
    const auto items = std::get<QList<UpdateItem>>(UpdateFeed::parse(fetch.replies[feedURL].body.value()));
    updates->controller()->download(items.first());
    // The number goes before the extension: the name "quillstar_2.1_amd64.deb" becomes
    // "quillstar_2.1_amd64 (2).deb".
    EXPECT_EQ(shown.last(), QStringLiteral("downloaded ") + QDir(downloads.path()).filePath(QStringLiteral("quillstar_2.1_amd64 (2).deb")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("the user's own file"));
}

// Dismissing while the fetch is held ends the session at once; the answer released afterwards is
// dropped, so only "checking" was ever shown.
TEST_F(UpdatesTest, DismissingDuringACheckDropsItsAnswer)
{
    auto updates = makeUpdates();
    updates->start();
    fetch.hold = true;
    updates->checkNow();
    updates->controller()->dismiss();
    EXPECT_TRUE(updates->canCheck());
    fetch.release();
    EXPECT_EQ(shown, QStringList({QStringLiteral("checking")}));
    EXPECT_TRUE(updates->canCheck());
}

// A default-constructed host that is never started: the menu must still build, with the update
// entry disabled.
TEST(MenuBarContent, HasItsFourEntriesAndFollowsTheUpdateHost)
{
    Updates updates;
    int opened = 0;
    int quits = 0;
    MenuBarContent menu(updates, [&] { ++opened; }, [&] { ++quits; });
    QStringList titles;
    for (QAction* action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(titles, QStringList({QStringLiteral("Open Quillstar"), QStringLiteral("—"), QStringLiteral("Check for Updates…"),
                          QStringLiteral("Quit Quillstar")}));
    // Before the host can check (it never started) the entry is disabled.
    EXPECT_FALSE(menu.updateEntry()->isEnabled());
    // The first entry opens the app and the fourth quits; the separator and update entry sit
    // between them.
    menu.actions().at(0)->trigger();
    menu.actions().at(3)->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(quits, 1);

    EXPECT_EQ(MenuBarContent::updateTitle(QStringLiteral("2.1")), QStringLiteral("Update Available: 2.1…"));
    // The version is not trimmed: its surrounding spaces are kept in the title.
    EXPECT_EQ(MenuBarContent::updateTitle(QStringLiteral(" 2.1 beta ")), QStringLiteral("Update Available:  2.1 beta …"));
    EXPECT_EQ(MenuBarContent::updateTitle(std::nullopt), QStringLiteral("Check for Updates…"));
}

// No user interface factory, focus or activation callback is given, and the host opens its own
// update window, which the test finds and clicks through.
TEST_F(UpdatesTest, TheUpdateWindowDownloadsOnRequestAndEndsTheSessionWhenClosed)
{
    fetch.replies[packageURL] = {package, {}};
    Updates::Environment environment;
    environment.fetch = fetch.function();
    environment.downloadFolder = downloads.path();
    environment.firstScheduledCheck = std::nullopt;
    Updates updates(std::move(environment));
    updates.start();
    updates.checkNow();

    QDialog* window = nullptr;
    // Takes the visible top-level widget named "updateWindow"; if several match, the last one
    // listed wins.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("updateWindow") && widget->isVisible())
            window = qobject_cast<QDialog*>(widget);
    }
    ASSERT_TRUE(window);
    // Finds a visible button by its exact text, or returns null, so the ASSERTs below stop before
    // clicking nothing.
    const auto button = [&](const QString& text) -> QPushButton* {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->text() == text && b->isVisible())
                return b;
        }
        return nullptr;
    };
    // Collects the text of the window's visible, non-empty labels.
    const auto texts = [&] {
        QStringList list;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                list.append(label->text());
        }
        return list;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("A new version of Quillstar is available!")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Quillstar 2.1 is now available — you have 2.0. Would you like to download it now?")));
    ASSERT_TRUE(button(QStringLiteral("Download Update")));
    // Fetches are not held, so the download finishes inside the click and the window already shows
    // the result.
    QTest::mouseClick(button(QStringLiteral("Download Update")), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(texts().contains(QStringLiteral("The update has been downloaded.")));
    EXPECT_TRUE(QFile::exists(QDir(downloads.path()).filePath(QStringLiteral("quillstar_2.1_amd64.deb"))));
    // The session lasts as long as the window is open, even after the download.
    EXPECT_FALSE(updates.canCheck());

    ASSERT_TRUE(button(QStringLiteral("Done")));
    QTest::mouseClick(button(QStringLiteral("Done")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Closing the window with Done ends the session, so checking is possible again.
    EXPECT_TRUE(updates.canCheck());
}
