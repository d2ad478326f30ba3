/*
 * Builds a form section: an optional indented header, a card holding the rows, and footers below
 * the card. Rows and blocks go into the card's vertical layout with no spacing between them. The
 * card draws a hairline above each shown form row except the topmost, finding the rows among its
 * descendants at paint time. The lines therefore follow rows that are shown, hidden or nested
 * inside blocks, with no bookkeeping.
 */
#include "form_section.h"

#include "form_row.h"
#include "card.h"
#include "text_label.h"
#include "theme.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Quillstar {

namespace {

constexpr int inset = 14;

// The card of a section: it draws a hairline above every shown row but the
// first, wherever the row sits (rows of a nested block included).
class SectionCard : public QWidget {
public:
    SectionCard() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCard(painter, rect(), palette());
        QList<int> tops;
        // Every descendant form row, nested ones included, is found afresh on each paint.
        for (const FormRow* row : findChildren<FormRow*>())
            if (row->isVisibleTo(this))
                tops.append(row->mapTo(this, QPoint(0, 0)).y());
        // Children come in creation order, not screen order, so the tops are sorted before the
        // first one is skipped.
        std::sort(tops.begin(), tops.end());
        painter.setPen(QPen(Theme::separator(palette()), 1));
        // Starting at the second top leaves the first row with no line above it.
        for (qsizetype i = 1; i < tops.size(); ++i)
            painter.drawLine(inset, tops[i], width() - inset, tops[i]);
    }
};

} // namespace

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // An empty header leaves out the title row altogether.
    if (!header.isEmpty()) {
        auto* title = new TextLabel(header, Theme::TextStyle::callout, Theme::Tone::secondary);
        title->setWeight(QFont::DemiBold);
        auto* indent = new QHBoxLayout;
        indent->setContentsMargins(inset, 0, inset, 0);
        indent->addWidget(title);
        column->addLayout(indent);
    }
    m_card = new SectionCard;
    m_rows = new QVBoxLayout(m_card);
    // Two pixels at the top and bottom keep the first and last rows off the card's outline.
    m_rows->setContentsMargins(0, 2, 0, 2);
    m_rows->setSpacing(0);
    column->addWidget(m_card);
    m_footers = new QVBoxLayout;
    m_footers->setContentsMargins(inset, 0, inset, 0);
    m_footers->setSpacing(4);
    column->addLayout(m_footers);
}

FormRow* FormSection::addRow(const QString& label, QWidget* control)
{
    auto* row = new FormRow(label, control);
    m_rows->addWidget(row);
    return row;
}

FormRow* FormSection::addRow(QWidget* content)
{
    auto* row = new FormRow(content);
    m_rows->addWidget(row);
    return row;
}

void FormSection::addBlock(QWidget* block)
{
    m_rows->addWidget(block);
}

TextLabel* FormSection::addFooter(const QString& text)
{
    auto* footer = new TextLabel(text, Theme::TextStyle::callout, Theme::Tone::secondary);
    footer->setWordWrap(true);
    // A fixed vertical policy keeps each footer at the height of its wrapped text.
    footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_footers->addWidget(footer);
    return footer;
}

} // namespace Quillstar
