// The growing text field takes the height of its lines as they wrap at its
// width, whatever changed last: its text, its width or its font.
#include "kit/growing_text_edit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

// One long sentence; joined to itself with newlines, it makes separate paragraphs whose lines wrap
// at the test widths.
const QString words = QStringLiteral(
    "Plans fail on Mondays because the week has already started without them, so write the plan on Friday instead.");

// The height of the field's text laid out at its present width, margins
// included (the last paragraph's box holds the bottom one).
int textHeight(GrowingTextEdit& field)
{
    // Counts the top margin once, then adds each block's wrapped height from the document layout.
    qreal height = field.document()->documentMargin();
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        height += field.document()->documentLayout()->blockBoundingRect(block).height();
    // Truncation drops any fractional pixel, so the lower bound below never asks for more than a
    // whole pixel row.
    return int(height);
}

} // namespace

// Each case builds a fresh window and field, applies its change, then shows the window and runs
// events so the layout settles before anything is measured.
TEST(GrowingTextEdit, HeightFollowsTheTextItsWidthAndItsFont)
{
    struct Case {
        const char* what;
        std::function<void(QWidget& window, GrowingTextEdit& field)> change;
    };
    const Case cases[] = {
        {"text set before it shows", [](QWidget&, GrowingTextEdit& field) { field.setPlainText(words + '\n' + words); }},
        {"text set while shown",
         [](QWidget& window, GrowingTextEdit& field) {
             window.show();
             // Running events here lets the first show and layout finish, so the text change below
             // reaches a field that has already been laid out.
             QCoreApplication::processEvents();
             field.setPlainText(words + '\n' + words);
         }},
        {"narrowed",
         [](QWidget& window, GrowingTextEdit& field) {
             field.setPlainText(words);
             window.show();
             QCoreApplication::processEvents();
             // Narrowing from 320 to 180 pixels makes the same text wrap onto more lines, so the
             // field must grow.
             window.resize(180, window.height());
         }},
        {"widened",
         [](QWidget& window, GrowingTextEdit& field) {
             // The width is set before the first show, so the first layout is narrow; widening to
             // 700 afterwards must shrink the field.
             window.resize(180, window.height());
             field.setPlainText(words);
             window.show();
             QCoreApplication::processEvents();
             window.resize(700, window.height());
         }},
        {"larger font",
         [](QWidget& window, GrowingTextEdit& field) {
             field.setPlainText(words);
             window.show();
             QCoreApplication::processEvents();
             QFont font = field.font();
             // Doubling the point size makes every line taller without touching the text.
             font.setPointSizeF(font.pointSizeF() * 2);
             field.setFont(font);
         }},
        {"cleared",
         [](QWidget& window, GrowingTextEdit& field) {
             field.setPlainText(words + '\n' + words);
             window.show();
             QCoreApplication::processEvents();
             // A cleared document still has one empty block, which is why the upper bound below
             // uses at least one line height.
             field.clear();
         }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(320, 400);
        // The layout and the field are parented to the window, so both go away with it at the end
        // of each iteration.
        auto* column = new QVBoxLayout(&window);
        auto* field = new GrowingTextEdit(1, 0);
        column->addWidget(field);
        // The stretch below the field takes the spare height of the 400-pixel window, so the
        // field's height comes from the field itself.
        column->addStretch(1);
        c.change(window, *field);
        // This is harmless when the case already showed the window, and it shows the window for
        // the case that never did.
        window.show();
        QCoreApplication::processEvents();

        const int lineHeight = field->fontMetrics().lineSpacing();
        const int content = textHeight(*field);
        EXPECT_GE(field->viewport()->height(), content) << c.what << ": cut";
        // Less than one line of slack is allowed; for example, with lineHeight 17 and content 102
        // the viewport must be between 102 and 118 pixels.
        EXPECT_LT(field->viewport()->height(), std::max(content, lineHeight) + lineHeight) << c.what << ": room for more lines";
        field->moveCursor(QTextCursor::End);
        // Everything fits, so moving the cursor to the end must not scroll.
        EXPECT_EQ(field->verticalScrollBar()->value(), 0) << c.what;
    }
}

TEST(GrowingTextEdit, PastItsMostLinesItScrollsToTheEnd)
{
    QWidget window;
    window.resize(320, 600);
    auto* column = new QVBoxLayout(&window);
    auto* field = new GrowingTextEdit(2, 4);
    column->addWidget(field);
    column->addStretch(1);
    window.show();
    QCoreApplication::processEvents();
    // The height with no text is the baseline that the growth is measured from.
    const int empty = field->height();
    EXPECT_FALSE(field->verticalScrollBar()->isVisible());

    field->setPlainText(words + '\n' + words + '\n' + words);
    QCoreApplication::processEvents();
    // Three paragraphs make the field exactly two line spacings taller than when empty, give or
    // take one pixel for rounding.
    EXPECT_NEAR(field->height(), empty + 2 * field->fontMetrics().lineSpacing(), 1);
    EXPECT_TRUE(field->verticalScrollBar()->isVisible());
    field->moveCursor(QTextCursor::End);
    // cursorRect is in viewport coordinates, so this checks that the caret is actually visible
    // after scrolling.
    EXPECT_TRUE(field->viewport()->rect().contains(field->cursorRect()));
    EXPECT_EQ(field->verticalScrollBar()->value(), field->verticalScrollBar()->maximum());
}

} // namespace Quillstar
