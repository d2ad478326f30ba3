#pragma once

#include <QAbstractButton>

namespace Quillstar {

// An on/off switch: a pill with a knob, in the accent colour when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quillstar
