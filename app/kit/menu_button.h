#pragma once

#include <QToolButton>

namespace Quillstar {

// A button that opens its menu at once. Its text (and symbol, when it has
// one) and a small downward chevron each get room of their own, so the
// chevron never covers the text.
class MenuButton : public QToolButton {
    Q_OBJECT

public:
    explicit MenuButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quillstar
