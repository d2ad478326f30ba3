// Every multi-line field of every sheet shows all of its lines, or, past its
// most, a scroll bar that reaches the last one, however its text arrives: in
// the field before the sheet shows, after, pasted or typed; at the sheet's
// smallest and a wide size; light and dark. Inside a sheet's scroll pane, the
// caret of the field being typed in stays in sight.
#include "kit/growing_text_edit.h"
#include "kit/scroll_pane.h"
#include "measurements/editor_fields.h"
#include "measurements/outcome_editor.h"
#include "measurements/reading_editor.h"
#include "posts/post_selection.h"
#include "research/campaign_link_view.h"
#include "research/plan_review_view.h"
#include "shell/appearance.h"
#include "studio/post_studio_view.h"
#include "workspace/action_editor.h"
#include "workspace/finding_editor.h"
#include "workspace/product_editor.h"

#include "tests/app/shell/sample_sheets.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/app/studio/studio_fixture.h"
#include "tests/support/sample_records.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>

namespace Quillstar {

namespace {

// Three paragraphs, the first long enough to wrap in any field.
const QStringList paragraphs = {
    QStringLiteral("Write one honest post a week about what the product does for people who plan their launches alone, "
                   "and answer every comment on it within a day, so that the first readers become the first users."),
    QStringLiteral("Then ask two of them what almost stopped them."),
    QStringLiteral("Keep the answers for the next post."),
};
// One long unbroken line, for the single-line inputs whose result a
// multi-line field shows.
const QString campaign = QStringLiteral("spring-launch-for-people-who-plan-alone-with-a-long-campaign-name-2026");

enum class Arrival { before, after, pasted, typed };
constexpr const char* arrivalNames[] = {"set before it shows", "set after", "pasted", "typed"};

// A field the test checks and the control its text is given through: the
// field itself, or a line whose result the field shows.
struct Field {
    QPointer<GrowingTextEdit> shown;
    QPointer<QWidget> input;
};

struct Opened {
    std::shared_ptr<void> keep; // what the sheet works on, alive as long as the sheet
    std::unique_ptr<QWidget> sheet;
    // Looked up anew each time: the studio builds its editors as the selection changes.
    std::function<QList<Field>()> fields;
};

struct Case {
    const char* name;
    std::function<Opened()> open;
};

QList<Field> own(const QList<GrowingTextEdit*>& fields)
{
    QList<Field> all;
    for (GrowingTextEdit* field : fields)
        all.append(Field{field, field});
    return all;
}

void give(const Field& field, Arrival arrival)
{
    auto* plain = qobject_cast<QPlainTextEdit*>(field.input.data());
    auto* line = qobject_cast<QLineEdit*>(field.input.data());
    ASSERT_TRUE(plain || line);
    const QString text = plain ? paragraphs.join(QLatin1Char('\n')) : campaign;
    switch (arrival) {
    case Arrival::before:
    case Arrival::after:
        plain ? plain->setPlainText(text) : line->setText(text);
        break;
    case Arrival::pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field.input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field.input, Qt::Key_V, Qt::ControlModifier);
        break;
    case Arrival::typed:
        QTest::keyClick(field.input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field.input, Qt::Key_Delete);
        if (line) {
            QTest::keyClicks(field.input, text);
            break;
        }
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field.input, Qt::Key_Return);
            QTest::keyClicks(field.input, paragraphs[i]);
        }
        break;
    }
}

// A field's new height climbs the boxes around it one pass of the event
// loop each; a few passes more than the sheets are deep lets it arrive.
void settle()
{
    for (int pass = 0; pass < 16; ++pass)
        QCoreApplication::processEvents();
}

QScrollArea* enclosingScrollArea(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    return nullptr;
}

// The field shows every line, or stands at its most with a bar that reaches
// the end; it lies within the sheet or within a pane that scrolls to it.
void expectWhole(QWidget& sheet, GrowingTextEdit& field, const std::string& where)
{
    int lines = 0;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        field.document()->documentLayout()->blockBoundingRect(block); // lays the paragraph out at the field's width
        lines += block.layout()->lineCount();
    }
    EXPECT_GT(lines, 2) << where << ": the text should take several lines";

    QScrollBar* bar = field.verticalScrollBar();
    field.moveCursor(QTextCursor::End);
    settle();
    const bool scrolls = bar->value() > 0;
    EXPECT_TRUE(field.viewport()->rect().contains(field.cursorRect())) << where << ": the last line is out of sight";
    if (scrolls) {
        EXPECT_TRUE(bar->isVisible()) << where << ": text cut with no scroll bar (" << lines << " lines in "
                                      << field.viewport()->height() << " px)";
        EXPECT_GT(field.maximumLines(), 0) << where;
        EXPECT_GT(lines, field.maximumLines()) << where << ": scrolls before its most lines";
        EXPECT_EQ(bar->value(), bar->maximum()) << where;
    } else {
        EXPECT_FALSE(bar->isVisible()) << where << ": a scroll bar beside text that fits";
    }
    field.moveCursor(QTextCursor::Start);

    // No box around the field cuts it: every one holds it whole.
    for (QWidget* box = field.parentWidget(); box && box != &sheet; box = box->parentWidget()) {
        if (qobject_cast<QScrollArea*>(box->parentWidget() ? box->parentWidget()->parentWidget() : nullptr))
            break; // the pane's page; the pane itself scrolls
        EXPECT_TRUE(box->rect().contains(QRect(field.mapTo(box, QPoint(0, 0)), field.size())))
            << where << ": cut by the " << box->metaObject()->className() << " around it";
    }
    if (QScrollArea* area = enclosingScrollArea(&field)) {
        QWidget* page = area->widget();
        const QRect onPage(field.mapTo(page, QPoint(0, 0)), field.size());
        EXPECT_TRUE(page->rect().contains(onPage)) << where << ": outside its pane";
        EXPECT_LE(page->width(), area->viewport()->width()) << where << ": the pane is cut at the side";
        EXPECT_TRUE(page->height() <= area->viewport()->height() || area->verticalScrollBar()->isVisible())
            << where << ": the pane is cut with no scroll bar";
        EXPECT_TRUE(sheet.rect().contains(QRect(area->mapTo(&sheet, QPoint(0, 0)), area->size()))) << where;
    } else {
        EXPECT_TRUE(sheet.rect().contains(QRect(field.mapTo(&sheet, QPoint(0, 0)), field.size())))
            << where << ": outside the sheet";
    }
}

template <typename Sheet>
Opened sheetOf(std::unique_ptr<Sheet> sheet, std::function<QList<Field>(Sheet&)> fields)
{
    Sheet* shown = sheet.get();
    return {nullptr, std::move(sheet), [shown, fields] { return fields(*shown); }};
}

Opened studio(std::function<PostSelection(const SocialPost&)> selection)
{
    auto fixture = std::make_shared<StudioFixture::Studio>();
    GrowthAction action = Samples::action(fixture->product.id, QStringLiteral("Post a guide"));
    SocialPost post = Samples::post({Samples::slide(QStringLiteral("One")), Samples::slide(QStringLiteral("Two"))});
    post.platformIDs = {QStringLiteral("instagram"), QStringLiteral("reddit")};
    action.post = post;
    EXPECT_TRUE(fixture->actions.save(action));
    auto view = std::make_unique<PostStudioView>(*fixture->stored(action.id), fixture->product, fixture->actions.actions(),
                                                 fixture->research.findings(),
                                                 StudioStores{fixture->actions, &fixture->research, *fixture->ai, fixture->usage},
                                                 fixture->places(), fixture->studioHost());
    PostStudioView* shown = view.get();
    shown->studio().setSelection(selection(shown->studio().post()));
    return {fixture, std::move(view), [shown] { return own(shown->editor()->findChildren<GrowingTextEdit*>()); }};
}

// Every sheet with a multi-line field, opened on `product`.
QList<Case> sheetsWithMultiLineFields(const Product& product)
{
    return {
        {"product editor",
         [&] {
             return sheetOf<ProductEditor>(std::make_unique<ProductEditor>(product, false, [](const Product&) {}), [](ProductEditor& s) {
                 return own({s.descriptionField(), s.audienceField(), s.goalField()});
             });
         }},
        {"finding editor",
         [&] {
             return sheetOf<FindingEditor>(SampleSheets::findingEditor(product), [](FindingEditor& s) {
                 return own({s.audienceField(), s.reasonField(), s.approachField(), s.rulesField()});
             });
         }},
        {"action editor",
         [&] {
             return sheetOf<ActionEditor>(SampleSheets::actionEditor(product), [](ActionEditor& s) {
                 return own({s.titleField(), s.notesField(), s.draftField()});
             });
         }},
        {"plan review",
         [&] {
             return sheetOf<PlanReviewView>(SampleSheets::planReview(product), [](PlanReviewView& s) {
                 const PlanReviewView::Row& row = s.rows().first();
                 return own({row.channel, row.why, row.draft});
             });
         }},
        {"campaign link",
         [&] {
             return sheetOf<CampaignLinkView>(
                 std::make_unique<CampaignLinkView>(QStringLiteral("https://tidepool.example/launch"), QStringLiteral("newsletter"),
                                                    [](const QString&) {}),
                 [](CampaignLinkView& s) { return QList<Field>{{s.linkField(), s.campaignField()}}; });
         }},
        {"reading editor",
         [&] {
             return sheetOf<ReadingEditor>(std::make_unique<ReadingEditor>(Samples::goal(product.id), [](const GoalReading&) { return true; }),
                                           [](ReadingEditor& s) { return own({s.noteField()}); });
         }},
        {"outcome editor",
         [&] {
             return sheetOf<OutcomeEditor>(std::make_unique<OutcomeEditor>(product.id, [](const ManualOutcome&) { return true; }),
                                           [](OutcomeEditor& s) { return own({s.noteField()}); });
         }},
        {"studio captions", [] { return studio([](const SocialPost&) { return PostSelection{PostSelection::Kind::captions}; }); }},
        {"studio slide", [] { return studio([](const SocialPost& post) { return PostSelection::slide(post.slides[0].id); }); }},
    };
}

} // namespace

TEST(MultiLineFields, ShowEveryLineOrScrollToTheEndInEverySheet)
{
    const Product product = Samples::product();
    const QList<Case> cases = sheetsWithMultiLineFields(product);
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const ShellTest::AppearanceScope appearance(mode);
        for (const Case& c : cases) {
            for (const Arrival arrival : {Arrival::before, Arrival::after, Arrival::pasted, Arrival::typed}) {
                // The sheet's smallest size, and a wide one where it can grow.
                QList<QSize> sizes;
                for (qsizetype at = 0; at == 0 || at < sizes.size(); ++at) {
                    Opened open = c.open();
                    if (at == 0) {
                        sizes = {open.sheet->minimumSize()};
                        const QSize wide = sizes.first().expandedTo({1600, 1000}).boundedTo(open.sheet->maximumSize());
                        if (wide != sizes.first())
                            sizes.append(wide);
                    }
                    const QSize size = sizes[at];
                    open.sheet->resize(size);
                    if (arrival == Arrival::before)
                        for (const Field& field : open.fields())
                            give(field, arrival);
                    open.sheet->show();
                    settle();
                    if (arrival != Arrival::before) {
                        for (const Field& field : open.fields()) {
                            ASSERT_TRUE(field.input);
                            give(field, arrival);
                        }
                        settle();
                    }
                    const QList<Field> fields = open.fields();
                    ASSERT_FALSE(fields.isEmpty()) << c.name;
                    for (qsizetype i = 0; i < fields.size(); ++i) {
                        ASSERT_TRUE(fields[i].shown) << c.name;
                        const std::string where = std::string(c.name) + ", field " + std::to_string(i + 1) + " ("
                                                  + fields[i].shown->accessibleName().toStdString() + "), "
                                                  + arrivalNames[int(arrival)] + ", " + std::to_string(size.width()) + "x"
                                                  + std::to_string(size.height())
                                                  + (mode == Appearance::Mode::dark ? ", dark" : ", light");
                        expectWhole(*open.sheet, *fields[i].shown, where);
                    }
                    // Pictures for people to look at, when asked for.
                    const QString pictures = qEnvironmentVariable("QUILLSTAR_PICTURES");
                    if (!pictures.isEmpty() && arrival == Arrival::pasted) {
                        QDir().mkpath(pictures);
                        open.sheet->grab().save(QDir(pictures).filePath(
                            QStringLiteral("fields-%1-%2x%3-%4.png")
                                .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(QLatin1String(mode == Appearance::Mode::dark ? "dark" : "light"))));
                    }
                }
            }
        }
    }
}

namespace {

// The caret, as the field draws it, lies inside the view of the pane around the field.
void expectCaretInSight(const QPlainTextEdit& field, const QScrollArea& pane, const std::string& where)
{
    const QRect caret(field.viewport()->mapTo(pane.viewport(), field.cursorRect().topLeft()), field.cursorRect().size());
    EXPECT_TRUE(pane.viewport()->rect().contains(caret))
        << where << ": the caret at " << caret.top() << ".." << caret.bottom() << " in a view of " << pane.viewport()->height() << " px";
}

// Presses `key` until the caret stops moving, looking after every press.
void walk(QPlainTextEdit& field, const QScrollArea& pane, int key, const std::string& where)
{
    for (int presses = 0; presses < 200; ++presses) {
        const int before = field.textCursor().position();
        QTest::keyClick(&field, Qt::Key(key));
        settle();
        expectCaretInSight(field, pane, where);
        if (field.textCursor().position() == before)
            return;
    }
    ADD_FAILURE() << where << ": the caret never stopped";
}

// The control Tab comes from to reach `widget`.
QWidget* previousTabStop(QWidget* widget)
{
    QWidget* window = widget->window();
    for (QWidget* before = widget->previousInFocusChain(); before != widget; before = before->previousInFocusChain()) {
        if ((before->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && before->isEnabled() && before->isVisibleTo(window)
            && window->isAncestorOf(before) && !before->focusProxy())
            return before;
    }
    return nullptr;
}

bool inSight(const QWidget& widget, const QScrollArea& pane)
{
    return QRect(widget.mapTo(pane.viewport(), QPoint(0, 0)), widget.size()).intersects(pane.viewport()->rect());
}

} // namespace

// Typing at the end of a long text, moving through it with the keys, and
// tabbing into a field the user had scrolled away from all keep the caret
// inside the sheet's scroll pane, in every sheet whose fields it scrolls.
TEST(MultiLineFields, TheCaretStaysInSightOfTheSheetsScrollPane)
{
    const Product product = Samples::product();
    QStringList sheetsWithAPane;
    for (const Case& c : sheetsWithMultiLineFields(product)) {
        Opened open = c.open();
        // At its smallest the sheet scrolls most.
        open.sheet->resize(open.sheet->minimumSize());
        open.sheet->show();
        settle();
        const QList<Field> fields = open.fields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QPointer<GrowingTextEdit> field = fields[i].shown;
            ASSERT_TRUE(field) << c.name;
            auto* pane = qobject_cast<ScrollPane*>(enclosingScrollArea(field));
            if (!pane)
                continue;
            if (!sheetsWithAPane.contains(QLatin1String(c.name)))
                sheetsWithAPane.append(QLatin1String(c.name));
            const std::string where = std::string(c.name) + ", field " + std::to_string(i + 1) + " ("
                                      + field->accessibleName().toStdString() + ")";

            // Ten lines more at the end of a long text, typed.
            field->setPlainText(paragraphs.join(QLatin1Char('\n')));
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            settle();
            for (int line = 1; line <= 10; ++line) {
                QTest::keyClick(field, Qt::Key_Return);
                QTest::keyClicks(field, QStringLiteral("Line %1 of a longer draft").arg(line));
                settle();
                ASSERT_TRUE(field) << where;
                expectCaretInSight(*field, *pane, where + ", typed line " + std::to_string(line));
            }
            // Pictures for people to look at, when asked for.
            if (const QString pictures = qEnvironmentVariable("QUILLSTAR_PICTURES"); !pictures.isEmpty()) {
                QDir().mkpath(pictures);
                open.sheet->grab().save(QDir(pictures).filePath(QStringLiteral("caret-%1-field-%2.png")
                                                                    .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))
                                                                    .arg(i + 1)));
            }
            // Up to the top, down to the bottom, up again and to the end at once.
            walk(*field, *pane, Qt::Key_Up, where + ", going up");
            walk(*field, *pane, Qt::Key_Down, where + ", going down");
            walk(*field, *pane, Qt::Key_Up, where + ", going up again");
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            settle();
            expectCaretInSight(*field, *pane, where + ", Ctrl+End");
        }

        // Every field of the pane, of one line or many, reached with Tab
        // from the control before it after the user scrolled both away.
        QList<QPointer<QWidget>> typedInto;
        for (QWidget* widget : open.sheet->findChildren<QWidget*>()) {
            const bool field = qobject_cast<QPlainTextEdit*>(widget)
                               || (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget->parentWidget())
                                   && !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()));
            if (field && widget->isVisible() && qobject_cast<ScrollPane*>(enclosingScrollArea(widget)))
                typedInto.append(widget);
        }
        int tabbedInto = 0;
        for (const QPointer<QWidget>& field : typedInto) {
            ASSERT_TRUE(field) << c.name;
            auto* pane = enclosingScrollArea(field);
            QWidget* previous = previousTabStop(field);
            ASSERT_TRUE(previous) << c.name;
            previous->setFocus(Qt::TabFocusReason);
            settle();
            const bool nearTop = field->mapTo(pane->widget(), QPoint(0, 0)).y() < pane->widget()->height() / 2;
            pane->verticalScrollBar()->triggerAction(nearTop ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
            settle();
            if (inSight(*field, *pane))
                continue; // the pane is too short to scroll it away
            QTest::keyClick(previous, Qt::Key_Tab);
            settle();
            const std::string where = std::string(c.name) + ", " + field->metaObject()->className() + " "
                                      + field->accessibleName().toStdString() + ", tabbed into";
            ASSERT_TRUE(field) << where;
            ASSERT_TRUE(field->hasFocus()) << where;
            ++tabbedInto;
            if (auto* plain = qobject_cast<QPlainTextEdit*>(field.data())) {
                expectCaretInSight(*plain, *pane, where);
            } else {
                EXPECT_TRUE(pane->viewport()->rect().contains(QRect(field->mapTo(pane->viewport(), QPoint(0, 0)), field->size())))
                    << where << ": the line is out of sight";
            }
        }
        if (sheetsWithAPane.contains(QLatin1String(c.name))) {
            EXPECT_GT(tabbedInto, 0) << c.name << ": no field could be scrolled out of sight";
        }
    }
    EXPECT_TRUE(sheetsWithAPane.contains(QStringLiteral("plan review"))) << sheetsWithAPane.join(QStringLiteral(", ")).toStdString();
}

} // namespace Quillstar
