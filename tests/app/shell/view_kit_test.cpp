/*
 * Tests the kit's widgets and theme, mostly by measuring what they draw. Several tests check
 * values alone: the product badge's look (icon limits, sizes, letter, palette slot),
 * locale-grouped counts, and the sheet's delete and confirm flows. Colour tests check the theme's
 * text and symbol colours against WCAG contrast minimums in both appearances. The button test then
 * builds each kind of kit button in a small window and puts it into each interaction state with
 * simulated pointer and keyboard input. It grabs the pixels once with the text and once without,
 * and measures the text against the fill behind it. The remaining tests check ScrollPane's hold on
 * its position, the menu button's chevron spacing, the prominent button's fill, and the symbol
 * table.
 */
#include "kit/activity_indicator.h"
#include "kit/chip.h"
#include "kit/disclosure_button.h"
#include "kit/growing_text_edit.h"
#include "kit/menu_button.h"
#include "shell_fixture.h"
#include "kit/next_step.h"
#include "kit/plain_button.h"
#include "kit/product_badge.h"
#include "kit/prominent_button.h"
#include "kit/scroll_pane.h"
#include "kit/section_header.h"
#include "kit/segmented_picker.h"
#include "kit/sheet_scaffold.h"
#include "kit/stat_tile.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"
#include "kit/toggle_button.h"
#include "shell/appearance.h"
#include "shell/delete_confirmation.h"
#include "shell/product_card.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using namespace ShellTest;

// Encodes a solid colour image as PNG, so the badge tests get real picture bytes of a chosen size.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fixes the id because the badge's colour slot is taken from the id's first byte.
Product productWithID(const char* id, const char* name)
{
    Product product = Samples::product(QString::fromUtf8(name));
    // Every id written in these tests is well-formed, so the parsed value is present.
    product.id = *QSCore::parseUuid(QString::fromLatin1(id));
    return product;
}

TEST(ProductBadge, ShowsTheIconOnlyWhenItIsAPictureWithinTheLimits)
{
    Product product = productWithID("2A000000-0000-4000-8000-000000000000", "Lumen");
    const struct {
        const char* name;
        std::optional<QByteArray> icon;
        bool showsIcon;
    } cases[] = {
        {"no icon", std::nullopt, false},
        {"not a picture", QByteArray("not a png"), false},
        {"over 5,000,000 bytes", pngBytes({8, 8}) + QByteArray(5'000'001, '\0'), false},
        {"a picture", pngBytes({512, 300}), true},
    };
    for (const auto& c : cases) {
        product.iconPNG = c.icon;
        const ProductBadge::Look look = ProductBadge::look(product, 18);
        EXPECT_EQ(look.showsIcon(), c.showsIcon) << c.name;
        if (look.showsIcon()) {
            // The 512×300 picture must come back scaled so its longer side is at most 256 pixels.
            EXPECT_LE(qMax(look.icon.width(), look.icon.height()), 256) << c.name;
        }
    }
}

TEST(ProductBadge, MeasuresAtSize18)
{
    Product product = productWithID("2A000000-0000-4000-8000-000000000000", "lumen");
    ProductBadge::Look tile = ProductBadge::look(product, 18);
    // At size 18 these are 0.28×18 = 5.04 and 0.52×18 = 9.36; with an icon the radius drops to
    // 0.22×18 = 3.96.
    EXPECT_DOUBLE_EQ(tile.cornerRadius, 5.04);
    EXPECT_DOUBLE_EQ(tile.letterSize, 9.36);
    // The lowercase name still gives an uppercase letter.
    EXPECT_EQ(tile.letter, QStringLiteral("L"));
    product.iconPNG = pngBytes({64, 64});
    EXPECT_DOUBLE_EQ(ProductBadge::look(product, 18).cornerRadius, 3.96);
}

TEST(ProductBadge, TakesItsLetterFromTheName)
{
    const struct {
        const char* name;
        const char* letter;
    } cases[] = {{"", ""}, {"lumen", "L"}, {"Écrire", "É"}, {"e\xCC\x81tude", "E\xCC\x81"}, {"🦊 Fox", "🦊"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProductBadge::look(productWithID("00000000-0000-4000-8000-000000000000", c.name), 18).letter,
                  QString::fromUtf8(c.letter))
            << c.name;
}

// The slot is the first byte modulo 8. For example, 0x00, 0x08 and 0x10 give 0; 0x07, 0x0F, 0x17
// and 0xFF give 7; 0x03 gives 3. The bytes after the first (the FFFFFF of the first case) play no
// part.
TEST(ProductBadge, ColourFollowsTheFirstByteOfTheId)
{
    const struct {
        const char* id;
        int index;
    } cases[] = {
        {"00FFFFFF-0000-4000-8000-000000000000", 0}, {"08000000-0000-4000-8000-000000000000", 0},
        {"10000000-0000-4000-8000-000000000000", 0}, {"07000000-0000-4000-8000-000000000000", 7},
        {"0F000000-0000-4000-8000-000000000000", 7}, {"17000000-0000-4000-8000-000000000000", 7},
        {"FF000000-0000-4000-8000-000000000000", 7}, {"03ABCDEF-0000-4000-8000-000000000000", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductBadge::look(productWithID(c.id, "A"), 18).paletteIndex, c.index) << c.id;
    // Eight colours, matching slots 0 to 7; only the hues of the ends are pinned.
    const QList<QColor> palette = Theme::badgePalette(QApplication::palette());
    ASSERT_EQ(palette.size(), 8);
    EXPECT_EQ(palette.first().hue(), QColor(0x00, 0x7A, 0xFF).hue()); // blue
    EXPECT_EQ(palette.last().hue(), QColor(0x28, 0xCD, 0x41).hue());  // green
}

TEST(SectionHeader, ShowsItsCountWithTheLocalesGrouping)
{
    // The default locale is saved and put back at the end; only EXPECTs follow, so the restore
    // always runs and later tests keep their locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // With no count there is no text at all, while a count of 0 still shows "0".
    EXPECT_EQ(SectionHeader(QStringLiteral("Products")).countText(), std::nullopt);
    EXPECT_EQ(SectionHeader(QStringLiteral("Products"), 0).countText(), QStringLiteral("0"));
    EXPECT_EQ(SectionHeader(QStringLiteral("Products"), 1234).countText(), QStringLiteral("1,234"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SectionHeader(QStringLiteral("Produkte"), 1234).countText(), QStringLiteral("1.234"));
    QLocale::setDefault(previous);
}

TEST(Chip, TheDotOnlyWidensIt)
{
    const Chip plain(QStringLiteral("Overdue"));
    const Chip dotted(QStringLiteral("Overdue"), Theme::red);
    EXPECT_FALSE(plain.dot());
    EXPECT_EQ(plain.sizeHint().height(), dotted.sizeHint().height());
    // The dot keeps the height and adds exactly 11 pixels of width.
    EXPECT_EQ(dotted.sizeHint().width() - plain.sizeHint().width(), 6 + 5);
}

TEST(StatTile, IsReadAsTitleColonValue)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The accessible name keeps the plain number (12345), while the shown value is grouped by the
    // locale (12,345).
    EXPECT_EQ(StatTile(QStringLiteral("Due now"), 3, QStringLiteral("calendar")).accessibleName(), QStringLiteral("Due now: 3"));
    const StatTile large(QStringLiteral("Open actions"), 12345, QStringLiteral("checklist"));
    EXPECT_EQ(large.accessibleName(), QStringLiteral("Open actions: 12345"));
    EXPECT_EQ(large.valueText(), QStringLiteral("12,345"));
    QLocale::setDefault(previous);
}

TEST(NextStep, RunningShowsProgressAndDisablesTheButton)
{
    int calls = 0;
    // The third argument starts the step running, which the next lines show as a visible indicator
    // and a disabled button.
    NextStep step(QStringLiteral("Create a plan for Lumen"), QStringLiteral("Open Lumen"), true, [&] { ++calls; });
    present(step, {600, 80});
    auto* progress = step.findChild<ActivityIndicator*>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(step.button()->isEnabled());
    // A click on the disabled button must not reach the action.
    QTest::mouseClick(step.button(), Qt::LeftButton);
    EXPECT_EQ(calls, 0);

    step.setRunning(false);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(step.button()->text(), QStringLiteral("Open Lumen"));
    QTest::mouseClick(step.button(), Qt::LeftButton);
    EXPECT_EQ(calls, 1);

    // A name with "&" shows it as written and makes no shortcut of the next letter.
    const NextStep named(QStringLiteral("Create a plan for Tom & Jerry"), QStringLiteral("Open Tom & Jerry"), false, {});
    // QAbstractButton reads "&&" as a literal ampersand, so the doubled form is what shows "&"
    // without making a mnemonic.
    EXPECT_EQ(named.button()->text(), QStringLiteral("Open Tom && Jerry"));
    EXPECT_TRUE(named.button()->shortcut().isEmpty());
}

// Counts how often each sheet callback ran.
struct ScaffoldCalls {
    int confirm = 0;
    int remove = 0;
};

TEST(SheetScaffold, DeleteAsksFirstAndOnlyConfirmingDeletes)
{
    ScaffoldCalls calls;
    SheetScaffold sheet(QStringLiteral("Edit Action"), 480, 360, QStringLiteral("Save"));
    sheet.setOnConfirm([&] { ++calls.confirm; });
    present(sheet, {480, 360});
    // Until a delete function is set, the Delete… button stays hidden.
    EXPECT_FALSE(sheet.deleteButton()->isVisible()) << "no delete function, no Delete…";

    sheet.setOnDelete([&] { ++calls.remove; });
    EXPECT_TRUE(sheet.deleteButton()->isVisible());
    EXPECT_EQ(sheet.deleteButton()->text(), QStringLiteral("Delete…"));

    // Cancelling the confirmation deletes nothing and leaves the sheet open.
    QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
    // deleteConfirmation gives the open box, and null once it has closed (as checked below).
    QMessageBox* confirmation = sheet.deleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Delete?"));
    EXPECT_EQ(confirmation->informativeText(), QStringLiteral("This cannot be undone."));
    // Escape answers the box as Cancel.
    QTest::keyClick(confirmation, Qt::Key_Escape);
    // settle lets the box finish closing before the checks.
    settle();
    EXPECT_EQ(calls.remove, 0);
    EXPECT_FALSE(sheet.deleteConfirmation());
    EXPECT_TRUE(sheet.isVisible());

    // The second argument replaces the default "Delete?" question.
    sheet.setOnDelete([&] { ++calls.remove; }, QStringLiteral("Delete this action?"));
    QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
    confirmation = sheet.deleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Delete this action?"));
    QAbstractButton* remove = nullptr;
    // The box's Delete button is found by its text.
    for (QAbstractButton* button : confirmation->buttons()) {
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    }
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    EXPECT_EQ(calls.remove, 1);
    // Deleting calls only the delete function, never confirm.
    EXPECT_EQ(calls.confirm, 0);
    EXPECT_TRUE(sheet.isVisible()) << "the scaffold never closes itself after deleting";
}

TEST(SheetScaffold, ReturnConfirmsOnlyWhileEnabledAndEscapeDismisses)
{
    ScaffoldCalls calls;
    SheetScaffold sheet(QStringLiteral("Add Product"), 480, 360, QStringLiteral("Add"));
    sheet.setOnConfirm([&] { ++calls.confirm; });
    QSignalSpy dismissed(&sheet, &QDialog::rejected);
    present(sheet, {480, 360});

    // While confirm is disabled, Return does nothing.
    sheet.setConfirmDisabled(true);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(calls.confirm, 0);

    sheet.setConfirmDisabled(false);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(calls.confirm, 1);
    EXPECT_TRUE(sheet.isVisible()) << "confirming leaves closing to the caller";

    // Escape dismisses even while confirm is disabled: it emits rejected and hides the sheet.
    sheet.setConfirmDisabled(true);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(Theme, AccentFollowsTheAppearance)
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    // Rounds each channel to whole percent, so a colour compares as, for example, (78, 28, 8) in
    // light.
    const auto rgb = [](const QColor& c) { return std::tuple(qRound(c.redF() * 100), qRound(c.greenF() * 100), qRound(c.blueF() * 100)); };
    EXPECT_EQ(rgb(Theme::accent(light)), std::tuple(78, 28, 8));
    EXPECT_EQ(rgb(Theme::accent(dark)), std::tuple(86, 34, 13));
    // buttonAccent takes no palette and matches the light accent in every appearance.
    EXPECT_EQ(rgb(Theme::buttonAccent()), std::tuple(78, 28, 8));
}

// Every colour the kit draws text in, on every background it draws that text
// on, in both appearances: at least 4.5:1 (WCAG AA for text). The accent,
// which the kit uses for symbols and outlines, needs 3:1 as a non-text colour.
// Buttons, whose fills change with their state, are measured as drawn below.
TEST(Theme, TextColoursAreReadableOnTheirBackgroundsInBothAppearances)
{
    using Background = QColor (*)(const QPalette&);
    // One foreground and background pair, and the lowest contrast ratio it may have.
    struct Case {
        const char* what;
        QColor (*foreground)(const QPalette&);
        Background background;
        double minimum;
    };
    const auto window = [](const QPalette& p) { return p.color(QPalette::Window); };
    const auto card = [](const QPalette& p) { return Theme::controlBackground(p); };
    const auto sidebar = [](const QPalette& p) { return Theme::sidebarBackground(p); };
    // Capsules and selected rows are measured on their tone over the surface they sit on, not on
    // the bare tone.
    const auto capsuleOnSidebar = [](const QPalette& p) { return over(Theme::tone(p, Theme::Tone::quaternary), Theme::sidebarBackground(p)); };
    const auto capsuleOnCard = [](const QPalette& p) { return over(Theme::tone(p, Theme::Tone::quaternary), Theme::controlBackground(p)); };
    const auto selectedRow = [](const QPalette& p) { return over(Theme::selectedRowFill(p), Theme::sidebarBackground(p)); };
    const auto primary = [](const QPalette& p) { return Theme::tone(p, Theme::Tone::primary); };
    const auto secondary = [](const QPalette& p) { return Theme::tone(p, Theme::Tone::secondary); };
    const auto tertiary = [](const QPalette& p) { return Theme::tone(p, Theme::Tone::tertiary); };
    const auto redOnButton = [](const QPalette& p) { return Theme::redOnButton(p); };
    // The style fills a button lighter than the palette's button colour in dark.
    const auto buttonFill = [](const QPalette&) {
        QPushButton button;
        button.resize(80, 28);
        const QImage picture = button.grab().toImage();
        // The palette argument is unused: the colour is the centre pixel of a freshly drawn
        // default button, in whichever appearance is applied.
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    const auto placeholder = [](const QPalette& p) { return p.color(QPalette::PlaceholderText); };
    const auto red = [](const QPalette& p) { return Theme::red(p); };
    const auto orange = [](const QPalette& p) { return Theme::orange(p); };
    const auto green = [](const QPalette& p) { return Theme::green(p); };
    const auto highlight = [](const QPalette& p) { return p.color(QPalette::Highlight); };
    const auto highlightedText = [](const QPalette& p) { return p.color(QPalette::HighlightedText); };
    const auto chosenRowOnCard = [](const QPalette& p) { return over(Theme::selectedRowFill(p), Theme::controlBackground(p)); };
    const auto onFill = [](const QPalette& p) { return Theme::onFill(p); };
    const auto onFillInk = [](const QPalette& p) { return Theme::onFillInk(p); };
    const auto accent = [](const QPalette& p) { return Theme::accent(p); };
    const auto link = [](const QPalette& p) { return Theme::link(p); };
    const auto onAccent = [](const QPalette& p) { return Theme::tone(p, Theme::Tone::onAccent); };
    const auto buttonAccent = [](const QPalette&) { return Theme::buttonAccent(); };
    // Text needs 4.5:1; a control that is on and the accent symbols need 3:1 as non-text colours.
    const Case cases[] = {
        {"primary on the window", primary, window, 4.5},
        {"primary on a card", primary, card, 4.5},
        {"primary on the sidebar", primary, sidebar, 4.5},
        {"primary on the selected sidebar row", primary, selectedRow, 4.5},
        {"secondary on the window", secondary, window, 4.5},
        {"secondary on a card", secondary, card, 4.5},
        {"secondary on the sidebar (headings, add row)", secondary, sidebar, 4.5},
        {"secondary on a capsule in the sidebar (counts)", secondary, capsuleOnSidebar, 4.5},
        {"secondary on a capsule on a card (chips)", secondary, capsuleOnCard, 4.5},
        {"secondary on the selected sidebar row", secondary, selectedRow, 4.5},
        {"tertiary on the window (hints, empty values)", tertiary, window, 4.5},
        {"tertiary on a card", tertiary, card, 4.5},
        {"tertiary on the sidebar", tertiary, sidebar, 4.5},
        {"placeholders in a field", placeholder, card, 4.5},
        {"placeholder-coloured text on the window", placeholder, window, 4.5},
        {"errors on the window", red, window, 4.5},
        {"errors on a card", red, card, 4.5},
        {"destructive buttons (Delete…) on the button as the style fills it", redOnButton, buttonFill, 4.5},
        {"warnings on the window", orange, window, 4.5},
        {"warnings on a card", orange, card, 4.5},
        {"passed checks on the window", green, window, 4.5},
        {"passed checks on a card", green, card, 4.5},
        {"selected text and list rows on the highlight", highlightedText, highlight, 4.5},
        {"primary on a chosen list row", primary, chosenRowOnCard, 4.5},
        {"secondary on a chosen list row", secondary, chosenRowOnCard, 4.5},
        {"text on a control that is on (a chosen day)", onFillInk, onFill, 4.5},
        {"a control that is on, against a card", onFill, card, 3.0},
        {"a control that is on, against the window", onFill, window, 3.0},
        {"text on a prominent button", onAccent, buttonAccent, 4.5},
        {"links on the window", link, window, 4.5},
        {"links on a card", link, card, 4.5},
        {"accent symbols on the window", accent, window, 3.0},
        {"accent symbols on a card", accent, card, 3.0},
        {"accent symbols on the sidebar", accent, sidebar, 3.0},
    };
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        // The palette is read inside the scope, so every case is measured in this iteration's
        // appearance.
        const AppearanceScope appearance(mode);
        const QPalette palette = QApplication::palette();
        for (const Case& c : cases) {
            EXPECT_GE(contrast(c.foreground(palette), c.background(palette)), c.minimum)
                << c.what << (mode == Appearance::Mode::dark ? " (dark)" : " (light)");
        }
    }
}

// A button as a screen shows it, in the window it stands in.
struct ShownButton {
    // Owns the window; the button inside it belongs to the window's widget tree.
    std::unique_ptr<QWidget> window;
    QAbstractButton* button = nullptr;
    // Shows or hides the button's text, leaving everything else as drawn.
    std::function<void(bool)> showText;
};

// The states a button is drawn in, each reached the way the user reaches it.
enum class ButtonState { atRest, underThePointer, pressed, focused, focusedUnderThePointer, byDefault };
// Listed in ButtonState's order, so int(state) indexes the name.
constexpr const char* buttonStateNames[] = {"at rest", "under the pointer", "pressed", "focused", "focused, under the pointer",
                                            "the default"};

ShownButton shownIn(std::unique_ptr<QWidget> window, QAbstractButton* button)
{
    ShownButton shown{std::move(window), button, {}};
    // Captures the text as it is now, so showText(true) puts back exactly what was hidden.
    shown.showText = [button, text = button->text()](bool visible) { button->setText(visible ? text : QString()); };
    return shown;
}

// A plain window with a field before the button, so that the keyboard has
// somewhere else to be and Tab has somewhere to come from.
template <typename Button>
ShownButton onAWindow(Button* button, std::function<void(Button*)> prepare = {})
{
    // The layout reparents the button into the window that the returned ShownButton owns.
    auto window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    row->addWidget(new QLineEdit);
    row->addWidget(button);
    if (prepare)
        prepare(button);
    return shownIn(std::move(window), button);
}

// Returns the first child, at any depth, whose text matches exactly; null when none does.
QAbstractButton* buttonTitled(const QWidget& window, const QString& title)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text() == title)
            return button;
    return nullptr;
}

// The sheet's buttons, with "Delete…" shown and a field above them.
ShownButton inASheet(const std::function<QAbstractButton*(SheetScaffold&)>& pick)
{
    auto sheet = std::make_unique<SheetScaffold>(QStringLiteral("Edit Action"), 480, 240, QStringLiteral("Save"));
    sheet->content()->addWidget(new QLineEdit);
    // A no-op delete function is enough to make Delete… visible, so every one of the sheet's
    // buttons can be picked.
    sheet->setOnDelete([] {});
    QAbstractButton* button = pick(*sheet);
    return shownIn(std::move(sheet), button);
}

// The sheet's own delete confirmation, open over its sheet.
ShownButton inTheSheetsConfirmation(const char* title)
{
    auto sheet = std::make_unique<SheetScaffold>(QStringLiteral("Edit Action"), 480, 240, QStringLiteral("Save"));
    sheet->setOnDelete([] {});
    // The sheet is shown before Delete… is clicked, so the confirmation opens over a visible
    // sheet.
    present(*sheet, sheet->size());
    sheet->deleteButton()->click();
    QMessageBox* confirmation = sheet->deleteConfirmation();
    // Beside the sheet rather than over it: the test platform's pointer
    // goes to the first window that holds it, not the topmost.
    confirmation->move(sheet->frameGeometry().topRight() + QPoint(20, 0));
    settle();
    // Null when no button has the title; the caller's ASSERT then names the case.
    QAbstractButton* button = buttonTitled(*confirmation, QString::fromUtf8(title));
    return shownIn(std::move(sheet), button);
}

ShownButton inTheDeleteConfirmation(const char* title)
{
    // The confirmation is itself the window, holding its buttons directly.
    auto confirmation = std::make_unique<DeleteConfirmation>(Samples::product(QStringLiteral("Lumen")), [] {});
    QAbstractButton* button = buttonTitled(*confirmation, QString::fromUtf8(title));
    return shownIn(std::move(confirmation), button);
}

// A row of the sidebar, as "Send Feedback" stands there.
ShownButton aSidebarRow(Theme::Tone tone)
{
    const QString text = QStringLiteral("Send Feedback");
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    // The window fills with the sidebar background, so the row's hover fill is drawn and measured
    // over it.
    ThemeColours::set(window.get(), {QPalette::Window}, Theme::sidebarBackground);
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(new QLineEdit);
    auto* row = new PlainButton;
    row->setHoverBackground(true);
    row->content()->setContentsMargins(18, 8, 18, 8);
    auto* label = new TextLabel(text, Theme::TextStyle::body, tone);
    row->content()->addWidget(label, 1);
    column->addWidget(row);
    ShownButton shown{std::move(window), row, {}};
    // The row has no text of its own, so hiding the text empties the label inside it.
    shown.showText = [label, text](bool visible) { label->setText(visible ? text : QString()); };
    return shown;
}

// A product's card on the overview, shown by its faintest text.
ShownButton aProductCard()
{
    Product product = Samples::product(QStringLiteral("Lumen"));
    product.website = QStringLiteral("https://lumen.example");
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(new QLineEdit);
    auto* card = new ProductCard(product, {3, 1, 2, 0}, std::nullopt);
    column->addWidget(card);
    TextLabel* faint = nullptr;
    // Picks the first secondary-toned label. When there is none, showText changes nothing,
    // textContrast finds no changed pixel, and the caller reports that no text was drawn.
    for (TextLabel* label : card->findChildren<TextLabel*>())
        if (!faint && label->tone() == Theme::Tone::secondary)
            faint = label;
    ShownButton shown{std::move(window), card, {}};
    shown.showText = [faint, text = faint ? faint->text() : QString()](bool visible) {
        if (faint)
            faint->setText(visible ? text : QString());
    };
    return shown;
}

// The first segment of a picker, chosen or beside the chosen one.
ShownButton aSegment(bool chosen)
{
    auto* picker = new SegmentedPicker;
    QAbstractButton* first = picker->addSegment(QStringLiteral("Plan"), 0);
    QAbstractButton* second = picker->addSegment(QStringLiteral("Channels"), 1);
    (chosen ? first : second)->setChecked(true);
    auto window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    row->addWidget(new QLineEdit);
    row->addWidget(picker);
    return shownIn(std::move(window), first);
}

// The button's area of its window, as drawn.
QImage drawnArea(QAbstractButton& button)
{
    QWidget* window = button.window();
    // Grabs from the window rather than the button, so whatever shows through the button's own
    // drawing is the window's real background.
    const QRect area(button.mapTo(window, QPoint(0, 0)), button.size());
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Moves the pointer to `at` in the widget, as the desktop's pointer moves:
// the window under it is told the pointer came in.
void movePointer(QWidget& widget, QPoint at)
{
    // settle lets the enter event and the hover repaint happen before anything is grabbed.
    QTest::mouseMove(&widget, at);
    settle();
}

// The button as drawn, with its text and without it.
struct Drawn {
    QImage withText;
    QImage fill;
};

Drawn draw(ShownButton& shown)
{
    // The first grab has the text and the second does not; the text is put back afterwards, so the
    // button leaves as it came.
    Drawn drawn{drawnArea(*shown.button), {}};
    shown.showText(false);
    drawn.fill = drawnArea(*shown.button);
    shown.showText(true);
    return drawn;
}

// Puts the shown button in `state` as the user would (the pointer moved onto
// it, a mouse button held down on it, Tab pressed until it has the keyboard)
// and draws it there. Nothing when the state is not one the button has.
std::optional<Drawn> drawIn(ShownButton& shown, ButtonState state, const std::string& where)
{
    QAbstractButton* button = shown.button;
    const QPoint middle = button->rect().center();
    std::optional<Drawn> drawn;
    switch (state) {
    case ButtonState::atRest:
        break;
    case ButtonState::underThePointer:
        movePointer(*button, middle);
        EXPECT_TRUE(button->underMouse()) << where;
        break;
    case ButtonState::pressed: {
        // Drawn while the button is held: a button that opens a menu holds
        // it open until then.
        QMetaObject::invokeMethod(
            button,
            [&] {
                EXPECT_TRUE(button->isDown()) << where;
                drawn = draw(shown);
                if (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
            },
            Qt::QueuedConnection);
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        settle();
        // Let go away from the button, so that nothing is clicked.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        // If the queued call never ran, drawn stays empty and the caller skips this state.
        return drawn;
    }
    case ButtonState::focused:
    case ButtonState::focusedUnderThePointer:
        // Tab moves from whatever has the keyboard (at first the field placed before the button)
        // until the button has it, giving up after 30 presses.
        for (int presses = 0; presses < 30 && !button->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : button->window(), Qt::Key_Tab);
        settle();
        EXPECT_TRUE(button->hasFocus()) << where;
        if (state == ButtonState::focusedUnderThePointer) {
            movePointer(*button, middle);
            EXPECT_TRUE(button->underMouse()) << where;
        }
        break;
    case ButtonState::byDefault: {
        auto* push = qobject_cast<QPushButton*>(button);
        // Only push buttons can be the default; other kinds return nothing and the state is
        // skipped for them.
        if (!push)
            return std::nullopt;
        push->setDefault(true);
        settle();
        break;
    }
    }
    return draw(shown);
}

// The contrast of a button's text as drawn: the text's colour (the pixel
// the text changes most) against the fill behind it where that is weakest.
// The fill of each line of pixels is the colour most of that line has with
// the text gone: the style's gradients run from top to bottom, and a mark
// that moves when the text goes (a toggle's check) covers only a little.
std::optional<double> textContrast(const Drawn& drawn)
{
    const QImage& withText = drawn.withText;
    const QImage& fill = drawn.fill;
    // Images of different sizes cannot be compared pixel by pixel, so nothing is measured and the
    // caller reports that no text was drawn.
    if (withText.size() != fill.size())
        return std::nullopt;
    QList<int> rows;
    QColor ink;
    double strongest = 0;
    for (int y = 0; y < fill.height(); ++y) {
        // Each line's background is the colour that most of that line has with the text gone.
        const QColor background = mostCommonColour(fill.copy(0, y, fill.width(), 1));
        bool changed = false;
        for (int x = 0; x < fill.width(); ++x) {
            if (withText.pixel(x, y) == fill.pixel(x, y))
                continue;
            changed = true;
            // The ink is the changed pixel with the highest contrast against its own line's
            // background.
            if (const double c = contrast(QColor(withText.pixel(x, y)), background); c > strongest) {
                strongest = c;
                ink = QColor(withText.pixel(x, y));
            }
        }
        if (changed)
            rows.append(y);
    }
    if (rows.isEmpty())
        return std::nullopt;
    // Second pass: the single ink colour is compared with every changed line's background, keeping
    // the lowest. For example, on a fill that darkens towards the bottom, dark text scores worst
    // on its lowest line.
    double weakest = strongest;
    for (const int y : rows)
        weakest = std::min(weakest, contrast(ink, mostCommonColour(fill.copy(0, y, fill.width(), 1))));
    return weakest;
}

// Every kind of button the kit draws, and the buttons of the kit's
// confirmations, keep their text at 4.5:1 on the fill the style gives them
// in each state they are drawn in, light and dark: measured on the drawn
// pixels, since the style lightens, darkens and tints a fill per state.
TEST(Buttons, TextReadsAt4_5To1InEveryStateInBothAppearances)
{
    const struct {
        const char* name;
        std::function<ShownButton()> show;
    } kinds[] = {
        {"a standard button (Cancel in a sheet)",
         [] { return inASheet([](SheetScaffold& s) { return buttonTitled(s, QString::fromUtf8(SheetScaffold::cancelTitle)); }); }},
        {"a destructive button (Delete… in a sheet)", [] { return inASheet([](SheetScaffold& s) { return s.deleteButton(); }); }},
        {"a prominent button (Save in a sheet)", [] { return inASheet([](SheetScaffold& s) { return s.confirmButton(); }); }},
        {"a prominent button on a window", [] { return onAWindow(new ProminentButton(QStringLiteral("Create Plan"))); }},
        {"Delete in a sheet's confirmation", [] { return inTheSheetsConfirmation(SheetScaffold::deleteTitle); }},
        {"Cancel in a sheet's confirmation", [] { return inTheSheetsConfirmation(SheetScaffold::cancelTitle); }},
        {"Delete Product in the delete confirmation", [] { return inTheDeleteConfirmation(DeleteConfirmation::deleteTitle); }},
        {"Cancel in the delete confirmation", [] { return inTheDeleteConfirmation(DeleteConfirmation::cancelTitle); }},
        {"a toggle button, off", [] { return onAWindow(new ToggleButton(QStringLiteral("Mon"))); }},
        {"a toggle button, on",
         [] { return onAWindow<ToggleButton>(new ToggleButton(QStringLiteral("Mon")), [](ToggleButton* b) { b->setChecked(true); }); }},
        {"a menu button",
         [] {
             return onAWindow<MenuButton>(new MenuButton(QStringLiteral("Not for Me")), [](MenuButton* b) {
                 auto* menu = new QMenu(b);
                 menu->addAction(QStringLiteral("Not now"));
                 b->setMenu(menu);
             });
         }},
        {"a disclosure button", [] { return onAWindow(new DisclosureButton(QStringLiteral("Details"))); }},
        {"a segment, not chosen", [] { return aSegment(false); }},
        {"a segment, chosen", [] { return aSegment(true); }},
        {"a sidebar row, primary text", [] { return aSidebarRow(Theme::Tone::primary); }},
        {"a sidebar row, secondary text (Send Feedback)", [] { return aSidebarRow(Theme::Tone::secondary); }},
        {"a product card, its secondary text", [] { return aProductCard(); }},
    };
    // When set, names a folder where each drawn button is saved as a PNG.
    const QString pictures = qEnvironmentVariable("QUILLSTAR_PICTURES");
    // Put back where it was for the tests that follow.
    const QPoint pointer = QCursor::pos();
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const AppearanceScope appearance(mode);
        const char* modeName = mode == Appearance::Mode::dark ? "dark" : "light";
        for (const auto& kind : kinds) {
            for (const ButtonState state : {ButtonState::atRest, ButtonState::underThePointer, ButtonState::pressed, ButtonState::focused,
                                            ButtonState::focusedUnderThePointer, ButtonState::byDefault}) {
                const std::string where = std::string(kind.name) + ", " + buttonStateNames[int(state)] + ", " + modeName;
                // The pointer starts away from every window.
                QCursor::setPos(-1000, -1000);
                settle();
                // Each state gets a fresh button and window, so one state's hover, focus or
                // default status cannot carry into the next.
                ShownButton shown = kind.show();
                ASSERT_TRUE(shown.button) << where;
                shown.window->show();
                settle();
                EXPECT_FALSE(shown.button->underMouse()) << where;
                const std::optional<Drawn> drawn = drawIn(shown, state, where);
                if (!drawn)
                    continue;
                const std::optional<double> measured = textContrast(*drawn);
                ASSERT_TRUE(measured) << where << ": no text drawn";
                EXPECT_GE(*measured, 4.5) << where;
                if (!pictures.isEmpty()) {
                    QDir().mkpath(pictures);
                    const auto fileName = [](const char* text) {
                        // Each run of non-letters becomes one hyphen: "focused, under the pointer"
                        // becomes "focused-under-the-pointer".
                        return QString::fromUtf8(text).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("-"));
                    };
                    drawn->withText.save(QDir(pictures).filePath(QStringLiteral("button-%1-%2-%3.png")
                                                                     .arg(fileName(kind.name), fileName(buttonStateNames[int(state)]),
                                                                          QLatin1String(modeName))));
                }
            }
        }
    }
    // QCursor::setPos moves the real pointer, so it is put back for later tests.
    QCursor::setPos(pointer);
    settle();
}

// A pane of two growing fields with a tall button between them, shown
// shorter than its content.
struct FieldsInAPane {
    QWidget window;
    ScrollPane* pane;
    // These widgets are created before the constructor body runs, and the layouts below reparent
    // them into the window.
    GrowingTextEdit* top = new GrowingTextEdit(1, 0);
    QPushButton* between = new QPushButton(QStringLiteral("Between"));
    GrowingTextEdit* bottom = new GrowingTextEdit(1, 0);

    FieldsInAPane()
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(top);
        // The 400-pixel button makes the content taller than the 240-pixel pane, so there is room
        // to scroll.
        between->setFixedHeight(400);
        column->addWidget(between);
        column->addWidget(bottom);
        column->addStretch(1);
        pane = new ScrollPane(content);
        auto* frame = new QVBoxLayout(&window);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(pane);
        present(window, {360, 240});
    }

    bool caretInSight(const GrowingTextEdit& field) const
    {
        // The caret's rectangle is mapped from the field's viewport into the pane's viewport,
        // where it is compared with the visible area.
        const QRect caret(field.viewport()->mapTo(pane->viewport(), field.cursorRect().topLeft()), field.cursorRect().size());
        return pane->viewport()->rect().contains(caret);
    }

    // The wheel turned over the pane.
    void scrollWheel(int notches)
    {
        const QPointF at = pane->viewport()->rect().center();
        // One wheel notch is 120 units of angle delta; a negative y turns the wheel towards the
        // user and scrolls the content down.
        QWheelEvent wheel(at, pane->viewport()->mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->viewport(), &wheel);
        settle();
    }
};

// Once the user scrolls away from the field being typed in, the pane stays
// where they put it while the content changes around them; the caret's next
// move brings it back.
TEST(ScrollPane, StaysWhereTheUserScrolledUntilTheCaretMoves)
{
    FieldsInAPane shown;
    shown.top->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(shown.top, QStringLiteral("First line"));
    settle();
    ASSERT_TRUE(shown.caretInSight(*shown.top));

    shown.scrollWheel(3);
    // The position the user chose; it must survive the content changes below.
    const int chosen = shown.pane->verticalScrollBar()->value();
    ASSERT_GT(chosen, 0);
    ASSERT_FALSE(shown.caretInSight(*shown.top));
    // Text changing in another field resizes the content, and the pane must not jump back to the
    // caret.
    shown.bottom->setPlainText(QStringLiteral("One\nTwo\nThree\nFour\nFive"));
    settle();
    EXPECT_EQ(shown.pane->verticalScrollBar()->value(), chosen) << "the pane went back to the caret on its own";

    // Another window comes to the front and goes: the keyboard comes back to the field.
    {
        // The other window takes activation and is destroyed at the end of the block.
        QWidget other;
        other.show();
        other.activateWindow();
        settle();
        ASSERT_FALSE(shown.top->hasFocus());
    }
    // Bringing the window back hands focus back to the top field, and that alone must not scroll
    // the pane.
    shown.window.activateWindow();
    settle();
    ASSERT_TRUE(shown.top->hasFocus());
    EXPECT_EQ(shown.pane->verticalScrollBar()->value(), chosen) << "the pane went back to the caret when the window came back";

    // Return moves the caret, and that move brings it back into view.
    QTest::keyClick(shown.top, Qt::Key_Return);
    settle();
    EXPECT_TRUE(shown.caretInSight(*shown.top));
}

// A click lands on what the user sees: the pane stays put under the pointer
// rather than bringing the rest of a tall control into view.
TEST(ScrollPane, AClickLeavesThePaneWhereItIs)
{
    const struct {
        const char* what;
        std::function<QWidget*(FieldsInAPane&)> clicked;
    } cases[] = {
        {"a field of many lines", [](FieldsInAPane& s) { return s.bottom->viewport(); }},
        {"a button taller than the pane", [](FieldsInAPane& s) { return s.between; }},
    };
    for (const auto& c : cases) {
        FieldsInAPane shown;
        shown.bottom->setFocus(Qt::OtherFocusReason);
        // Twelve lines make the bottom field taller than the pane's 240 pixels.
        for (int line = 1; line <= 12; ++line) {
            QTest::keyClicks(shown.bottom, QStringLiteral("Line %1").arg(line));
            QTest::keyClick(shown.bottom, Qt::Key_Return);
        }
        // Focus moves to the top field, so the click below is also a change of focus.
        shown.top->setFocus(Qt::OtherFocusReason);
        settle();
        // The bar dragged until the control's top is halfway down the pane
        // and the rest of it below.
        QWidget* target = c.clicked(shown);
        const int inContent = target->mapTo(shown.pane->widget(), QPoint(0, 0)).y();
        // For example, with the control 500 pixels down the content and a 240-pixel viewport, the
        // slider goes to 380 and the control's top sits 120 pixels down the pane.
        shown.pane->verticalScrollBar()->setSliderPosition(inContent - shown.pane->viewport()->height() / 2);
        settle();
        const int top = target->mapTo(shown.pane->viewport(), QPoint(0, 0)).y();
        ASSERT_GT(top, 0) << c.what;
        ASSERT_GT(top + target->height(), shown.pane->viewport()->height()) << c.what;
        const int before = shown.pane->verticalScrollBar()->value();

        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 10));
        settle();
        // A click on the field's viewport gives focus to the field, the viewport's parent.
        EXPECT_TRUE(target->hasFocus() || target->parentWidget()->hasFocus()) << c.what;
        EXPECT_EQ(shown.pane->verticalScrollBar()->value(), before) << c.what;
    }
}

// A menu button draws its chevron in room of its own, clear of its text:
// the rightmost ink is the chevron, with blank columns between it and the text.
TEST(MenuButton, TheChevronStandsClearOfTheText)
{
    QWidget window;
    window.setAutoFillBackground(true);
    auto* button = new MenuButton(QStringLiteral("Not for Me"), &window);
    button->setMenu(new QMenu(button));
    button->resize(button->sizeHint());
    window.resize(button->size());
    window.show();
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = ShellTest::mostCommonColour(picture);
    // Columns and rows this close to the edge belong to the frame and are not scanned.
    const int inset = 4; // the button's frame
    QList<bool> inked;
    for (int x = inset; x < picture.width() - inset; ++x) {
        bool ink = false;
        for (int y = inset; y < picture.height() - inset && !ink; ++y)
            ink = ShellTest::contrast(QColor(picture.pixel(x, y)), background) > 2.0;
        inked.append(ink);
    }
    // Runs of inked columns, from the right.
    const qsizetype last = inked.lastIndexOf(true);
    ASSERT_GT(last, 0);
    // Walks left from the rightmost inked column to the start of its run: that run is the chevron.
    qsizetype chevronStart = last;
    while (chevronStart > 0 && inked[chevronStart - 1])
        --chevronStart;
    qsizetype gap = 0;
    // Counts the blank columns between the chevron and the next ink to its left.
    while (chevronStart - gap - 1 >= 0 && !inked[chevronStart - gap - 1])
        ++gap;
    EXPECT_LE(last - chevronStart + 1, 10) << "the rightmost ink is wider than a chevron";
    EXPECT_GE(gap, 3);
    // first(n) keeps the columns left of the gap; ink there is the text.
    EXPECT_TRUE(inked.first(chevronStart - gap).contains(true)) << "no text left of the chevron";
}

TEST(ProminentButton, OnlyAButtonThatCanBePressedWearsTheAccent)
{
    // Drawn on the card of the next step, where a faded accent looked pressable.
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        // apply changes the whole application, so the loop ends by putting back light for the
        // tests that follow.
        Appearance::apply(mode);
        ProminentButton button(QStringLiteral("Create Plan"));
        button.resize(button.sizeHint());
        button.show();
        QCoreApplication::processEvents();
        const auto fill = [&] {
            const QImage picture = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Four pixels in from the left at mid-height lies in the fill, clear of the text.
            return QColor(picture.pixel(4, picture.height() / 2));
        };
        // Enabled, the fill must be strongly coloured; disabled, nearly grey.
        EXPECT_GT(fill().hsvSaturation(), 150) << "enabled, " << static_cast<int>(mode);
        button.setEnabled(false);
        EXPECT_LT(fill().hsvSaturation(), 30) << "disabled, " << static_cast<int>(mode);
    }
    Appearance::apply(Appearance::Mode::light);
}

TEST(Symbol, EverySymbolOfTheTableDraws)
{
    const QStringList names = {"square.grid.2x2", "plus", "plus.circle", "plus.circle.fill", "arrow.right.circle.fill",
                               "checkmark.circle", "chevron.right", "bubble.left", "gearshape", "megaphone",
                               "megaphone.fill", "checklist", "calendar", "tray.full", "sparkles", "externaldrive", "folder"};
    for (const QString& name : names) {
        ASSERT_TRUE(Symbol::known(name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/symbols/%1.svg").arg(name))) << name.toStdString();
        // A 24-unit symbol at device pixel ratio 2.0 comes out as 48×48 pixels.
        const QImage image = Symbol::pixmap(name, 24, Qt::red, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(48, 48));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    ++inked;
                    // Every mostly opaque pixel must take the requested colour exactly.
                    EXPECT_EQ(image.pixelColor(x, y).rgb(), QColor(Qt::red).rgb());
                }
        // More than 40 opaque pixels shows the symbol actually drew something.
        EXPECT_GT(inked, 40) << name.toStdString();
    }
    const QImage unknown = Symbol::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::red).toImage();
    // An unknown name still gives a pixmap, but a transparent one.
    EXPECT_EQ(unknown.pixelColor(8, 8).alpha(), 0);
}

} // namespace

} // namespace Quillstar
