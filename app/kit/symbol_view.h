#pragma once

#include "theme.h"
#include "theme_colours.h"

#include <QWidget>

namespace Quillstar {

// A symbol drawn at a fixed size in one of the kit's tones, or in another
// colour of the palette (a passed check's green); either is worked out when
// it is drawn, so it follows the appearance.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    SymbolView(const QString& symbol, int size, Theme::Tone tone = Theme::Tone::primary, QWidget* parent = nullptr);
    SymbolView(const QString& symbol, int size, ThemeColours::Colour colour, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    Theme::Tone tone() const { return m_tone; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
    Theme::Tone m_tone;
    ThemeColours::Colour m_colour;
};

} // namespace Quillstar
