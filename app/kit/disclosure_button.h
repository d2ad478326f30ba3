#pragma once

#include <QToolButton>

namespace Quillstar {

// The one control that shows and hides a part of a screen: an arrow that
// points right while the part is hidden and down while it shows, beside
// its title. Open or closed it is drawn flat, like a title; the arrow alone
// tells which.
class DisclosureButton : public QToolButton {
    Q_OBJECT

public:
    explicit DisclosureButton(const QString& title, QWidget* parent = nullptr);

    bool isExpanded() const { return isChecked(); }
    void setExpanded(bool expanded) { setChecked(expanded); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quillstar
