#pragma once

#include <QRect>
#include <QWidget>
#include <optional>

namespace Quillstar {

// An invisible widget that a settings tab places behind its content: while
// `expanded` is true it grows the settings window to the height its content
// needs (700 points of content), never beyond the screen's usable area and
// never smaller. Nothing happens when `expanded` turns false again.
class SettingsWindowExpansion : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentHeight = 700;
    // A window this close to the target is left alone.
    static constexpr int tolerance = 1;

    explicit SettingsWindowExpansion(QWidget* parent = nullptr);

    bool expanded() const { return m_expanded; }
    // Stores the value and checks the window size once the window has laid
    // out its new content (at the next turn of the event loop).
    void setExpanded(bool expanded);
    // Grows the window now when it is expanded and too short.
    void expandIfNeeded();

    // The window frame after growing `frame` to `targetHeight` inside
    // `visible` (screen coordinates, y downwards): its top stays where it is
    // but inside the usable area, and it moves up only as far as it must to
    // stay above the usable area's bottom. Nothing when the frame is already
    // within the tolerance of the target or taller.
    static std::optional<QRect> grownFrame(const QRect& frame, const QRect& visible, int targetHeight);

protected:
    bool event(QEvent* event) override;

private:
    bool m_expanded = false;
};

} // namespace Quillstar
