/*
 * GUI tests for SearchConsoleView, run once for each key-storage backend through
 * SearchConsoleFixture. openSheet replaces the file panel with a callback that returns the test's
 * chosen value, so a test can script choosing a key or cancelling. The tests cover the empty
 * sheet, choosing a key and fetching until the sheet closes, fetching with the saved key, a
 * failure that keeps the sheet open, cancelling during a fetch, and removing the key.
 */
#include "measurements/search_console_view.h"

#include "tests/support/event_wait.h"
#include "tests/app/measurements/search_console_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace SearchConsoleTesting;

namespace {

// The sheet over the fixture's services, with a file panel that answers
// with `chosen` (nothing: the user cancelled).
class SearchConsoleViewTest : public SearchConsoleFixture {
protected:
    // The sheet has no parent, so the unique_ptr owns it. Showing it lets simulated clicks reach
    // its widgets.
    std::unique_ptr<SearchConsoleView> openSheet()
    {
        // The lambda reads chosen each time the panel opens, so a test can set chosen after the
        // sheet exists.
        auto sheet = std::make_unique<SearchConsoleView>(productID, services(), nullptr,
                                                         [this](QWidget*) { return chosen; });
        sheet->show();
        return sheet;
    }

    // Left as nullopt, the panel behaves as if the user cancelled.
    std::optional<QString> chosen;
};

} // namespace

TEST_P(SearchConsoleViewTest, WithoutASavedKeyTheSheetAsksForOne)
{
    auto sheet = openSheet();
    EXPECT_EQ(sheet->windowTitle(), "Google Search Console");
    EXPECT_EQ(sheet->size(), QSize(540, 400));
    EXPECT_EQ(sheet->propertyField()->placeholderText(), "sc-domain:example.com");
    EXPECT_EQ(sheet->accountLabel()->text(), "None selected");
    EXPECT_EQ(sheet->confirmButton()->text(), "Fetch");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(sheet->showsProgress());
    EXPECT_EQ(sheet->errorText(), std::nullopt);

    // With no saved key, use-saved shows an error instead of enabling the confirm button.
    QTest::mouseClick(sheet->useSavedButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->errorText(), "Choose a Google service account key first.");
    // A cancelled panel changes nothing.
    QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->errorText(), "Choose a Google service account key first.");
    // Removing when nothing is saved clears the message and says nothing.
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->errorText(), std::nullopt);
}

TEST_P(SearchConsoleViewTest, AChosenKeyIsSavedByTheFetchThatClosesTheSheet)
{
    // The property remembered for this product pre-fills the field.
    m_defaults->set(SearchConsoleForm::propertyKey(productID), QStringLiteral("sc-domain:old.example"));
    auto sheet = openSheet();
    EXPECT_EQ(sheet->propertyField()->text(), "sc-domain:old.example");
    sheet->propertyField()->clear();
    QTest::keyClicks(sheet->propertyField(), "sc-domain:example.com");

    // Choosing a key shows its client email and renames the confirm button to say the key will be
    // saved.
    chosen = keyFile(serviceAccountJSON().toUtf8());
    QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->accountLabel()->text(), account);
    EXPECT_EQ(sheet->confirmButton()->text(), "Save Key and Fetch");
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());

    answerToken();
    answerRows();
    // The spy is attached before the click, so an acceptance that arrives later is not missed.
    QSignalSpy accepted(sheet.get(), &QDialog::accepted);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // The fetch runs in the background: progress is shown and confirm stays disabled until it
    // ends.
    EXPECT_TRUE(sheet->showsProgress());
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    ASSERT_TRUE(waitFor(accepted));
    // The fetch that closes the sheet has saved the chosen key's text, remembered the property and
    // stored exactly one report.
    EXPECT_EQ(savedKey(), serviceAccountJSON());
    EXPECT_EQ(rememberedProperty(), "sc-domain:example.com");
    EXPECT_EQ(m_store->data().searchReports.size(), 1);
}

TEST_P(SearchConsoleViewTest, TheSavedKeyFetchesAndAFailureStaysInTheSheet)
{
    saveKey(serviceAccountJSON());
    auto sheet = openSheet();
    QTest::keyClicks(sheet->propertyField(), "https://www.example.com/");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()); // no key chosen yet
    QTest::mouseClick(sheet->useSavedButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->confirmButton()->text(), "Fetch");
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());

    answerToken();
    service.server.enqueue(HttpAnswer::json("{}", 500));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // A failed fetch emits no acceptance, so the test polls the form until it stops running.
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->form().isRunning(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->errorText(), "Search Console returned an error (500).");
    EXPECT_FALSE(sheet->showsProgress());
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    // After a failure the typed property stays and confirm is enabled again for another try.
    EXPECT_EQ(sheet->propertyField()->text(), "https://www.example.com/");

    // Cancelling while the fetch runs: the report still arrives, the closed sheet is left alone.
    answerToken();
    answerRows();
    // The store's changed signal is the only sign of a result that arrives after the sheet is
    // rejected.
    QSignalSpy stored(&*m_store, &MeasurementStore::changed);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // The fetch started just before this keeps running after the sheet closes.
    sheet->reject();
    ASSERT_TRUE(waitFor(stored));
    EXPECT_EQ(rememberedProperty(), "https://www.example.com/");
    // The late success does not touch the closed sheet, which still shows the earlier failure.
    EXPECT_EQ(sheet->errorText(), "Search Console returned an error (500).");

    // Remove deletes the saved key from the backend and puts the account label back to its empty
    // state.
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    EXPECT_EQ(savedKey(), std::nullopt);
    EXPECT_EQ(sheet->accountLabel()->text(), "None selected");
}

// Each test runs once per Backend, and the backend's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Keys, SearchConsoleViewTest, testing::Values(Backend{"memory", false}, Backend{"keyring", true}),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });
