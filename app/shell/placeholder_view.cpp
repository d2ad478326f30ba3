/*
 * Shows a bold title over a secondary note, both wrapped and centred. Equal stretches above and
 * below keep the pair in the middle of the space. The accessors read and write the labels' text
 * directly, with nothing stored alongside.
 */
#include "placeholder_view.h"

#include "kit/text_label.h"

#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int textWidth = 420;

} // namespace

PlaceholderView::PlaceholderView(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent),
      m_title(new TextLabel(title, Theme::TextStyle::title)),
      m_note(new TextLabel(note, Theme::TextStyle::body, Theme::Tone::secondary))
{
    m_title->setWeight(QFont::Bold);
    // Both labels wrap at no more than 420 pixels, so long text stays in a narrow centred column.
    for (TextLabel* label : {m_title, m_note}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        label->setMaximumWidth(textWidth);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_note, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QString PlaceholderView::title() const
{
    return m_title->text();
}

QString PlaceholderView::note() const
{
    return m_note->text();
}

void PlaceholderView::setTitle(const QString& title)
{
    m_title->setText(title);
}

void PlaceholderView::setNote(const QString& note)
{
    m_note->setText(note);
}

} // namespace Quillstar
