// Every window and sheet of the application, opened in one appearance while
// the desktop switches to the other, paints its texts as the same window
// opened fresh in the new appearance does, light to dark and dark to light;
// and every text reads at 4.5:1 on what lies behind it.

#include "shell_app_fixture.h"
#include "shell_fixture.h"

#include "host/view_table.h"
#include "kit/text_label.h"
#include "research/campaign_link_view.h"
#include "research/plan_preview.h"
#include "shell/main_window.h"
#include "shell/root_view.h"
#include "shell/settings_window.h"
#include "kit/plain_button.h"
#include "workspace/action_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace ShellTests {

namespace {

using namespace Quillstar;
using Quillstar::Appearance::Mode;

// Gives the mode's word for the pictures' file names; any mode other than dark reads as light.
const char* name(Mode mode)
{
    return mode == Mode::dark ? "dark" : "light";
}

// The colour a widget draws its text in, for the widgets that draw text
// with the palette; nothing for those that show none or draw their own.
std::optional<QColor> textColour(const QWidget& widget)
{
    // Colours are read from the active group, so every widget is compared as a focused window
    // paints it, whatever its window's state.
    QPalette palette = widget.palette();
    palette.setCurrentColorGroup(QPalette::Active);
    // The class name as text picks out the few button classes below that paint their titles with
    // the palette.
    const QString kind = QString::fromLatin1(widget.metaObject()->className());
    // A kit label's colour is the theme's tone for that label, taken from the same active palette
    // rather than from a palette role.
    if (const auto* label = qobject_cast<const TextLabel*>(&widget))
        return label->text().isEmpty() ? std::nullopt : std::optional(Theme::tone(palette, label->tone()));
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text().isEmpty() ? std::nullopt : std::optional(palette.color(widget.foregroundRole()));
    // An empty field gives nothing, so whatever it shows while empty is never compared.
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->text().isEmpty() ? std::nullopt : std::optional(palette.color(QPalette::Text));
    if (const auto* field = qobject_cast<const QPlainTextEdit*>(&widget))
        return field->toPlainText().isEmpty() ? std::nullopt : std::optional(palette.color(QPalette::Text));
    if (const auto* field = qobject_cast<const QTextEdit*>(&widget))
        return field->toPlainText().isEmpty() ? std::nullopt : std::optional(palette.color(QPalette::Text));
    // An editable box paints its text as a field does, in Text; a fixed one paints it as a button,
    // in ButtonText.
    if (const auto* box = qobject_cast<const QComboBox*>(&widget))
        return box->currentText().isEmpty() ? std::nullopt
                                            : std::optional(palette.color(box->isEditable() ? QPalette::Text : QPalette::ButtonText));
    // A check box or radio button paints its label in WindowText beside its indicator.
    if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget))
        return static_cast<const QAbstractButton&>(widget).text().isEmpty() ? std::nullopt
                                                                            : std::optional(palette.color(QPalette::WindowText));
    // The kit's own buttons draw their labels from the theme as they paint;
    // a destructive button is the style's push button, its title the palette's.
    const bool plainQtButton = kind == u"QPushButton"_qs || kind == u"QToolButton"_qs || kind == u"Quillstar::MenuButton"_qs
        || kind == u"Quillstar::DisclosureButton"_qs || kind == u"Quillstar::DestructiveButton"_qs;
    // Only buttons of the listed classes reach the palette here; any other button gives nothing.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && plainQtButton) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        // A tool button that shows just its icon paints no text even when it has one, so it gives
        // nothing.
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            return std::nullopt;
        return palette.color(QPalette::ButtonText);
    }
    // Any other widget, including one whose class matched none of the casts, has no text to
    // compare.
    return std::nullopt;
}

// A visible widget as it is drawn: the palette colours it paints text and
// fills with, and for a text, the colour and its contrast on what is behind it.
struct Look {
    // The widget's description, which the test also uses to pair it with its counterpart in the
    // fresh window.
    QString where;
    // The colours of ten palette roles, always appended in the same order so two lists compare
    // entry by entry.
    QList<QColor> palette;
    std::optional<QColor> text;
    // Stays 0 for a widget with no text or a disabled one; the test checks contrast only where it
    // is above 0.
    double contrast = 0;
};

// Class name, the first 40 characters of its text, then its object name; two windows match only if
// they list widgets with the same descriptions in the same order.
QString describe(const QWidget& widget)
{
    QString text;
    if (const auto* label = qobject_cast<const TextLabel*>(&widget))
        text = label->text();
    else if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    return QStringLiteral("%1 \"%2\" %3").arg(QString::fromLatin1(widget.metaObject()->className()), text.left(40), widget.objectName());
}

QList<Look> looks(QWidget& window)
{
    // The picture and every colour are read after settling, once per window.
    settle();
    const QImage picture = window.grab().toImage();
    QList<Look> result;
    // The window comes first, then its children in findChildren order, so the same window built
    // twice gives the same order.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        const QRect shown = widget->visibleRegion().boundingRect();
        // Hidden widgets, those belonging to another top-level window and those with nothing on
        // screen are left out of the list.
        if (!widget->isVisible() || widget->window() != &window || shown.isEmpty())
            continue;
        Look look;
        look.where = describe(*widget);
        QPalette palette = widget->palette();
        palette.setCurrentColorGroup(QPalette::Active);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText, QPalette::Link,
                                QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Highlight, QPalette::HighlightedText})
            look.palette.append(palette.color(role));
        look.text = textColour(*widget);
        // Contrast is measured only for an enabled widget that shows text.
        if (look.text && widget->isEnabled()) {
            // Inside the frame: a button's fill is a gradient, whose rows
            // each have fewer pixels than its outline.
            const QRect area(widget->mapTo(&window, shown.topLeft()), shown.size());
            // Trims 3 pixels on each side only when the area is taller than 12: a 100 by 30 area
            // at (10, 10) becomes 94 by 24 at (13, 13), while a 100 by 12 one is used whole.
            const QRect inside = area.height() > 12 ? area.adjusted(3, 3, -3, -3) : area;
            // The background is the colour found most often in that area, which lets a text's own
            // pixels be outnumbered.
            const QColor background = ShellTest::mostCommonColour(picture.copy(inside));
            look.contrast = ShellTest::contrast(*look.text, background);
        }
        result.append(look);
    }
    return result;
}

// Saves a picture of the window for people to look at, into the folder named
// by QUILLSTAR_PICTURES.
void keep(QWidget& window, const QString& name)
{
    // With the variable unset or empty, nothing is saved.
    const QString folder = qEnvironmentVariable("QUILLSTAR_PICTURES");
    if (folder.isEmpty())
        return;
    // Creates the folder and any missing parents before the picture is written into it.
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Declared ahead so Screen's opener can take the test class by reference.
class AppearanceSwitchTest;

// One screen of the application; the instantiation pairs each with both starting modes.
struct Screen {
    const char* name;
    // Opens the window or sheet in the running application and hands it back.
    QWidget* (*open)(AppearanceSwitchTest& test);
};

// Each case is a screen and the mode the application starts in; the test switches to the other
// mode.
class AppearanceSwitchTest : public ShellAppTest, public ::testing::WithParamInterface<std::tuple<Screen, Mode>> {
protected:
    void SetUp() override
    {
        // The product and the action are stored before any application starts, so every start in
        // openIn has them to show.
        ShellAppTest::SetUp();
        product = Samples::product(QStringLiteral("Tide Pool"));
        storeProducts({product});
        // An action with every detail an unfolded row shows, and a post.
        action = Samples::action(product.id, QStringLiteral("Post a tide guide"),
                                 {.channel = QStringLiteral("Kayak Forum"), .createdAt = QSCore::Date::now(), .week = 1, .priority = 1});
        action.notes = QStringLiteral("Members ask for tide tables before every trip.");
        action.draft = QStringLiteral("Here is the tide guide we use on the coast.");
        action.campaignURL = QStringLiteral("https://tidepool.example/?utm_source=forum");
        action.sourceURL = QStringLiteral("https://forum.example.com/kayak");
        action.post = Samples::post({Samples::slide(QStringLiteral("Tides at a glance"), 1)});
        // A store of its own saves the action; the test stops here if saving fails.
        ActionStore actions;
        ASSERT_TRUE(actions.save(action));
    }

    void TearDown() override
    {
        // The appearance goes back to light after the fixture's own teardown, so the next case
        // does not inherit the mode left by the switch.
        ShellAppTest::TearDown();
        Appearance::apply(Mode::light);
    }

    // The application started in `mode`, with the screen of the case open.
    QWidget* openIn(Mode mode)
    {
        // The running application and its windows are dropped first, so the application started
        // below is a fresh one.
        app.reset();
        settle();
        // The mode is applied before starting, so the fresh application opens in it.
        Appearance::apply(mode);
        start();
        // The case's opener may give nullptr when it cannot reach its screen; the test then stops
        // at its assertion.
        QWidget* window = std::get<0>(GetParam()).open(*this);
        if (window)
            settle();
        return window;
    }

    MainWindow* mainWindow() { return app->mainWindow(); }
    QDialog* sheet() { return mainWindow()->rootView()->sheetDialog(); }

public:
    // Selects the product, then clicks the first action row's main button so the row unfolds;
    // gives nullptr when no row is found.
    static QWidget* productScreen(AppearanceSwitchTest& test)
    {
        test.router().setSelection(SidebarItem::product(test.product.id));
        settle();
        // The row unfolds its notes, draft and links.
        const QList<ActionRow*> rows = test.mainWindow()->findChildren<ActionRow*>();
        if (rows.isEmpty())
            return nullptr;
        QTest::mouseClick(rows.front()->mainButton(), Qt::LeftButton);
        return test.mainWindow();
    }

    // Opens the action's editor as a sheet and gives the sheet's dialog.
    static QWidget* actionEditor(AppearanceSwitchTest& test)
    {
        test.router().setSheet(AppSheet::action(test.action));
        settle();
        return test.sheet();
    }

    // Builds on the action editor: presses its create button, then types a campaign and a
    // destination into the link sheet.
    static QWidget* campaignLink(AppearanceSwitchTest& test)
    {
        QWidget* editor = actionEditor(test);
        auto* create = editor ? editor->findChild<QPushButton*>(QStringLiteral("createCampaignLink")) : nullptr;
        if (!create)
            return nullptr;
        create->click();
        settle();
        auto* link = editor->findChild<CampaignLinkView*>(QStringLiteral("campaignLinkSheet"));
        if (!link)
            return nullptr;
        link->campaignField()->setText(QStringLiteral("spring launch"));
        link->destinationField()->setText(QStringLiteral("tidepool.example/launch"));
        // The sheet counts only while its error label shows, so that label is among the texts
        // compared; otherwise the opener gives nullptr.
        return link->errorLabel()->isHidden() ? nullptr : link;
    }

    static QWidget* planReview(AppearanceSwitchTest& test)
    {
        // A preview of one copy of the stored action, under a new preview id.
        PlanPreview preview{QUuid::createUuid(), test.product.id, {test.action}};
        // The copy in the preview gets an id of its own.
        preview.actions.front().id = QUuid::createUuid();
        // Parented to the main window, it goes with the application.
        QDialog* review = test.environment().views->planReview(test.environment(), Payload::of(preview), test.mainWindow());
        // Shown by hand, since it is made directly rather than opened through the router.
        review->show();
        return review;
    }

    // Opens the post sheet for the action and gives its dialog.
    static QWidget* postStudio(AppearanceSwitchTest& test)
    {
        test.router().setSheet(AppSheet::post(test.action));
        settle();
        return test.sheet();
    }

    // Opens settings through the application and gives its window.
    static QWidget* settings(AppearanceSwitchTest& test)
    {
        test.app->showSettings();
        return test.app->settingsWindow();
    }

    // Made in SetUp and used by the openers.
    Product product;
    GrowthAction action;
};

TEST_P(AppearanceSwitchTest, TextsTakeTheNewAppearanceAsAFreshWindowDoes)
{
    // The structured binding copies nothing: both come by reference from the test's parameter.
    const auto& [screen, from] = GetParam();
    // The mode to switch to is always the other one.
    const Mode to = from == Mode::light ? Mode::dark : Mode::light;
    // For example "settings-light-to-dark", beside the fresh window's "settings-dark".
    const QString picture = QString::fromLatin1(screen.name) + QLatin1Char('-') + QLatin1String(name(from)) + QStringLiteral("-to-")
        + QLatin1String(name(to));

    // First the application starts in one mode with the screen open, then the desktop switches.
    QWidget* switched = openIn(from);
    ASSERT_TRUE(switched) << screen.name;
    ShellTest::switchAppearance(to);
    // Recorded now: opening the fresh window below resets the application, which ends the switched
    // window.
    const QList<Look> after = looks(*switched);
    keep(*switched, picture);

    // The same screen in an application started fresh in the new mode is what the switched one
    // must match.
    QWidget* fresh = openIn(to);
    ASSERT_TRUE(fresh) << screen.name;
    const QList<Look> expected = looks(*fresh);
    keep(*fresh, QString::fromLatin1(screen.name) + QLatin1Char('-') + QLatin1String(name(to)));

    // The lists are compared by position, so their lengths must agree first.
    ASSERT_EQ(after.size(), expected.size()) << screen.name;
    int texts = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Look& now = after[i];
        const Look& want = expected[i];
        // A mismatch stops the test, since every later pair would be misaligned.
        ASSERT_EQ(now.where, want.where);
        EXPECT_EQ(now.palette, want.palette) << want.where.toStdString();
        EXPECT_EQ(now.text, want.text) << want.where.toStdString();
        // Contrast is checked where the fresh window measured one; both windows must reach 4.5:1.
        if (want.text && want.contrast > 0) {
            ++texts;
            EXPECT_GE(now.contrast, 4.5) << want.where.toStdString() << " after the switch";
            EXPECT_GE(want.contrast, 4.5) << want.where.toStdString() << " fresh";
        }
    }
    // At least one text must have been checked, so a screen that shows no text cannot pass.
    EXPECT_GT(texts, 0) << screen.name;
}

// The openers for every screen the test covers.
const Screen screens[] = {
    {"mainWindow", &AppearanceSwitchTest::productScreen}, {"actionEditor", &AppearanceSwitchTest::actionEditor},
    {"campaignLink", &AppearanceSwitchTest::campaignLink}, {"planReview", &AppearanceSwitchTest::planReview},
    {"postStudio", &AppearanceSwitchTest::postStudio},     {"settings", &AppearanceSwitchTest::settings},
};

// Six screens times two modes gives twelve cases, named like "planReviewFromDark".
INSTANTIATE_TEST_SUITE_P(EveryWindow, AppearanceSwitchTest, ::testing::Combine(::testing::ValuesIn(screens), ::testing::Values(Mode::light, Mode::dark)),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, Mode>>& info) {
                             return std::string(std::get<0>(info.param).name) + "From" + (std::get<1>(info.param) == Mode::dark ? "Dark" : "Light");
                         });

} // namespace

} // namespace ShellTests

