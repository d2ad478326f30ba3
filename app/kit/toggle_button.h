#pragma once

#include <QAbstractButton>

namespace Quillstar {

// A small button that stays pressed, such as a day of the week: outlined
// while off, filled with the accent and marked with a check while on, so
// that its state reads at a glance in either appearance.
class ToggleButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace Quillstar
