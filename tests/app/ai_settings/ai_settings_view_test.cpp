/*
 * Drives the AI tab of the settings window the way a user does: each test builds a fresh Bench
 * (settings file, in-memory keys, usage store, vendor server, fake agents), opens a Window over
 * it, then chooses entries, types and clicks through the helpers below. It then checks four
 * things: which widgets are visible, what the form holds, how many requests reached the vendor
 * server, and what a second settings store reads back from disk. Window waits until the model
 * pickers finish loading, so every check starts from settled lists; tests that switch connection
 * call waitForLists again.
 */
#include "ai_settings/ai_settings_form.h"
#include "ai_settings/ai_settings_view.h"
#include "kit/prominent_button.h"
#include "kit/form_section.h"
#include "shell/settings_window.h"
#include "kit/settings_window_expansion.h"
#include "kit/text_label.h"
#include "data/product_store.h"
#include "tests/support/text.h"
#include "tests/support/event_wait.h"
#include "tests/app/ai_settings/ai_settings_view_fixture.h"
#include "tests/app/shell/shell_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;
using TestSupport::text;
using AISettingsViewTest::Bench;

namespace {

// The AI tab in a settings window on screen (offscreen), as the user opens it.
struct Window {
    // Members are built in declaration order (products, view, window), so the SettingsWindow
    // receives an already constructed ProductStore and view.
    explicit Window(Bench& bench)
        : products(bench.folder.filePath(QStringLiteral("products.json"))),
          view(new AISettingsView(bench.settings, bench.usage)), window(products, bench.defaults, view)
    {
        window.present();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        waitForLists();
    }

    // Lets the pickers fetch their lists (they do when first shown).
    void waitForLists()
    {
        // One pass of the event loop first lets work queued by showing the window run before the
        // loading check below is made.
        QCoreApplication::processEvents();
        EXPECT_TRUE(TestSupport::processEventsUntil([this] {
            // A picker may be null; the planning picker is absent while its section is off, and
            // the research picker is absent for an ID outside the choices. A null picker counts as
            // done.
            for (AIModelPicker* picker : {view->researchPicker(), view->planningPicker()})
                if (picker && picker->model()->loading())
                    return false;
            return true;
        }));
    }

    // Visibility is judged relative to the window, and a null widget counts as hidden, so tests
    // can pass widgets that may not exist.
    bool shown(QWidget* widget) const { return widget && widget->isVisibleTo(&window); }
    AISettingsForm& form() const { return *view->form(); }

    ProductStore products;
    AISettingsView* view;
    SettingsWindow window;
};

// Chooses the entry with the id, as the user does in the open menu.
void choose(QComboBox* chooser, const QString& id)
{
    // Matches the entry's data (its connection or model ID), not its visible text; a fatal
    // assertion here returns from choose only, and the calling test goes on.
    const int index = chooser->findData(id);
    ASSERT_GE(index, 0) << id.toStdString();
    chooser->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted by hand to reach the handlers a real pick would.
    emit chooser->activated(index);
}

// Section titles and separators are included as they stand; a separator reads as an empty string,
// as the picker lists below show.
QStringList entries(const QComboBox* chooser)
{
    QStringList result;
    for (int i = 0; i < chooser->count(); ++i)
        result.append(chooser->itemText(i));
    return result;
}

// Clears the old text through key events rather than setText, so the field emits the same edit
// signals as real typing.
void type(QLineEdit* field, const QString& value)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, value);
}

// Each appearance gets its own Bench and Window inside its AppearanceScope. Each group title's row
// is grabbed from the open popup and must reach an ink contrast of at least 4.5.
TEST(AISettingsView, ChooserGroupTitlesAreReadableInBothAppearances)
{
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const ShellTest::AppearanceScope appearance(mode);
        Bench bench;
        Window w(bench);
        QComboBox* chooser = w.view->connectionChooser();
        chooser->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser->view()->window()));
        for (const char* title : {"Personal plans", "API accounts"}) {
            const int row = chooser->findText(QString::fromUtf8(title));
            ASSERT_GE(row, 0) << title;
            QAbstractItemView* list = chooser->view();
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            const QImage picture = list->viewport()->grab(rect).toImage();
            EXPECT_GE(ShellTest::inkContrast(picture), 4.5) << title << (mode == Appearance::Mode::dark ? " (dark)" : " (light)");
            // A title is never chosen.
            EXPECT_FALSE(list->model()->flags(list->model()->index(row, 0)) & Qt::ItemIsSelectable) << title;
        }
        // The popup is closed before the scope, bench and window of this pass are destroyed.
        chooser->hidePopup();
    }
}

// The default research connection is the Claude plan, backed by the fake claude agent. A plan
// takes no key and has no cost, and it offers the tool's own default model, so it can be tested
// without choosing one.
TEST(AISettingsView, APlanConnectionHasNoKeyOrCostAndListsItsToolsModels)
{
    Bench bench;
    Window w(bench);
    EXPECT_EQ(w.window.currentTag(), QStringLiteral("ai"));
    EXPECT_EQ(w.view->connectionChooser()->currentText(), QStringLiteral("Claude plan"));
    EXPECT_EQ(entries(w.view->connectionChooser()),
              (QStringList{"Personal plans", "Claude plan", "OpenAI plan", "API accounts", "Claude API", "OpenAI API",
                           "Gemini API"}));
    EXPECT_FALSE(w.shown(w.view->apiKeyField()));
    EXPECT_FALSE(w.shown(w.view->costSection()));
    EXPECT_EQ(w.view->fallbackChooser()->currentText(), QStringLiteral("None"));

    AIModelPicker* picker = w.view->researchPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(w.shown(picker->list()));
    EXPECT_FALSE(w.shown(picker->modelField()));
    EXPECT_EQ(picker->list()->itemText(0), QStringLiteral("Tool's default"));
    EXPECT_EQ(picker->list()->currentIndex(), 0);
    EXPECT_TRUE(w.shown(picker->captionLabel()));
    EXPECT_TRUE(w.view->testButton()->isEnabled());
    EXPECT_EQ(w.view->testAreaTexts(), QStringList{text(AISettingsForm::testNote)});
}

// With the key saved before the window opens, choosing the Claude API fetches the model list once
// with that key. That is the single /v1/models request counted below.
TEST(AISettingsView, AnAPIKeyConnectionTakesAKeyAModelAndPrices)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    Window w(bench);
    choose(w.view->connectionChooser(), QStringLiteral("anthropic.apiKey"));
    w.waitForLists();

    ASSERT_TRUE(w.shown(w.view->apiKeyField()));
    EXPECT_EQ(w.view->apiKeyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.view->apiKeyField()->placeholderText(), text(AISettingsForm::apiKeyPlaceholder));
    EXPECT_TRUE(w.shown(w.view->costSection()));
    EXPECT_EQ(w.view->usageLabel()->text(), text(AISettingsForm::enterPrices));
    AIModelPicker* picker = w.view->researchPicker();
    ASSERT_TRUE(picker);
    // Placeholder, the two models of the vendor server's default list, a separator, then the entry
    // that opens a free name field.
    EXPECT_EQ(entries(picker->list()), (QStringList{"Choose a model", "Claude Test", "Claude Other", "", "Other…"}));
    EXPECT_FALSE(w.shown(picker->captionLabel()));
    // An API key connection is tested only with a model.
    EXPECT_FALSE(w.view->testButton()->isEnabled());

    // Typing a key drops the list; nothing is fetched until the user asks.
    QTest::keyClicks(w.view->apiKeyField(), QStringLiteral("sk-typed"));
    EXPECT_EQ(w.form().apiKey(), QStringLiteral("sk-typed"));
    EXPECT_FALSE(w.shown(picker->list()));
    EXPECT_TRUE(w.shown(picker->modelField()));
    EXPECT_EQ(picker->noteLabel()->text(), text(AIModelPickerModel::staleKeyNote));
    // Typing the key did not fetch; only the refresh click adds the second request, and that
    // request carries the typed key.
    EXPECT_EQ(bench.vendor.count("/v1/models"), 1);
    QTest::mouseClick(picker->refreshButton(), Qt::LeftButton);
    w.waitForLists();
    EXPECT_EQ(bench.vendor.count("/v1/models"), 2);
    EXPECT_EQ(bench.vendor.requests().last().header("x-api-key"), QByteArray("sk-typed"));
    EXPECT_TRUE(w.shown(picker->list()));

    choose(picker->list(), QStringLiteral("claude-other-model"));
    EXPECT_EQ(w.form().model(), QStringLiteral("claude-other-model"));
    EXPECT_FALSE(w.shown(picker->nameField()));
    EXPECT_TRUE(w.view->testButton()->isEnabled());

    // "Other…" opens the name field, filled with the model; typing there names any model.
    choose(picker->list(), text(AIModelPickerModel::otherTag));
    ASSERT_TRUE(w.shown(picker->nameField()));
    EXPECT_EQ(picker->nameField()->text(), QStringLiteral("claude-other-model"));
    type(picker->nameField(), QStringLiteral("claude-private"));
    EXPECT_EQ(w.form().model(), QStringLiteral("claude-private"));
    EXPECT_EQ(picker->list()->currentText(), QStringLiteral("Other…"));

    type(w.view->inputPriceField(), QStringLiteral("3"));
    type(w.view->outputPriceField(), QStringLiteral("15"));
    // Both prices are valid, but the Bench's usage file starts empty, so the month's estimate is
    // zero.
    EXPECT_EQ(w.view->usageLabel()->text(), QStringLiteral("$0.00"));
}

// A price with a comma fails validation: the error is shown, the window stays open and nothing
// reaches the defaults. Once the price is corrected, Return saves the settings and hides the
// window.
TEST(AISettingsView, SaveShowsTheRefusalOrStoresAndClosesTheWindow)
{
    Bench bench;
    Window w(bench);
    choose(w.view->connectionChooser(), QStringLiteral("anthropic.apiKey"));
    w.waitForLists();
    type(w.view->apiKeyField(), QStringLiteral("sk-new"));
    type(w.view->researchPicker()->modelField(), QStringLiteral("claude-test-model"));
    type(w.view->inputPriceField(), QStringLiteral("1,5"));

    // Save is the window's main action, filled as on every sheet.
    EXPECT_TRUE(qobject_cast<ProminentButton*>(w.view->saveButton()));
    QTest::mouseClick(w.view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(w.view->statusText(), text(AISettingsForm::invalidNumbers));
    auto* error = w.view->findChild<QLabel*>(QStringLiteral("error"));
    ASSERT_TRUE(w.shown(error));
    EXPECT_EQ(error->text(), text(AISettingsForm::invalidNumbers));
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_FALSE(bench.defaults.contains(QStringLiteral("research.connection")));

    type(w.view->inputPriceField(), QStringLiteral("1.5"));
    type(w.view->outputPriceField(), QStringLiteral("7.5"));
    // Return is the window's default action.
    QTest::keyClick(w.view->outputPriceField(), Qt::Key_Return);
    EXPECT_FALSE(w.window.isVisible());
    // A second store over the same settings file shows that the values reached disk, not only the
    // form.
    const auto next = bench.reread();
    EXPECT_EQ(next->selectedID(), QStringLiteral("anthropic.apiKey"));
    EXPECT_EQ(next->model(), QStringLiteral("claude-test-model"));
    EXPECT_EQ(next->number(AISettingsKeys::Field::inputPrice, next->selectedID()), 1.5);
    EXPECT_EQ(bench.savedKey("anthropic"), QStringLiteral("sk-new"));
}

// Runs the connection test on the default Claude plan against the fake agent. While it runs, the
// form, Save and both test buttons are disabled. Afterwards there are three lines: the connection
// name, one check row and the timing; the test also leaves one usage record.
TEST(AISettingsView, TheConnectionTestShowsEachRowAndGrowsTheWindow)
{
    Bench bench;
    Window w(bench);
    const int heightBefore = w.window.height();

    QTest::mouseClick(w.view->testButton(), Qt::LeftButton);
    // While it runs, nothing can be edited, saved or tested again.
    ASSERT_TRUE(w.form().testing());
    EXPECT_EQ(w.view->testButton()->text(), text(AISettingsForm::testingTitle));
    EXPECT_FALSE(w.view->testButton()->isEnabled());
    EXPECT_FALSE(w.view->saveButton()->isEnabled());
    EXPECT_FALSE(w.view->groupedForm()->isEnabled());
    EXPECT_FALSE(w.view->planningTestButton()->isEnabled());
    EXPECT_EQ(w.view->testAreaTexts(), (QStringList{"Claude plan", "Starting…"}));
    EXPECT_TRUE(w.view->expansion()->expanded());

    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !w.form().testing(); }));
    // testing() turns false before every update to the view has run; this pass lets them land
    // before the rows are read.
    QCoreApplication::processEvents();
    const QStringList lines = w.view->testAreaTexts();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Claude plan"));
    EXPECT_EQ(lines[1], QStringLiteral("passed Structured reply"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Worked in "))) << lines[2].toStdString();
    EXPECT_EQ(w.view->findChildren<QWidget*>(QStringLiteral("checkRow")).size(), 1);
    EXPECT_EQ(w.view->testButton()->text(), text(AISettingsForm::testTitle));
    EXPECT_TRUE(w.view->saveButton()->isEnabled());
    EXPECT_TRUE(w.view->expansion()->expanded());
    const int grownHeight = w.window.height();
    EXPECT_GT(grownHeight, heightBefore);
    ASSERT_EQ(bench.usage.records().size(), 1);

    // An edit clears the rows; the window keeps its size.
    choose(w.view->fallbackChooser(), QStringLiteral("openAI.plan"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.view->testAreaTexts(), QStringList{text(AISettingsForm::testNote)});
    EXPECT_FALSE(w.view->expansion()->expanded());
    EXPECT_EQ(w.window.height(), grownHeight);
}

// The planning chooser starts on a placeholder and differs from the research chooser: it lacks the
// Claude plan and adds DeepSeek and Kimi. An API key entry shows a key field and a budget field
// and needs a model before it can be tested. A plan entry is testable at once, and turning the
// switch off clears the planning ID.
TEST(AISettingsView, ThePlanningSectionFollowsItsSwitchAndConnection)
{
    Bench bench;
    Window w(bench);
    EXPECT_FALSE(w.shown(w.view->planningChooser()));
    EXPECT_FALSE(w.shown(w.view->planningTestButton()));

    QTest::mouseClick(w.view->planningSwitch(), Qt::LeftButton);
    ASSERT_TRUE(w.form().separatePlanning());
    ASSERT_TRUE(w.shown(w.view->planningChooser()));
    EXPECT_EQ(w.view->planningChooser()->currentText(), QStringLiteral("Choose an AI"));
    EXPECT_EQ(entries(w.view->planningChooser()),
              (QStringList{"Choose an AI", "Personal plans", "OpenAI plan", "API accounts", "Claude API", "OpenAI API",
                           "Gemini API", "DeepSeek API", "Kimi API"}));
    EXPECT_TRUE(w.view->planningTestButton()->isEnabled());

    choose(w.view->planningChooser(), QStringLiteral("deepSeek.apiKey"));
    w.waitForLists();
    EXPECT_TRUE(w.shown(w.view->planningKeyField()));
    EXPECT_TRUE(w.shown(w.view->planningBudgetField()));
    EXPECT_EQ(w.view->planningBudgetField()->placeholderText(), text(AISettingsForm::budgetPlaceholder));
    ASSERT_TRUE(w.view->planningPicker());
    EXPECT_FALSE(w.view->planningTestButton()->isEnabled());

    choose(w.view->planningChooser(), QStringLiteral("openAI.plan"));
    w.waitForLists();
    EXPECT_FALSE(w.shown(w.view->planningKeyField()));
    EXPECT_TRUE(w.view->planningTestButton()->isEnabled());
    // The OpenAI plan's models come from the fake codex agent's model list.
    EXPECT_EQ(entries(w.view->planningPicker()->list()), (QStringList{"Tool's default", "GPT Test", "", "Other…"}));

    QTest::mouseClick(w.view->planningSwitch(), Qt::LeftButton);
    EXPECT_EQ(w.form().planningID(), QString());
    EXPECT_FALSE(w.shown(w.view->planningChooser()));
}

// The window is built by hand because the view must take the reread store, which read the imported
// path from the defaults when it was constructed.
TEST(AISettingsView, AnImportedToolPathIsShownAndCanBeCleared)
{
    Bench bench;
    bench.defaults.set(QStringLiteral("research.executablePath.anthropic.plan"), bench.agents.elsewherePath());
    auto settings = bench.reread();
    ProductStore products(bench.folder.filePath(QStringLiteral("products.json")));
    auto* view = new AISettingsView(*settings, bench.usage);
    SettingsWindow window(products, bench.defaults, view);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QPushButton* clear = view->researchToolClearButton();
    ASSERT_TRUE(clear->isVisibleTo(&window));
    QStringList labels;
    for (const QLabel* label : view->findChildren<QLabel*>())
        if (label->isVisibleTo(&window))
            labels.append(label->text());
    EXPECT_TRUE(labels.contains(bench.agents.elsewherePath()));

    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_FALSE(clear->isVisibleTo(&window));
    // Clearing empties the stored path, not only the label.
    EXPECT_EQ(settings->executablePathFor(QStringLiteral("anthropic.plan")), QString());
}

// kimi.apiKey is offered to the planning chooser but not to the research one, so the research
// chooser has no current entry, no picker is built and the test stays disabled.
TEST(AISettingsView, AResearchIDOutsideTheChoicesShowsNoKeyPickerOrTest)
{
    Bench bench;
    bench.defaults.set(QStringLiteral("research.connection"), QStringLiteral("kimi.apiKey"));
    auto settings = bench.reread();
    ProductStore products(bench.folder.filePath(QStringLiteral("products.json")));
    auto* view = new AISettingsView(*settings, bench.usage);
    SettingsWindow window(products, bench.defaults, view);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->connectionChooser()->currentIndex(), -1);
    EXPECT_FALSE(view->apiKeyField()->isVisibleTo(&window));
    EXPECT_FALSE(view->costSection()->isVisibleTo(&window));
    EXPECT_FALSE(view->researchPicker());
    EXPECT_FALSE(view->testButton()->isEnabled());
}

} // namespace
