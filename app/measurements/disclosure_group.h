#pragma once

#include <QWidget>

class QToolButton;

namespace Quillstar {

// A titled group that starts collapsed and shows its content when opened.
class DisclosureGroup : public QWidget {
    Q_OBJECT

public:
    DisclosureGroup(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QToolButton* toggle() const { return m_toggle; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton* m_toggle;
    QWidget* m_content;
};

} // namespace Quillstar
