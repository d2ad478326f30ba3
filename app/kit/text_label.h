#pragma once

#include "theme.h"

#include <QWidget>

namespace Quillstar {

// A line or paragraph of plain text in one of the kit's text styles. Its
// colour comes from the palette at paint time, so it follows the appearance.
// Long text wraps, up to a maximum number of lines when one is set, the last
// of which then ends in an ellipsis.
class TextLabel : public QWidget {
    Q_OBJECT

public:
    TextLabel(const QString& text, Theme::TextStyle style, Theme::Tone tone = Theme::Tone::primary, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void setWeight(QFont::Weight weight);
    void setTone(Theme::Tone tone);
    Theme::Tone tone() const { return m_tone; }
    // 0 (the default for wrapping text): as many lines as the text needs.
    void setMaximumLines(int lines);
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList lines(int width) const;
    int lineHeight() const;

    QString m_text;
    Theme::TextStyle m_style;
    QFont::Weight m_weight = QFont::Normal;
    Theme::Tone m_tone;
    bool m_wrap = false;
    int m_maximumLines = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace Quillstar
