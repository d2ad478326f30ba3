/*
 * Drives three modal sheets through clicks and typing, then checks what they show and what they
 * hand back. The plan review sheet gets six sample proposals and a save callback, and whether it
 * closes depends on that callback's result. The campaign link sheet builds a tagged link from its
 * fields and reports it through a callback, but only on confirm. The schedule sheet writes to a
 * ScheduleStore, and it asks for consent before it saves a schedule that is switched on. Tests
 * that write to disk use a fresh DataFolder, and blockFile makes a chosen write fail.
 */
#include "research/campaign_link_view.h"
#include "kit/growing_text_edit.h"
#include "research/plan_review_view.h"
#include "research/schedule_view.h"

#include "kit/toggle_button.h"
#include "kit/toggle_switch.h"
#include "data/action_store.h"
#include "research/schedule_store.h"
#include "kit/text_label.h"

#include "research_fixture.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/app/workspace/view_pictures.h"
#include "tests/support/sample_records.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::at;

namespace {

PlanPreview sixProposals()
{
    // Weeks cycle 1, 2, 3, 4, 1, 2 through index % 4 + 1, and priorities cycle 1, 2, 3, 1, 2, 3
    // through index % 3 + 1. Every action belongs to the preview's product.
    PlanPreview preview{QUuid::createUuid(), QUuid::createUuid(), {}};
    // Index 0 has an http source, index 2 has a source with another scheme, and the rest have
    // none. The review test relies on this layout when it checks which rows get a source link.
    const char* sources[] = {"https://forum.example.com/kayak", nullptr, "javascript:alert(1)", nullptr, nullptr, nullptr};
    for (int index = 0; index < 6; ++index) {
        GrowthAction action = Samples::action(preview.productID, QStringLiteral("Post a tide guide %1").arg(index + 1),
                                              {.channel = QStringLiteral("Kayak Forum"), .createdAt = at("2026-12-16T12:00:00Z"),
                                               .week = index % 4 + 1, .priority = index % 3 + 1});
        action.notes = QStringLiteral("Members ask for tide tables before every trip.");
        // A null entry leaves sourceURL at its default instead of setting it to an empty string.
        if (sources[index])
            action.sourceURL = QString::fromLatin1(sources[index]);
        preview.actions.append(action);
    }
    return preview;
}

// Files that cannot be written: a folder stands where the file should be.
void blockFile(const DataFolder& folder, const char* name)
{
    // mkpath creates "<name>/blocked", so the name itself becomes a directory, and any attempt to
    // open it as a file for writing fails. The failed-write tests depend on this.
    QDir().mkpath(folder.path(QString::fromLatin1(name)) + "/blocked");
}

void type(QWidget* field, const QString& text)
{
    // Focus comes first so the key clicks arrive as typed input, which fires the sheet's own
    // text-change handling as a user's typing would.
    field->setFocus();
    QTest::keyClicks(field, text);
}

QAbstractButton* buttonTitled(QMessageBox* box, const char* title)
{
    // Matches the exact button text and returns nullptr when no button has that text.
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QLatin1String(title))
            return button;
    return nullptr;
}

} // namespace

TEST(PlanReviewView, CountsTheChosenProposalsAndAddsThemWithTheirEdits)
{
    // The callback refuses while refuse is set, so one test covers both the kept-open path and the
    // accepted path. Links go into opened instead of being launched.
    DataFolder folder;
    ActionStore actions(folder.path("actions.json"));
    QStringList opened;
    bool refuse = false;
    PlanReviewView sheet(
        sixProposals(),
        [&](const QList<GrowthAction>& chosen) { return !refuse && actions.addPlan(chosen); }, nullptr,
        [&](const QString& link) { opened.append(link); });
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Review Plan");
    EXPECT_EQ(sheet.size(), QSize(640, 660));
    // All six proposals start chosen, so the count starts at 6.
    EXPECT_EQ(sheet.confirmButton()->text(), "Add 6 to Plan");
    ViewPictures::take(sheet, QStringLiteral("plan-review-all"));

    const QList<PlanReviewView::Row>& rows = sheet.rows();
    EXPECT_EQ(rows[0].include->accessibleName(), "Include Post a tide guide 1");
    // Unticking rows 1 and 4 leaves 6 − 2 = 4 chosen. An unchosen row also hides its details.
    QTest::mouseClick(rows[1].include, Qt::LeftButton);
    QTest::mouseClick(rows[4].include, Qt::LeftButton);
    EXPECT_EQ(sheet.confirmButton()->text(), "Add 4 to Plan");
    EXPECT_TRUE(rows[1].details->isHidden());

    // Only a usable source gets a link, and it opens that address.
    ASSERT_NE(rows[0].source, nullptr);
    EXPECT_EQ(rows[0].source->text(), "Research source");
    // The click passes the row's exact source address to the open callback.
    QTest::mouseClick(rows[0].source, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"https://forum.example.com/kayak"});
    // Neither the non-http source of index 2 nor the missing source of index 3 gets a link.
    EXPECT_EQ(rows[2].source, nullptr);
    EXPECT_EQ(rows[3].source, nullptr);

    // A blank title blocks only while its proposal is chosen.
    rows[1].title->clear();
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    rows[0].title->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    rows[0].title->setText(QStringLiteral(" Share the tide guide "));
    // Week index 0 means no week and is stored as nullopt. The "Low" priority is stored as 3.
    rows[0].week->setCurrentIndex(0); // "Not set"
    rows[0].priority->setCurrentText(QStringLiteral("Low"));
    type(rows[0].draft, QStringLiteral("Hi all"));
    ViewPictures::take(sheet, QStringLiteral("plan-review-edited"));

    // A refused save keeps the sheet open with its choices.
    refuse = true;
    // While refused, the sheet stays visible and keeps its four choices.
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.confirmButton()->text(), "Add 4 to Plan");
    refuse = false;
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    // A fresh store reads the file, so these checks see what was actually written. The chosen rows
    // 0, 2, 3 and 5 are stored in row order, so stored[1] is proposal 3 and stored[3] is proposal
    // 6.
    const QList<GrowthAction> stored = ActionStore(folder.path("actions.json")).actions();
    ASSERT_EQ(stored.size(), 4);
    // The padded title passes the blank check and is saved exactly as typed.
    EXPECT_EQ(stored[0].title, " Share the tide guide "); // not trimmed
    EXPECT_EQ(stored[0].week, std::nullopt);
    EXPECT_EQ(stored[0].priority, 3);
    EXPECT_EQ(stored[0].draft, "Hi all");
    EXPECT_EQ(stored[1].title, "Post a tide guide 3");
    EXPECT_EQ(stored[3].title, "Post a tide guide 6");
}

// Filled fields no longer show their placeholders: each keeps a visible
// title over it and its name for screen readers.
TEST(PlanReviewView, EveryProposalFieldIsLabelledOnceFilled)
{
    PlanReviewView sheet(sixProposals(), [](const QList<GrowthAction>&) { return true; });
    sheet.show();
    // Lets the sheet finish its layout before label and field positions are read.
    QCoreApplication::processEvents();
    const PlanReviewView::Row& row = sheet.rows().first();
    EXPECT_EQ(row.title->accessibleName(), "Action");
    // Each field is paired with the text of the visible label expected above it.
    const std::pair<QWidget*, QString> fields[] = {{row.channel, "Channel"}, {row.why, "Why"}, {row.draft, "Draft"}};
    for (const auto& [field, title] : fields) {
        EXPECT_EQ(field->accessibleName(), title);
        const TextLabel* label = nullptr;
        // The label is found by its text. If more than one label matches, the last one found is
        // used.
        for (const TextLabel* candidate : row.details->findChildren<TextLabel*>())
            if (candidate->text() == title)
                label = candidate;
        ASSERT_TRUE(label) << title.toStdString();
        EXPECT_TRUE(label->isVisibleTo(&sheet));
        const QPoint labelAt = label->mapTo(row.details, QPoint(0, 0));
        const QPoint fieldAt = field->mapTo(row.details, QPoint(0, 0));
        // The label's bottom edge must sit at or above the field's top edge, and their left edges
        // must line up, both measured in the details widget's coordinates.
        EXPECT_LE(labelAt.y() + label->height(), fieldAt.y()) << title.toStdString();
        EXPECT_EQ(labelAt.x(), fieldAt.x()) << title.toStdString();
    }
}

TEST(PlanReviewView, NothingChosenDisablesAddingAndAFailedWriteKeepsTheSheet)
{
    DataFolder folder;
    // The file is blocked before the store opens, so clicking add fails inside the store. The
    // store's errorMessage records the failure and the sheet stays open.
    blockFile(folder, "actions.json");
    ActionStore actions(folder.path("actions.json"));
    PlanReviewView sheet(sixProposals(), [&](const QList<GrowthAction>& chosen) { return actions.addPlan(chosen); });
    sheet.show();
    // All six proposals are still chosen when this click happens.
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(actions.errorMessage().has_value());
    for (const PlanReviewView::Row& row : sheet.rows())
        QTest::mouseClick(row.include, Qt::LeftButton);
    EXPECT_EQ(sheet.confirmButton()->text(), "Add 0 to Plan");
    EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    ViewPictures::take(sheet, QStringLiteral("plan-review-none"));
}

TEST(CampaignLinkView, ShowsEverySentenceAndHandsBackTheLinkShown)
{
    // The sheet should add to saved only through confirm. Copying must leave it empty.
    QStringList saved;
    CampaignLinkView sheet(QStringLiteral("https://tidepool.example/launch"), QStringLiteral("Kayak Forum"),
                           [&](const QString& link) { saved.append(link); });
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Campaign Link");
    EXPECT_EQ(sheet.size(), QSize(520, 400));
    EXPECT_EQ(sheet.confirmButton()->text(), "Use Link");
    // The campaign starts empty, so no link can be built yet and the hint shows instead.
    EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    EXPECT_FALSE(sheet.hintLabel()->isHidden());
    EXPECT_EQ(sheet.hintLabel()->text(), "Enter a destination, source and campaign.");
    ViewPictures::take(sheet, QStringLiteral("campaign-link-hint"));

    // With the source from the constructor and a typed campaign, the link appears. Spaces become
    // %20, and an empty medium leaves out utm_medium.
    type(sheet.campaignField(), QStringLiteral("spring launch"));
    EXPECT_FALSE(sheet.linkField()->isHidden());
    EXPECT_EQ(sheet.linkField()->toPlainText(),
              "https://tidepool.example/launch?utm_source=Kayak%20Forum&utm_campaign=spring%20launch");
    // utm_medium goes between utm_source and utm_campaign no matter which field was typed last.
    type(sheet.mediumField(), QStringLiteral("forum"));
    const QString link =
        "https://tidepool.example/launch?utm_source=Kayak%20Forum&utm_medium=forum&utm_campaign=spring%20launch";
    EXPECT_EQ(sheet.linkField()->toPlainText(), link);
    ViewPictures::take(sheet, QStringLiteral("campaign-link-ready"));
    {
        // The whole link shows: it wraps within the sheet, and the field is
        // tall enough for every line of it.
        QCoreApplication::processEvents();
        GrowingTextEdit* field = sheet.linkField();
        const QTextBlock block = field->document()->firstBlock();
        // A line count above one means the link wrapped. A viewport at least as tall as the
        // block's bounding rectangle means no line is scrolled out of view.
        EXPECT_GT(block.layout()->lineCount(), 1);
        EXPECT_GE(field->viewport()->height(), int(field->document()->documentLayout()->blockBoundingRect(block).height()));
        // The field's rectangle, mapped into sheet coordinates, must lie inside the sheet and end
        // above the confirm button.
        const QRect shown(field->mapTo(&sheet, QPoint(0, 0)), field->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), sheet.size()).contains(shown));
        EXPECT_LT(shown.bottom(), sheet.confirmButton()->mapTo(&sheet, QPoint(0, 0)).y());
    }

    // Copying puts the link on the clipboard but neither closes the sheet nor calls the callback.
    QTest::mouseClick(sheet.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(saved.isEmpty());

    const struct {
        const char* destination;
        const char* sentence;
    } failures[] = {
        {"tidepool.example/launch", "Enter an http or https address without credentials."},
        {"https://tidepool.example/?UTM_SOURCE=old", "The address already has campaign tags. Remove them before creating a new link."},
    };
    // Each bad destination shows its own sentence and disables confirm. A missing scheme gives the
    // first sentence. An existing tag gives the second, and the uppercase key shows that the check
    // ignores case.
    for (const auto& failure : failures) {
        sheet.destinationField()->setText(QString::fromLatin1(failure.destination));
        EXPECT_FALSE(sheet.errorLabel()->isHidden());
        EXPECT_EQ(sheet.errorLabel()->text(), failure.sentence);
        EXPECT_FALSE(sheet.confirmButton()->isEnabled());
    }
    ViewPictures::take(sheet, QStringLiteral("campaign-link-error"));
    // A source made only of a newline counts as missing. Once the destination is valid again, the
    // shown error names source and campaign together.
    sheet.sourceField()->setText(QStringLiteral("\n"));
    sheet.destinationField()->setText(QStringLiteral("https://tidepool.example/launch"));
    EXPECT_EQ(sheet.errorLabel()->text(), "Enter a source and campaign.");

    // Restoring the source hides the error. Confirm then hands back the same link the field showed
    // and closes the sheet.
    sheet.sourceField()->setText(QStringLiteral("Kayak Forum"));
    EXPECT_TRUE(sheet.errorLabel()->isHidden());
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(saved, QStringList{link});
    EXPECT_FALSE(sheet.isVisible());
}

namespace {

// Holds the vendor route, a store in the route's folder, and the open sheet. The route is declared
// first so it is built before the store's initializer reads route.folder.
struct ScheduleFixture {
    ScheduleView& open(const Product& product)
    {
        // The clock pins the current time to a fixed instant and uses a default calendar, so
        // confirmedAt can be compared exactly.
        ScheduleClock clock{[] { return at("2026-12-16T12:00:00Z"); }, [] { return QSCore::Calendar{}; }};
        // The fixture keeps the sheet so it outlives open(). Calling open again replaces and
        // destroys the earlier sheet.
        sheet = std::make_unique<ScheduleView>(product, store, *route.settings, nullptr, clock);
        sheet->show();
        return *sheet;
    }

    ResearchTest::VendorRoute route;
    ScheduleStore store{route.folder.path("schedules.json")};
    std::unique_ptr<ScheduleView> sheet;
};

} // namespace

TEST(ScheduleView, SwitchingOnAsksForConsentAndAllowSavesTheConfirmedSchedule)
{
    ScheduleFixture fixture;
    const Product product = ResearchTest::product("Tidepool");
    ScheduleView& sheet = fixture.open(product);
    EXPECT_EQ(sheet.windowTitle(), "Research Schedule");
    EXPECT_EQ(sheet.size(), QSize(500, 220));
    // While switched off, the schedule section is hidden and the sheet is 220 pixels tall.
    // Switching on shows the section and grows the sheet to 400.
    EXPECT_TRUE(sheet.scheduleSection()->isHidden());
    EXPECT_EQ(sheet.enabledSwitch()->accessibleName(), "Research Tidepool automatically");
    ViewPictures::take(sheet, QStringLiteral("schedule-off"));

    QTest::mouseClick(sheet.enabledSwitch(), Qt::LeftButton);
    EXPECT_EQ(sheet.size(), QSize(500, 400));
    EXPECT_FALSE(sheet.scheduleSection()->isHidden());
    // Switching on preselects Monday (button 1, where button 0 is Sunday) and time index 9.
    EXPECT_TRUE(sheet.dayButtons()[1]->isChecked()); // Monday
    EXPECT_EQ(sheet.timePicker()->currentIndex(), 9);
    EXPECT_EQ(sheet.dayButtons()[0]->text(), "Sun");
    ViewPictures::take(sheet, QStringLiteral("schedule-on"));

    // Unticking Monday leaves no day chosen, which disables confirm while the switch is on.
    QTest::mouseClick(sheet.dayButtons()[1], Qt::LeftButton);
    EXPECT_FALSE(sheet.confirmButton()->isEnabled()); // on, no day
    // Click order does not matter. Friday (button 5) and Tuesday (button 2) are stored as {3, 6},
    // in ascending order and one higher than each button index.
    QTest::mouseClick(sheet.dayButtons()[5], Qt::LeftButton); // Friday before Tuesday
    QTest::mouseClick(sheet.dayButtons()[2], Qt::LeftButton);
    // Time index 7 is stored as hour 7.
    sheet.timePicker()->setCurrentIndex(7);

    // Confirming while the switch is on opens the consent box instead of saving. Cancel leaves the
    // store empty and the sheet open.
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    QMessageBox* consent = sheet.consent();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->text(), "Allow scheduled research?");
    EXPECT_EQ(consent->informativeText(),
              "On this schedule, Tidepool's description, website, audience and goal will be sent to " +
                  fixture.route.settings->label() +
                  " for web research. The data and results may change over time. Provider charges may apply.");
    ViewPictures::take(*consent, QStringLiteral("schedule-consent"));
    QTest::mouseClick(buttonTitled(consent, "Cancel"), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(fixture.store.schedules().isEmpty());

    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    // Allow saves and closes the sheet. A fresh store then reads the result back from the file.
    QTest::mouseClick(buttonTitled(sheet.consent(), "Allow"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    const QList<ProductSchedule> stored = ScheduleStore(fixture.route.folder.path("schedules.json")).schedules();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].weekdays, (QList<qint64>{3, 6}));
    EXPECT_EQ(stored[0].hour, 7);
    EXPECT_TRUE(stored[0].enabled);
    // confirmedAt comes from the fixture clock. The connection ID and routing signature are copied
    // from the settings at the time of saving.
    EXPECT_EQ(stored[0].confirmedAt, at("2026-12-16T12:00:00Z"));
    EXPECT_EQ(stored[0].connectionID, fixture.route.settings->selectedID());
    EXPECT_EQ(stored[0].routingSignature, fixture.route.settings->routingSignature());
}

// A chosen day reads as chosen at a glance: its fill stands 3:1 apart from
// an unchosen day's, and its name reads at 4.5:1 on it, in both appearances.
TEST(ScheduleView, AChosenDayStandsOutInBothAppearances)
{
    ScheduleFixture fixture;
    ScheduleView& sheet = fixture.open(ResearchTest::product("Tidepool"));
    QTest::mouseClick(sheet.enabledSwitch(), Qt::LeftButton);
    ASSERT_TRUE(sheet.dayButtons()[1]->isChecked());
    ASSERT_FALSE(sheet.dayButtons()[0]->isChecked());
    const auto picture = [&](QWidget* day) {
        // The grab is inset by 3 pixels on each side, so the button's edge stays out of the
        // sampled picture.
        return sheet.grab(QRect(day->mapTo(&sheet, QPoint(0, 0)), day->size()).adjusted(3, 3, -3, -3)).toImage();
    };
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        // The scope holds the mode for this pass of the loop, and processEvents lets the widgets
        // repaint in it.
        const ShellTest::AppearanceScope appearance(mode);
        QCoreApplication::processEvents();
        const QImage on = picture(sheet.dayButtons()[1]);
        const QImage off = picture(sheet.dayButtons()[0]);
        const char* name = mode == Appearance::Mode::dark ? "dark" : "light";
        // The most common colour in each grab stands in for that button's fill.
        EXPECT_GE(ShellTest::contrast(ShellTest::mostCommonColour(on), ShellTest::mostCommonColour(off)), 3.0) << name;
        EXPECT_GE(ShellTest::inkContrast(on), 4.5) << name;
    }
}

TEST(ScheduleView, SwitchedOffSavesAtOnceAndAFailedWriteKeepsTheSheet)
{
    ScheduleFixture fixture;
    const Product product = ResearchTest::product("Tidepool");
    // This schedule is switched on and also carries an error and an in-flight slot, so the test
    // can show that switching off clears both.
    ProductSchedule old;
    old.productID = product.id;
    old.weekdays = {2};
    old.hour = 9;
    old.enabled = true;
    old.lastError = QStringLiteral("Research could not be completed.");
    old.inFlightSlot = at("2026-12-14T09:00:00Z");
    ASSERT_TRUE(fixture.store.save(old));
    ScheduleView& sheet = fixture.open(product);
    EXPECT_TRUE(sheet.enabledSwitch()->isChecked());
    QTest::mouseClick(sheet.enabledSwitch(), Qt::LeftButton);
    // Clicking a day while its section is hidden still toggles it. Confirm stays enabled because a
    // schedule that is off needs no day.
    QTest::mouseClick(sheet.dayButtons()[1], Qt::LeftButton); // hidden choices still count
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    // Switching off skips consent and saves at once.
    EXPECT_EQ(sheet.consent(), nullptr);
    EXPECT_FALSE(sheet.isVisible());
    const ProductSchedule stored = fixture.store.schedules().value(0);
    // The saved schedule is off, its weekdays are cleared even though a day was just clicked, and
    // its error and in-flight slot are reset.
    EXPECT_FALSE(stored.enabled);
    EXPECT_TRUE(stored.weekdays.isEmpty());
    EXPECT_EQ(stored.lastError, std::nullopt);
    EXPECT_EQ(stored.inFlightSlot, std::nullopt);

    DataFolder blocked;
    blockFile(blocked, "schedules.json");
    ScheduleStore failing(blocked.path("schedules.json"));
    // No schedule is stored yet, so this sheet starts switched off, and confirm tries to save
    // straight away. The blocked file makes that save fail, which leaves the sheet open with the
    // store's error set.
    ScheduleView refused(product, failing, *fixture.route.settings);
    refused.show();
    QTest::mouseClick(refused.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(refused.isVisible());
    EXPECT_TRUE(failing.errorMessage().has_value());
}
