// Every sheet opens with the keyboard in its first field, and Tab goes
// through the content as it reads, top to bottom, and then to the buttons.
#include "kit/sheet_scaffold.h"
#include "measurements/goal_editor.h"
#include "measurements/outcome_editor.h"
#include "research/campaign_link_view.h"
#include "research/plan_review_view.h"
#include "workspace/action_editor.h"
#include "workspace/finding_editor.h"
#include "workspace/product_editor.h"

#include "tests/app/shell/sample_sheets.h"
#include "tests/support/sample_records.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

// The sheet, owned here, and the widget that should hold keyboard focus once it is shown.
struct Opened {
    std::unique_ptr<SheetScaffold> sheet;
    QWidget* firstField;
};

struct Case {
    const char* name;
    std::function<Opened()> open;
};

// Field is anything std::invoke can apply to the sheet, in practice a member function pointer such
// as &ProductEditor::nameField.
template <typename Sheet, typename Field>
Opened opened(std::unique_ptr<Sheet> sheet, Field field)
{
    // The field has to be read before the move on the next line, which leaves `sheet` empty.
    QWidget* first = std::invoke(field, *sheet);
    return {std::move(sheet), first};
}

// The controls Tab visits, in order, once round the sheet from its focus.
QList<QWidget*> tabStops(QWidget* sheet)
{
    // Walks nextInFocusChain from the current focus widget until it comes back round to it, so the
    // sheet must already have a focus widget.
    QList<QWidget*> stops;
    QWidget* start = sheet->focusWidget();
    QWidget* widget = start;
    do {
        // A widget counts as a stop only if it takes Tab focus, is visible within the sheet, is
        // enabled, lies inside the sheet and has no focus proxy.
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(sheet) && widget->isEnabled()
            && sheet->isAncestorOf(widget) && !widget->focusProxy())
            stops.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return stops;
}

// Whether `next` comes after `previous` as a reader goes: further down, or
// on the same line further right.
bool readsAfter(const QWidget* previous, const QWidget* next, const QWidget* sheet)
{
    const QRect a(previous->mapTo(sheet, QPoint(0, 0)), previous->size());
    const QRect b(next->mapTo(sheet, QPoint(0, 0)), next->size());
    // QRect::bottom() is top + height - 1, so for a field at y 10 with height 20 (bottom 29), a
    // next widget whose top is 29 or more counts as below it.
    if (b.top() >= a.bottom())
        return true;
    // The two rows overlap vertically; for instance a at x 0 and b at x 120 on the same line reads
    // as after, while b at x 0 does not.
    const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
    return sameLine && b.left() > a.left();
}

QPushButton* cancelButton(const SheetScaffold& sheet)
{
    // Cancel is found by its title, since the scaffold hands out only the delete and confirm
    // buttons; nullptr when none matches.
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == QLatin1String(SheetScaffold::cancelTitle))
            return button;
    return nullptr;
}

} // namespace

TEST(Sheets, EveryOneOpensWithTheKeyboardInItsFirstFieldAndTabsToTheButtonsLast)
{
    const Product product = Samples::product();
    // Each lambda builds a fresh sheet only when it is called; "plan review" takes its first row's
    // title as the first field, so its sample must have at least one row.
    const Case cases[] = {
        {"product editor",
         [&] {
             return opened(std::make_unique<ProductEditor>(product, false, [](const Product&) {}), &ProductEditor::nameField);
         }},
        {"new product",
         [&] {
             Product fresh;
             fresh.id = QUuid::createUuid();
             return opened(std::make_unique<ProductEditor>(fresh, true, [](const Product&) {}), &ProductEditor::nameField);
         }},
        {"action editor",
         [&] { return opened(SampleSheets::actionEditor(product), &ActionEditor::titleField); }},
        {"finding editor", [&] { return opened(SampleSheets::findingEditor(product), &FindingEditor::nameField); }},
        {"goal editor",
         [&] {
             return opened(std::make_unique<GoalEditor>(product.id, [](const MeasuredGoal&) { return true; }),
                           &GoalEditor::targetField);
         }},
        {"outcome editor",
         [&] {
             return opened(std::make_unique<OutcomeEditor>(product.id, [](const ManualOutcome&) { return true; }),
                           &OutcomeEditor::valueField);
         }},
        {"campaign link",
         [&] {
             return opened(std::make_unique<CampaignLinkView>(QString(), QStringLiteral("Forum"), [](const QString&) {}),
                           &CampaignLinkView::destinationField);
         }},
        {"plan review",
         [&] {
             auto sheet = SampleSheets::planReview(product);
             QWidget* title = sheet->rows().first().title;
             return Opened{std::move(sheet), title};
         }},
    };
    for (const Case& c : cases) {
        Opened open = c.open();
        // Focus is given out when the shown sheet's events run, so the check comes after
        // processEvents.
        open.sheet->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(open.sheet->focusWidget(), open.firstField) << c.name;

        QList<QWidget*> bar;
        // The bar keeps the button order delete, cancel, confirm and drops any button that is
        // hidden or disabled.
        for (QPushButton* button : {open.sheet->deleteButton(), cancelButton(*open.sheet), open.sheet->confirmButton()})
            if (button->isVisibleTo(open.sheet.get()) && button->isEnabled())
                bar.append(button);
        ASSERT_FALSE(bar.isEmpty()) << c.name;

        // Round from the bar's last button: the content top to bottom, then the bar.
        QList<QWidget*> stops = tabStops(open.sheet.get());
        // Rotates the loop so it starts just after the bar's last button: with stops [b2, c1, c2,
        // b1] and bar [b1, b2], end is 0 and the result is [c1, c2, b1, b2].
        const qsizetype end = stops.indexOf(bar.last());
        ASSERT_GE(end, 0) << c.name;
        stops = stops.mid(end + 1) + stops.first(end + 1);
        // The rotated loop must end with exactly the bar, in its order.
        EXPECT_EQ(stops.mid(stops.size() - bar.size()), bar) << c.name;
        const QList<QWidget*> content = stops.first(stops.size() - bar.size());
        ASSERT_FALSE(content.isEmpty()) << c.name;
        // Every pair of neighbouring content stops must follow reading order.
        for (qsizetype i = 1; i < content.size(); ++i)
            EXPECT_TRUE(readsAfter(content[i - 1], content[i], open.sheet.get()))
                << c.name << ": stop " << i << " (" << content[i]->metaObject()->className() << " "
                << content[i]->accessibleName().toStdString() << ")";
        for (QWidget* stop : content)
            EXPECT_FALSE(qobject_cast<QScrollArea*>(stop)) << c.name;
    }
}

} // namespace Quillstar
