#pragma once

#include <QWidget>

namespace Quillstar {

// A one-pixel separator line in the theme's separator colour, drawn from
// `inset` pixels in (so a line between rows can start where their text starts).
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(int inset = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_inset;
};

} // namespace Quillstar
