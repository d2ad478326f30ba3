#pragma once

#include <QPushButton>

namespace Quillstar {

// The filled button of a screen's main action, tinted with the button accent.
class ProminentButton : public QPushButton {
    Q_OBJECT

public:
    enum class Size { regular, large };

    explicit ProminentButton(const QString& text, Size size = Size::regular, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Size m_size;
};

// Makes a standard push button the large size that stands beside a large prominent one.
void makeLarge(QPushButton* button);

} // namespace Quillstar
