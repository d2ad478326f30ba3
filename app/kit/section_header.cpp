/*
 * Builds a section header as one horizontal row: a demi-bold title, then, only when a count is
 * given, that count formatted for the current locale in a secondary tone, then a stretch that
 * pushes any trailing widget to the right edge.
 */
#include "section_header.h"

#include "text_label.h"

#include <QHBoxLayout>
#include <QLocale>

namespace Quillstar {

SectionHeader::SectionHeader(const QString& title, std::optional<int> count, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_title = new TextLabel(title, Theme::TextStyle::title3);
    m_title->setWeight(QFont::DemiBold);
    row->addWidget(m_title);
    if (count) {
        m_count = new TextLabel(QLocale().toString(*count), Theme::TextStyle::title3, Theme::Tone::secondary);
        row->addWidget(m_count);
    }
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing);
    setAccessibleName(title);
}

QString SectionHeader::title() const
{
    return m_title->text();
}

std::optional<QString> SectionHeader::countText() const
{
    // No count label is created when the constructor gets no count, so callers get nothing rather
    // than an empty string.
    if (!m_count)
        return std::nullopt;
    return m_count->text();
}

} // namespace Quillstar
