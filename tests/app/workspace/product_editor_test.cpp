/*
 * Drives the product editor dialog through its widgets and checks what a real product store in a
 * temporary folder ends up holding. EditorFixture builds the editor with a save callback that
 * counts saves and writes to the store, and stored() rereads the file through a second store.
 * Later tests give the editor a companion lookup that reads a product from a database prepared by
 * CompanionFolder. The editor runs that lookup off the calling thread, as the blocking lookup in
 * WhatTheUserTypesWhileTheCompanionIsReadIsKept requires, and emits filledIn when it is done,
 * which waitForFillIn waits for. These tests check that only empty fields are filled, that typing
 * done during the read wins, and that a missing or unreadable source changes nothing beyond a kept
 * suggestion.
 */
#include "workspace/product_editor.h"

#include "companion/tessaryn_import.h"
#include "core/uuid.h"
#include "data/product_store.h"
#include "kit/growing_text_edit.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "workspace/link_row.h"

#include "tests/app/companion/companion_fixture.h"
#include "tests/app/data/store_test_support.h"
#include "view_pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <future>

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// A product editor saving into a real product store in a temporary folder,
// the way the main window wires it.
struct EditorFixture {
    // The save callback captures this, so it writes to this fixture's store and counter. The
    // editor is declared last, so the store and the counter already exist when it is built.
    explicit EditorFixture(const Product& product, bool isNew, ProductEditor::CompanionLookup lookup = {})
        : editor(
              product, isNew,
              [this](const Product& finished) {
                  ++saves;
                  store.save(finished);
              },
              std::move(lookup))
    {
        editor.show();
    }

    Product stored() const
    {
        // value(0) yields a default Product when nothing was saved, so a failed save shows up as
        // mismatched fields rather than a crash.
        ProductStore reread(folder.path("products.json"));
        return reread.products().value(0);
    }

    DataFolder folder;
    ProductStore store{folder.path("products.json")};
    int saves = 0;
    ProductEditor editor;
};

Product freshProduct()
{
    Product product;
    product.id = QUuid::createUuid();
    return product;
}

void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

// The lookup the main window gives the editor, on the companion's database.
ProductEditor::CompanionLookup companionLookup(const QString& database)
{
    // Captures the database path by value, so the lookup stays usable after the caller's string is
    // gone, including when it runs on another thread.
    return [database](const QUuid& id) { return TessarynImport::readProduct(id, database); };
}

bool waitForFillIn(QSignalSpy& filled)
{
    // Processes events until the spy has seen filledIn, returning false if the wait times out
    // first.
    return QTest::qWaitFor([&] { return filled.count() > 0; });
}

// The goal the editor is expected to fill in, which differs from every text inserted into the
// companion database.
const QString adoptionGoal =
    "Increase adoption among the intended audience and identify which channels bring interested users.";

} // namespace

TEST(ProductEditor, AddsAProductWithNameTrimmedGoalAsTypedAndLinksCleaned)
{
    EditorFixture fixture(freshProduct(), true);
    ProductEditor& editor = fixture.editor;
    EXPECT_EQ(editor.windowTitle(), "New Product");
    EXPECT_EQ(editor.confirmButton()->text(), "Add Product");
    EXPECT_FALSE(editor.confirmButton()->isEnabled());
    EXPECT_EQ(editor.size(), QSize(560, 600));
    // A product with no companion text gets no context section at all.
    EXPECT_EQ(editor.contextSection(), nullptr);
    EXPECT_TRUE(editor.importedNotice()->isHidden());
    ViewPictures::take(editor, QStringLiteral("product-editor-new"));

    // Blanks alone keep confirming disabled. The name typed after them makes the field "
    // Tidepool  ", which is stored as "Tidepool".
    typeInto(editor.nameField(), QStringLiteral("   "));
    EXPECT_FALSE(editor.confirmButton()->isEnabled());
    typeInto(editor.nameField(), QStringLiteral("Tidepool  "));
    EXPECT_TRUE(editor.confirmButton()->isEnabled());
    typeInto(editor.goalField(), QStringLiteral(" 100 signups "));

    // Three links: one without a scheme, a store page with no label, one bad.
    const struct {
        const char* label;
        const char* url;
    } typed[] = {{"Blog", "blog.tidepool.example"}, {"", "https://apps.apple.com/app/id42"}, {"Files", "ftp://x.example"}};
    for (const auto& link : typed) {
        QTest::mouseClick(editor.addLinkButton(), Qt::LeftButton);
        LinkRow* row = editor.linkRows().last();
        typeInto(row->labelField(), QString::fromUtf8(link.label));
        typeInto(row->urlField(), QString::fromUtf8(link.url));
    }
    const QList<LinkRow*> rows = editor.linkRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]->labelField()->text(), "App Store"); // guessed at once
    EXPECT_TRUE(rows[0]->warning()->isHidden());
    EXPECT_FALSE(rows[2]->warning()->isHidden());
    EXPECT_EQ(rows[2]->warning()->toolTip(), "This doesn't look like a web address, so it won't be saved.");
    EXPECT_EQ(rows[2]->removeButton()->accessibleName(), "Remove Files");
    ViewPictures::take(editor, QStringLiteral("product-editor-links"));
    // Rows added while the sheet is open take their place in the Tab order:
    // after the description and before "Add Link", as they stand.
    QList<QWidget*> stops;
    // Walks the focus chain from the description to the Add Link button, keeping only widgets that
    // Tab can land on and skipping those that pass focus to a proxy.
    for (QWidget* widget = editor.descriptionField(); widget != editor.addLinkButton(); widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy())
            stops.append(widget);
    QList<QWidget*> expected{editor.descriptionField()};
    for (const LinkRow* row : rows)
        expected += {row->labelField(), row->urlField(), row->removeButton()};
    EXPECT_EQ(stops, expected);

    // On save the ftp link is dropped and the store page keeps its guessed label, while the goal
    // keeps its blanks and the name loses its own.
    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(fixture.saves, 1);
    const Product stored = fixture.stored();
    EXPECT_EQ(stored.name, "Tidepool");
    EXPECT_EQ(stored.goal, " 100 signups ");
    ASSERT_TRUE(stored.links);
    EXPECT_EQ(*stored.links, (QList<ProductLink>{
                                 {rows[0]->link().id, "Blog", "https://blog.tidepool.example"},
                                 {rows[1]->link().id, "App Store", "https://apps.apple.com/app/id42"},
                             }));
}

TEST(ProductEditor, EditingKeepsTypedLabelsAndRemovingEveryLinkLeavesNone)
{
    Product product = freshProduct();
    product.name = QStringLiteral("Tidepool");
    product.details = QStringLiteral("Tide tables for kayakers");
    product.weeklyTime = QStringLiteral("3 hours");
    product.links = QList<ProductLink>{{QUuid::createUuid(), QStringLiteral("Shop"), QStringLiteral("shop.example.com")},
                                       {QUuid::createUuid(), QString(), QStringLiteral("not a link")}};
    EditorFixture fixture(product, false);
    ProductEditor& editor = fixture.editor;
    EXPECT_EQ(editor.windowTitle(), "Edit Product");
    EXPECT_EQ(editor.confirmButton()->text(), "Save");
    ViewPictures::take(editor, QStringLiteral("product-editor-edit"));

    LinkRow* shop = editor.linkRows()[0];
    shop->urlField()->clear();
    typeInto(shop->urlField(), QStringLiteral("https://play.google.com/store/apps/details?id=t"));
    EXPECT_EQ(shop->labelField()->text(), "Shop"); // a typed label is never replaced

    // Removal happens once the button's click is over.
    for (LinkRow* row : editor.linkRows())
        QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    // Lets the event loop run the removals that the clicks queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.linkRows().isEmpty(); }));
    editor.descriptionField()->clear();
    editor.weeklyTimeField()->clear();

    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    const Product stored = fixture.stored();
    // With every row removed, links are absent in the file, as they are for the state object.
    EXPECT_EQ(stored.links, std::nullopt);
    EXPECT_EQ(stored.details, QString()); // emptied, not absent
    EXPECT_EQ(stored.weeklyTime, QString());
}

TEST(ProductEditor, ASuggestedGoalFillsAnEmptyGoalOnceWithItsNotice)
{
    Product product = freshProduct();
    product.name = QStringLiteral("Tidepool");
    product.suggestedGoal = QStringLiteral("50 paying users");
    product.tessarynContext = QStringLiteral("  ");
    EditorFixture fixture(product, false);
    ProductEditor& editor = fixture.editor;
    // The suggestion fills the empty goal as soon as the editor opens, with no lookup given.
    EXPECT_EQ(editor.goalField()->toPlainText(), "50 paying users");
    EXPECT_TRUE(editor.importedNotice()->isVisibleTo(&editor));
    ASSERT_NE(editor.contextSection(), nullptr); // any text, also blanks, shows the section
    EXPECT_FALSE(editor.contextToggle()->isChecked());
    ViewPictures::take(editor, QStringLiteral("product-editor-suggested"));

    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    const Product stored = fixture.stored();
    EXPECT_EQ(stored.goal, "50 paying users");
    EXPECT_EQ(stored.suggestedGoal, std::nullopt);

    // Reopened from the saved product, which has no suggestion left, the editor keeps the notice
    // hidden.
    ProductEditor again(stored, false, {});
    EXPECT_FALSE(again.importedNotice()->isVisibleTo(&again));
}

TEST(ProductEditor, CancelStoresNothing)
{
    EditorFixture fixture(freshProduct(), true);
    typeInto(fixture.editor.nameField(), QStringLiteral("Tidepool"));
    fixture.editor.reject();
    EXPECT_EQ(fixture.saves, 0);
    EXPECT_TRUE(fixture.store.products().isEmpty());
}

TEST(ProductEditor, FillsOnlyMissingDetailsFromTheCompanionAndSaysSo)
{
    CompanionFolder companion;
    const QUuid inkID = QSCore::newUuid();
    companion.addProduct(inkID, "Ink", 0, "'Notes for writers'");
    // The companion holds a website, a description, a goal row and an icon for this id. The
    // product being edited already has its own audience and weekly time.
    companion.exec("INSERT INTO surface VALUES (" + blobLiteral(inkID) + ", 'website', 'https://ink.example')");
    companion.exec("INSERT INTO productGoal VALUES (" + blobLiteral(inkID)
                   + ", 'Help writers', 'Novelists', '', '', '', 800000000.0, 1)");
    companion.writeIcon(inkID, pngPicture());

    Product product{inkID, "Ink", "", "Poets", ""};
    product.weeklyTime = "2 hours";
    EditorFixture fixture(product, false, companionLookup(companion.database()));
    ProductEditor& editor = fixture.editor;
    QSignalSpy filled(&editor, &ProductEditor::filledIn);
    ASSERT_TRUE(waitForFillIn(filled));
    QApplication::processEvents(); // a section added to a shown sheet shows on the next turn

    EXPECT_EQ(editor.websiteField()->text(), "https://ink.example");
    EXPECT_EQ(editor.descriptionField()->toPlainText(), "Notes for writers");
    EXPECT_EQ(editor.audienceField()->toPlainText(), "Poets"); // the user's own stays
    EXPECT_EQ(editor.goalField()->toPlainText(), adoptionGoal);
    EXPECT_EQ(editor.weeklyTimeField()->text(), "2 hours");
    EXPECT_TRUE(editor.importedNotice()->isVisibleTo(&editor));
    // The notice names the companion and asks for the goal to be reviewed.
    EXPECT_EQ(editor.importedNotice()->text(),
              "Missing details were filled from Tessaryn. The growth goal is a suggestion; review it before saving.");
    ASSERT_NE(editor.contextSection(), nullptr);
    EXPECT_TRUE(editor.contextSection()->isVisibleTo(&editor));
    EXPECT_FALSE(editor.contextToggle()->isChecked());
    ViewPictures::take(editor, QStringLiteral("product-editor-filled"));

    QTest::mouseClick(editor.confirmButton(), Qt::LeftButton);
    const Product stored = fixture.stored();
    EXPECT_EQ(stored.website, "https://ink.example");
    EXPECT_EQ(stored.audience, "Poets");
    EXPECT_EQ(stored.goal, adoptionGoal);
    EXPECT_EQ(stored.suggestedGoal, std::nullopt);
    // The icon and a context quoting the companion's audience are stored, although the audience
    // field kept the user's text.
    EXPECT_TRUE(stored.iconPNG);
    ASSERT_TRUE(stored.tessarynContext);
    EXPECT_TRUE(stored.tessarynContext->contains("Audience: Novelists"));
}

TEST(ProductEditor, WhatTheUserTypesWhileTheCompanionIsReadIsKept)
{
    CompanionFolder companion;
    const QUuid inkID = QSCore::newUuid();
    companion.addProduct(inkID, "Ink", 0, "'Notes for writers'");
    companion.exec("INSERT INTO surface VALUES (" + blobLiteral(inkID) + ", 'website', 'https://ink.example')");

    // The lookup blocks on this promise until the typing below is done, so the read is still
    // pending while the user types.
    std::promise<void> typed;
    // share() makes the captured future copyable, and with it the lambda.
    const auto lookup = [read = companionLookup(companion.database()),
                         done = typed.get_future().share()](const QUuid& id) {
        done.wait();
        return read(id);
    };
    EditorFixture fixture(Product{inkID, "Ink", "", "", ""}, false, lookup);
    ProductEditor& editor = fixture.editor;
    QSignalSpy filled(&editor, &ProductEditor::filledIn);
    typeInto(editor.websiteField(), QStringLiteral("ink.app"));
    typeInto(editor.goalField(), QStringLiteral("20 readers"));
    typed.set_value();
    ASSERT_TRUE(waitForFillIn(filled));

    EXPECT_EQ(editor.websiteField()->text(), "ink.app");
    EXPECT_EQ(editor.goalField()->toPlainText(), "20 readers");
    EXPECT_EQ(editor.descriptionField()->toPlainText(), "Notes for writers");
    // The empty description is filled, yet the notice stays hidden.
    EXPECT_FALSE(editor.importedNotice()->isVisibleTo(&editor));
}

TEST(ProductEditor, WithoutAMatchingReadableCompanionProductOnlyAKeptSuggestionFills)
{
    const QUuid inkID = QSCore::newUuid();
    struct Case {
        const char* name;
        std::function<void(const CompanionFolder&)> prepare;
        Product product;
        QString goal;
    };
    Product suggested{inkID, "Ink", "", "", ""};
    suggested.suggestedGoal = "Kept suggestion";
    // In each case the editor has nothing to take. The database lacks this id, or a product named
    // Ink exists only under another id, or the file is missing or is not a database.
    const Case cases[] = {
        {"another product", [](const CompanionFolder& c) { c.addProduct(QSCore::newUuid(), "Other", 0, "'Other notes'"); },
         Product{inkID, "Ink", "", "", ""}, ""},
        {"a new product", [](const CompanionFolder& c) { c.addProduct(QSCore::newUuid(), "Ink", 0, "'Notes'"); },
         Product{QSCore::newUuid(), "", "", "", ""}, ""},
        {"no database", [](const CompanionFolder& c) { QFile::remove(c.database()); }, Product{inkID, "Ink", "", "", ""}, ""},
        {"a broken database", [](const CompanionFolder& c) { c.write("tessaryn.sqlite", "not a database at all"); },
         Product{inkID, "Ink", "", "", ""}, ""},
        {"a kept suggestion, no database", [](const CompanionFolder& c) { QFile::remove(c.database()); }, suggested,
         "Kept suggestion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionFolder companion;
        c.prepare(companion);
        // Only the new-product case opens the editor as new.
        EditorFixture fixture(c.product, QString(c.name) == "a new product", companionLookup(companion.database()));
        ProductEditor& editor = fixture.editor;
        QSignalSpy filled(&editor, &ProductEditor::filledIn);
        // filledIn is awaited in every case, so an empty or failed read must still signal.
        ASSERT_TRUE(waitForFillIn(filled));

        Product expected = c.product;
        expected.goal = c.goal;
        // The state's product equals the input apart from the expected goal, so nothing from the
        // companion was taken.
        EXPECT_EQ(editor.state().product, expected);
        EXPECT_EQ(editor.websiteField()->text(), "");
        EXPECT_EQ(editor.descriptionField()->toPlainText(), "");
        EXPECT_EQ(editor.goalField()->toPlainText(), c.goal);
        EXPECT_EQ(editor.importedNotice()->isVisibleTo(&editor), !c.goal.isEmpty());
        EXPECT_EQ(editor.contextSection(), nullptr);
    }
}
