#pragma once

#include "theme_colours.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace Quillstar {

// A small capsule label with an optional coloured dot before its text. The
// dot's colour is worked out from the palette at paint time, so it follows
// the appearance.
class Chip : public QWidget {
    Q_OBJECT

public:
    explicit Chip(const QString& text, ThemeColours::Colour dot = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    std::optional<QColor> dot() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ThemeColours::Colour m_dot;
};

} // namespace Quillstar
