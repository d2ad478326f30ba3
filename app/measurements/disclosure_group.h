#pragma once

#include <QWidget>

namespace Quillstar {

class DisclosureButton;

// A titled group that starts collapsed and shows its content when opened.
class DisclosureGroup : public QWidget {
    Q_OBJECT

public:
    DisclosureGroup(const QString& title, QWidget* content, QWidget* parent = nullptr);

    DisclosureButton* toggle() const { return m_toggle; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    DisclosureButton* m_toggle;
    QWidget* m_content;
};

} // namespace Quillstar
