#include "ai_settings/ai_settings_form.h"
#include "companion_fixture.h"
#include "fake_handoff_clock.h"
#include "ai_settings/ai_settings_keys.h"
#include "ai_settings/ai_settings_view.h"
#include "companion/companion_views.h"
#include "companion/import_sheet.h"
#include "companion/tessaryn_ai_import_model.h"
#include "companion/tessaryn_ai_import_sheet.h"
#include "companion/tessaryn_handoff_status.h"
#include "companion/tessaryn_handoff_store.h"
#include "companion/tessaryn_send_command.h"
#include "companion/tessaryn_send_sheet.h"
#include "companion/tessaryn_status_line.h"
#include "companion/tessaryn_status_line_model.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/form_number.h"
#include "data/product_store.h"
#include "host/app_environment.h"
#include "host/router.h"
#include "host/view_table.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "shell/appearance.h"
#include "shell/view_slots.h"
#include "tests/app/ai_settings/ai_settings_view_fixture.h"
#include "tests/support/child_mode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const QUuid inkID = QUuid::fromString(QStringLiteral("{6A1C1E2B-51E1-4F37-9B0D-0C1E5C3A9D11}"));

// The application's side: real stores in a temporary folder, the router, the
// hand-off store over a companion folder the test builds, and the view table
// as the application fills it.
struct Views {
    CompanionFolder companion;
    // Whatever is installed on this machine must not be launched by a test.
    ScopedEnvironment noApplications{"XDG_DATA_DIRS", companion.path("no-data-dirs")};
    ScopedEnvironment noHome{"XDG_DATA_HOME", companion.path("no-data-home")};
    QTemporaryDir data;
    ProductStore products{QDir(data.path()).filePath("products.json")};
    ActionStore actions{QDir(data.path()).filePath("actions.json")};
    Router router;
    std::unique_ptr<TessarynHandoffStore> handoffs;
    ViewTable table;
    AppEnvironment env;
    Product product{QSCore::newUuid(), "Ink", "", "", ""};
    GrowthAction action;

    explicit Views(bool database = true) : companion(database)
    {
        EXPECT_TRUE(products.save(product));
        action.id = QSCore::newUuid();
        action.productID = product.id;
        action.title = "Record a clip";
        EXPECT_TRUE(actions.save(action));
        ViewSlots::registerViews(table);
        CompanionViews::registerViews(table);
    }

    // The hand-off store reads the companion as it is when it is made.
    void start()
    {
        handoffs = std::make_unique<TessarynHandoffStore>(std::make_shared<FakeHandoffClock>());
        env.store = &products;
        env.actions = &actions;
        env.router = &router;
        env.handoffs = handoffs.get();
        env.views = &table;
    }

    std::unique_ptr<QDialog> sheet(const AppSheet& sheet)
    {
        router.setSheet(sheet);
        std::unique_ptr<QDialog> dialog(table.sheet(env, sheet, nullptr));
        dialog->show();
        return dialog;
    }

    QString handoffFile() const { return "Inbox/" + QSCore::uuidText(action.id) + ".json"; }
};

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

bool shown(QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(parent);
}

} // namespace

TEST(TessarynSendSheet, ARememberedCounterpartIsShownAndSendingWritesTheInboxFile)
{
    Views v;
    const QUuid counterpart = QSCore::newUuid();
    v.companion.addProduct(counterpart, "Ink for Mac");
    v.product.tessarynID = counterpart;
    ASSERT_TRUE(v.products.save(v.product));
    v.start();

    auto dialog = v.sheet(AppSheet::sendToTessaryn(v.action));
    auto* sheet = qobject_cast<TessarynSendSheet*>(dialog.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(shown(sheet, "teaser"));
    EXPECT_EQ(child<TextLabel>(sheet, "matchedProduct")->text(), QString("Ink for Mac"));
    EXPECT_EQ(sheet->findChild<QComboBox*>("productPicker"), nullptr);
    QPushButton* send = sheet->form()->confirmButton();
    ASSERT_TRUE(send->isEnabled());

    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_FALSE(v.companion.read(v.handoffFile()).isEmpty());
    EXPECT_TRUE(v.actions.actions()[0].tessarynSentAt.has_value());
    EXPECT_EQ(v.router.sheet(), std::nullopt); // a sent action closes the sheet
    EXPECT_EQ(v.handoffs->status(v.actions.actions()[0]), TessarynHandoffStatus::waiting);
}

TEST(TessarynSendSheet, AFailedSendGoesToTheMainWindowAndKeepsTheSheetOpen)
{
    Views v;
    v.companion.addProduct(v.product.id, "Ink"); // an imported product
    v.start();
    auto dialog = v.sheet(AppSheet::sendToTessaryn(v.action));
    auto* sheet = qobject_cast<TessarynSendSheet*>(dialog.get());
    QDir(v.companion.inbox()).removeRecursively();
    v.companion.write("Inbox", "not a folder");

    QTest::mouseClick(sheet->form()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(v.router.errorMessage().has_value());
    EXPECT_TRUE(v.router.errorMessage()->startsWith(QString::fromUtf8(TessarynSendCommand::failureLeadIn)));
    EXPECT_EQ(v.router.sheet(), AppSheet::sendToTessaryn(v.action));
    EXPECT_TRUE(sheet->form()->confirmButton()->isEnabled());
    EXPECT_FALSE(v.actions.actions()[0].tessarynSentAt.has_value());
}

TEST(TessarynSendSheet, ThePickerOpensOnTheOnlyProductOfTheSameNameAndItsChoiceIsRemembered)
{
    struct Case {
        QStringList companionNames;
        QString preselected;
    };
    const Case cases[] = {
        {{"Quill", "  ink "}, " ink "},      // one of the same name, ignoring case and spaces
        {{"Ink", "INK", "Quill"}, "Choose…"}, // two: no guess
    };
    for (const Case& c : cases) {
        Views v;
        QList<QUuid> ids;
        for (const QString& name : c.companionNames) {
            ids.append(QSCore::newUuid());
            v.companion.addProduct(ids.last(), name);
        }
        v.start();
        auto dialog = v.sheet(AppSheet::sendToTessaryn(v.action));
        auto* sheet = qobject_cast<TessarynSendSheet*>(dialog.get());
        auto* picker = child<QComboBox>(sheet, "productPicker");
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->currentText().trimmed(), c.preselected.trimmed()) << c.companionNames.join(",").toStdString();
        EXPECT_EQ(sheet->form()->confirmButton()->isEnabled(), picker->currentIndex() > 0);
        EXPECT_EQ(picker->count(), c.companionNames.size() + 1);

        // The user's pick goes to the product, and the hand-off to the inbox.
        picker->setCurrentIndex(picker->findText("Quill"));
        ASSERT_TRUE(sheet->form()->confirmButton()->isEnabled());
        QTest::mouseClick(sheet->form()->confirmButton(), Qt::LeftButton);
        EXPECT_EQ(v.products.products()[0].tessarynID, ids[c.companionNames.indexOf("Quill")]);
        EXPECT_FALSE(v.companion.read(v.handoffFile()).isEmpty());
    }
}

TEST(TessarynSendSheet, WithoutCompanionProductsItSaysSoAndCannotSend)
{
    Views v;
    v.start();
    auto dialog = v.sheet(AppSheet::sendToTessaryn(v.action));
    auto* sheet = qobject_cast<TessarynSendSheet*>(dialog.get());
    EXPECT_EQ(child<TextLabel>(sheet, "noProducts")->text(),
              QString("Tessaryn has no products yet. Add Ink in Tessaryn first, then send this again."));
    EXPECT_FALSE(sheet->form()->confirmButton()->isEnabled());
}

TEST(TessarynSendSheet, WithoutTheCompanionTheTeaserShowsAndTurnsIntoTheFormWhenItArrives)
{
    Views v(false);
    v.start();
    bool opened = false;
    TessarynSendSheet sheet(v.action, v.product, *v.handoffs, [](const TessarynProduct&) {}, [&] { opened = true; });
    sheet.show();
    EXPECT_TRUE(shown(&sheet, "teaser"));
    EXPECT_EQ(sheet.height(), TessarynSendSheet::teaserHeight);

    // The companion appears while the sheet is open.
    v.companion.createDatabase();
    v.handoffs->refresh();
    EXPECT_FALSE(shown(&sheet, "teaser"));
    EXPECT_EQ(sheet.height(), TessarynSendSheet::formHeight);

    QFile::remove(v.companion.database());
    v.handoffs->refresh();
    ASSERT_TRUE(shown(&sheet, "teaser"));
    QTest::mouseClick(child<QPushButton>(&sheet, "learnButton"), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(TessarynStatusLine, ShowsWhereTheActionStandsAndTheNextStep)
{
    struct Case {
        const char* inboxExtension; // the companion's answer in its inbox, or none
        const char* recommendation; // or its recommendation's status
        bool installed;
        TessarynHandoffStatus status;
        const char* button;
    };
    const Case cases[] = {
        {"json", nullptr, true, TessarynHandoffStatus::waiting, "openTessarynButton"},
        {"json", nullptr, false, TessarynHandoffStatus::waiting, nullptr},
        {"unmatched", nullptr, true, TessarynHandoffStatus::unmatched, "chooseProductButton"},
        {nullptr, "declined", true, TessarynHandoffStatus::declined, "openTessarynButton"},
    };
    for (const Case& c : cases) {
        Views v;
        v.action.tessarynSentAt = QSCore::Date{800'000'000};
        if (c.inboxExtension)
            v.companion.write("Inbox/" + QSCore::uuidText(v.action.id) + "." + c.inboxExtension, "{}");
        else
            v.companion.addRecommendation("quillstar:" + QSCore::uuidText(v.action.id), c.recommendation);
        v.start();
        int resends = 0;
        int opens = 0;
        TessarynStatusLine line(*v.handoffs, v.action, [&] { ++resends; }, [&] { ++opens; }, [&] { return c.installed; });
        line.show();
        const TessarynStatusLineModel model{c.status, c.installed};
        SCOPED_TRACE(model.text().toStdString());
        EXPECT_TRUE(line.isVisible());
        EXPECT_EQ(child<TextLabel>(&line, "statusText")->text(), title(c.status));
        auto* symbol = child<SymbolView>(&line, "statusSymbol");
        EXPECT_EQ(symbol->symbol(), model.symbol());
        EXPECT_EQ(symbol->tone(), c.status == TessarynHandoffStatus::unmatched ? Theme::Tone::accent : Theme::Tone::secondary);
        EXPECT_EQ(line.findChild<QPushButton*>("openTessarynButton") != nullptr,
                  c.button && std::string(c.button) == "openTessarynButton");
        if (!c.button)
            continue;
        QTest::mouseClick(child<QPushButton>(&line, c.button), Qt::LeftButton);
        EXPECT_EQ(resends + opens, 1);
        EXPECT_EQ(resends, c.status == TessarynHandoffStatus::unmatched ? 1 : 0);
    }
}

TEST(TessarynStatusLine, AnActionNeverHandedOverShowsNoLineAndALaterSendShowsWaiting)
{
    Views v;
    v.companion.addProduct(inkID, "Ink");
    v.start();
    // As under an action row: the row shows, the line only with a status.
    QWidget row;
    auto& line = *new TessarynStatusLine(*v.handoffs, v.action, {}, {}, [] { return false; }, &row);
    row.show();
    EXPECT_FALSE(line.isVisible());

    ASSERT_EQ(v.handoffs->send(v.action, v.product, {inkID, "Ink"}), std::nullopt);
    GrowthAction sent = v.action;
    sent.tessarynSentAt = QSCore::Date{800'000'000};
    line.setAction(sent);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(child<TextLabel>(&line, "statusText")->text(), title(TessarynHandoffStatus::waiting));
}

TEST(ImportSheet, ImportsOnlyTheTickedProductsNotYetAddedInTheirOrder)
{
    Views v;
    v.start();
    const Product added{v.product.id, "Ink", "", "", ""};
    const Product quill{QSCore::newUuid(), "Quill", "", "", ""};
    const Product nib{QSCore::newUuid(), "Nib", "", "", ""};
    const Product pad{QSCore::newUuid(), "Pad", "", "", ""};
    auto dialog = v.sheet(AppSheet::importing({added, quill, nib, pad}));
    auto* sheet = qobject_cast<ImportSheet*>(dialog.get());
    ASSERT_NE(sheet, nullptr);
    const auto box = [&](const Product& p) {
        return child<QCheckBox>(sheet, ("candidate-" + p.id.toString(QUuid::WithoutBraces)).toLatin1().constData());
    };
    EXPECT_FALSE(box(added)->isEnabled());
    EXPECT_FALSE(box(added)->isChecked());
    EXPECT_TRUE(box(quill)->isChecked() && box(nib)->isChecked() && box(pad)->isChecked());
    EXPECT_EQ(child<TextLabel>(sheet, "selectedCount")->text(), QString("3 selected"));
    EXPECT_FALSE(child<QPushButton>(sheet, "selectAll")->isEnabled());

    QTest::mouseClick(child<QPushButton>(sheet, "deselectAll"), Qt::LeftButton);
    EXPECT_EQ(child<TextLabel>(sheet, "selectedCount")->text(), QString("0 selected"));
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(sheet, "deselectAll")->isEnabled());
    // The third, then the first: they are handed back in the list's order.
    box(pad)->click();
    box(quill)->click();
    box(added)->click(); // disabled: stays unticked
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);

    QStringList names;
    for (const Product& p : v.products.products())
        names.append(p.name);
    EXPECT_EQ(names, (QStringList{"Ink", "Quill", "Pad"}));
    EXPECT_EQ(v.router.sheet(), std::nullopt);
    EXPECT_EQ(v.router.selectedProductID(), quill.id);
}

TEST(ImportSheet, TheRoutersReaderOpensItAndAnEmptyCompanionShowsOnlyTheEmptyView)
{
    Views v;
    v.start();
    v.router.setImportReader([] { return std::variant<QList<Product>, QString>(QList<Product>{}); });
    v.router.startImport();
    ASSERT_TRUE(v.router.sheet().has_value());
    std::unique_ptr<QDialog> dialog(v.table.sheet(v.env, *v.router.sheet(), nullptr));
    dialog->show();
    auto* sheet = qobject_cast<ImportSheet*>(dialog.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shown(sheet, "emptyContent"));
    EXPECT_EQ(sheet->findChild<QPushButton*>("selectAll"), nullptr);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
}

namespace {

// The AI tab over real settings, with keys in memory and the companion's
// connections in the database the test builds.
struct AIImport {
    CompanionFolder companion;
    AISettingsViewTest::Bench bench;
    AISettingsView view{bench.settings, bench.usage};

    AIImport()
    {
        view.setImportTargets(bench.defaults, bench.secrets);
        view.setImportSheet(&TessarynAIImportSheet::start);
        view.resize(640, 720);
        view.show();
    }

    TessarynAIImportSheet* press()
    {
        QTest::mouseClick(view.importButton(), Qt::LeftButton);
        return qobject_cast<TessarynAIImportSheet*>(view.importSheet());
    }
};

} // namespace

TEST(AISettingsImport, FillsOnlyWhatIsMissingAndReportsKeysNotFound)
{
    AIImport f;
    f.companion.exec(
        "INSERT INTO aiConnection VALUES ('anthropic.apiKey', 'anthropic', 'apiKey', 1, 'claude-from-tessaryn', '', 40, 3, 15);"
        "INSERT INTO aiConnection VALUES ('gemini.apiKey', 'gemini', 'apiKey', 1, 'gemini-pro', '', NULL, NULL, NULL);"
        "INSERT INTO aiConnection VALUES ('openAI.apiKey', 'openAI', 'apiKey', 1, 'gpt-5', '', 20, 1.25, 10);");
    ASSERT_FALSE(f.bench.secrets->write("com.tessaryn.api-key", "anthropic", "sk-ant-theirs"));
    ASSERT_FALSE(f.bench.secrets->write("com.tessaryn.api-key", "openAI", "sk-openai-theirs"));
    f.view.form()->setSelectedID("anthropic.apiKey");
    f.view.form()->setApiKey("sk-ant-mine");
    f.view.form()->setInputPrice("2");
    f.view.form()->setOutputPrice("9");
    ASSERT_TRUE(f.view.form()->save()) << f.view.statusText().toStdString();
    // Saved without a model: the import may bring one.
    f.bench.defaults.remove(AISettingsKeys::key(AISettingsKeys::Field::model, "anthropic.apiKey"));
    f.view.form()->setApiKey("typed-but-not-saved");

    TessarynAIImportSheet* sheet = f.press();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->model().items().size(), 3);
    EXPECT_TRUE(shown(sheet, "keyringPrompt"));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.view.importSheet(), nullptr);
    EXPECT_EQ(f.view.importStatusLabel()->text(), QString("Settings imported. Gemini API: no saved key found."));
    EXPECT_TRUE(f.view.importStatusLabel()->isVisible());
    // Missing values came in; the prices set here, the saved and the typed key stayed.
    EXPECT_EQ(f.view.form()->model(), QString("claude-from-tessaryn"));
    EXPECT_EQ(f.bench.settings.model(), QString("claude-from-tessaryn"));
    EXPECT_EQ(f.view.form()->inputPrice(), FormNumber::text(2.0));
    EXPECT_EQ(f.view.form()->outputPrice(), FormNumber::text(9.0));
    EXPECT_EQ(f.view.form()->budget(), FormNumber::text(40.0));
    EXPECT_EQ(f.view.form()->apiKey(), QString("typed-but-not-saved"));
    EXPECT_EQ(f.bench.savedKey("anthropic"), QString("sk-ant-mine"));
    EXPECT_EQ(f.bench.savedKey("openAI"), QString("sk-openai-theirs"));
}

TEST(AISettingsImport, AMissingDatabaseGoesToTheStatusLineAndAnEmptyTableOpensAnEmptySheet)
{
    AIImport f;
    QFile::remove(f.companion.database());
    EXPECT_EQ(f.press(), nullptr);
    EXPECT_EQ(f.view.statusText(), QString("Tessaryn AI settings could not be read: Database not found on this computer."));
    EXPECT_FALSE(f.view.importStatusLabel()->isVisible());

    f.companion.createDatabase();
    TessarynAIImportSheet* sheet = f.press();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shown(sheet, "nothingFound"));
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.view.importSheet(), nullptr);
}

// Pictures of the companion's sheets for people to look at, light and dark:
//   app_tests --child companion-screenshots <folder>
const TestSupport::ChildMode companionScreenshots("companion-screenshots", [](const QStringList& arguments) {
    const QString folder = arguments.value(0);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return 2;
    Appearance::start();
    bool ok = true;
    for (const Appearance::Mode mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        Appearance::apply(mode);
        const QString suffix = mode == Appearance::Mode::dark ? "-dark.png" : "-light.png";
        const auto save = [&](QWidget* widget, const QString& name) {
            widget->show();
            QApplication::processEvents();
            ok = widget->grab().save(QDir(folder).filePath(name + suffix)) && ok;
        };
        {
            Views v;
            v.companion.addProduct(QSCore::newUuid(), "Ink");
            v.companion.addProduct(QSCore::newUuid(), "Quill");
            v.start();
            auto picker = v.sheet(AppSheet::sendToTessaryn(v.action));
            save(picker.get(), "send-sheet-picker");
            v.action.tessarynSentAt = QSCore::Date{800'000'000};
            v.companion.write("Inbox/" + QSCore::uuidText(v.action.id) + ".unmatched", "{}");
            v.handoffs->refresh();
            TessarynStatusLine line(*v.handoffs, v.action, [] {}, [] {}, [] { return true; });
            line.resize(360, 24);
            save(&line, "status-line-unmatched");
            const Product other{QSCore::newUuid(), "Quill", "", "", ""};
            auto import = v.sheet(AppSheet::importing({v.product, other, {QSCore::newUuid(), "Nib", "", "", ""}}));
            save(import.get(), "import-sheet");
        }
        {
            Views v;
            const QUuid id = QSCore::newUuid();
            v.companion.addProduct(id, "Ink for Linux");
            v.product.tessarynID = id;
            v.products.save(v.product);
            v.start();
            auto matched = v.sheet(AppSheet::sendToTessaryn(v.action));
            save(matched.get(), "send-sheet-matched");
        }
        {
            Views v(false);
            v.start();
            auto teaser = v.sheet(AppSheet::sendToTessaryn(v.action));
            save(teaser.get(), "send-sheet-teaser");
        }
        {
            AIImport f;
            f.companion.exec(
                "INSERT INTO aiConnection VALUES ('anthropic.apiKey', 'anthropic', 'apiKey', 1, 'claude-sonnet', '', 40, 3, 15);"
                "INSERT INTO aiConnection VALUES ('openAI.plan', 'openAI', 'plan', 0, '', '', NULL, NULL, NULL);");
            TessarynAIImportSheet* sheet = f.press();
            save(sheet, "ai-import-sheet");
            QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
            save(&f.view, "ai-settings-imported");
        }
    }
    return ok ? 0 : 1;
});
