#include "placeholder_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Quillstar {

PlaceholderView::PlaceholderView(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title)), m_note(new QLabel(note))
{
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    for (QLabel* label : {m_title, m_note}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    m_note->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    layout->addStretch();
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
