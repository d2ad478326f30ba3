/*
 * Pairs a DisclosureButton with a content widget in one column, starting collapsed, and keeps the
 * content's visibility in step with the button's expanded state.
 */
#include "disclosure_group.h"

#include "kit/disclosure_button.h"

#include <QVBoxLayout>

namespace Quillstar {

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), m_toggle(new DisclosureButton(title)), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
    column->addWidget(m_content);
    m_content->hide();
    // Clicks reach setExpanded through toggled; calling setExpanded from code sets the button and
    // the content together.
    connect(m_toggle, &QToolButton::toggled, this, &DisclosureGroup::setExpanded);
}

bool DisclosureGroup::isExpanded() const
{
    return m_toggle->isExpanded();
}

void DisclosureGroup::setExpanded(bool expanded)
{
    m_toggle->setExpanded(expanded);
    m_content->setVisible(expanded);
}

} // namespace Quillstar
