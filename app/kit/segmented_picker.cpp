/*
 * Draws a picker of joined segments. The picker paints a rounded sunken track over its whole
 * rectangle, and each segment, a checkable button laid edge to edge in a row with no spacing,
 * paints its own tile inset onto that track. One exclusive button group keeps a single segment
 * checked and reports it by id. Each segment chooses its look from its checked, hover and
 * keyboard-focus state alone, so the widget style's checked-button drawing never shows.
 */
#include "segmented_picker.h"

#include "theme.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace Quillstar {

namespace {

// The inset leaves a two-pixel band of track showing around every tile, which is what makes the
// chosen tile look raised above the track.
constexpr int trackInset = 2;
constexpr qreal trackRadius = 7;
constexpr qreal tileRadius = 5;
constexpr int textPadding = 14;
constexpr int verticalPadding = 7;

class Segment : public QAbstractButton {
public:
    Segment(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        // Measured in the chosen weight, so choosing never changes the width.
        const QFontMetrics metrics(chosenFont());
        // Example: text 40 pixels wide in the demi-bold font with a line height of 16 gives a hint
        // of 68 by 23.
        return {metrics.horizontalAdvance(text()) + 2 * textPadding, metrics.height() + verticalPadding};
    }
    // The minimum equals the hint, so a narrow row cannot squeeze a segment below its full label
    // width.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = this->palette();
        const bool dark = Theme::isDark(palette);
        const QRectF tile = QRectF(rect()).adjusted(trackInset, trackInset, -trackInset, -trackInset);
        if (isChecked()) {
            painter.setPen(QPen(Theme::separator(palette), 0.8));
            // In a dark palette the chosen tile is a translucent white wash instead of the base
            // colour, so it still reads as raised over the dark track.
            painter.setBrush(dark ? QColor(255, 255, 255, 58) : palette.color(QPalette::Base));
            painter.drawRoundedRect(tile, tileRadius, tileRadius);
        } else if (underMouse() && isEnabled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 14));
            painter.drawRoundedRect(tile, tileRadius, tileRadius);
        }
        if (hasFocus() && m_keyboardFocus) {
            QColor ring = Theme::accent(palette);
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(tile, tileRadius, tileRadius);
        }
        // The chosen segment draws in the same demi-bold font that sizeHint measured, so its text
        // fits the width reserved for it.
        painter.setFont(isChecked() ? chosenFont() : font());
        painter.setPen(Theme::tone(palette, isEnabled() ? Theme::Tone::primary : Theme::Tone::tertiary));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // The ring follows the keyboard; focus the window handed over on its
        // own would look like a second choice.
        const Qt::FocusReason reason = event->reason();
        m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        QAbstractButton::focusInEvent(event);
    }

private:
    bool m_keyboardFocus = false;

    QFont chosenFont() const
    {
        QFont chosen = font();
        chosen.setWeight(QFont::DemiBold);
        return chosen;
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this)), m_row(new QHBoxLayout(this))
{
    // Exclusive: checking one segment unchecks the one checked before it.
    m_group->setExclusive(true);
    // As tall as its segments, also in a taller row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
}

QAbstractButton* SegmentedPicker::addSegment(const QString& text, int id)
{
    auto* segment = new Segment(text, this);
    // With the default id of -1 the group assigns its own negative id to the segment.
    m_group->addButton(segment, id);
    m_row->addWidget(segment);
    return segment;
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::tone(palette(), Theme::Tone::quaternary));
    // The track is painted here, before the child segments draw their tiles on top of it.
    painter.drawRoundedRect(QRectF(rect()), trackRadius, trackRadius);
}

} // namespace Quillstar
