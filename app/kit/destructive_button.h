#pragma once

#include <QPushButton>

namespace Quillstar {

// The button of an action that cannot be undone ("Delete…", "Delete
// Product"): the style's push button with its title in the theme's red for
// buttons, which keeps 4.5:1 on the fill in every state the style draws.
//
// It never takes the style's tint for the default button, which lightens the
// fill in dark and darkens it in light past where the red reads. Such a
// button is only the default while it has the keyboard (a dialog makes the
// focused button its default), and the focus outline the style draws then
// says so.
class DestructiveButton : public QPushButton {
    Q_OBJECT

public:
    explicit DestructiveButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quillstar
