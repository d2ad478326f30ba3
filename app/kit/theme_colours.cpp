#include "theme_colours.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace Quillstar::ThemeColours {

namespace {

// Lives as a child of the widget it colours, so it goes with it.
class Binding : public QObject {
public:
    explicit Binding(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        watchParent();
    }

    static Binding& of(QWidget* widget)
    {
        for (QObject* child : widget->children())
            if (auto* binding = dynamic_cast<Binding*>(child))
                return *binding;
        return *new Binding(widget);
    }

    void setColour(QPalette::ColorRole role, const Colour& colour) { m_colours[role] = colour; }
    void setStyleSheet(StyleSheet sheet) { m_sheet = std::move(sheet); }

    void apply()
    {
        // Writing the palette or the style sheet announces a change to the
        // widget, which comes back here.
        if (m_applying)
            return;
        m_applying = true;
        const QPalette from = inherited(*m_widget);
        if (m_sheet) {
            // A widget with a style sheet keeps the palette it had when the
            // sheet was applied, whatever its parent or the application
            // changes to later; only applying the sheet again, even the same
            // one, works its palette out anew.
            const QString sheet = m_sheet(from);
            if (sheet != m_widget->styleSheet() || from != m_sheetFrom) {
                m_widget->setStyleSheet(sheet);
                m_sheetFrom = from;
            }
        }
        if (!m_colours.empty()) {
            QPalette palette = m_widget->palette();
            for (const auto& [role, colour] : m_colours)
                palette.setColor(role, colour(from));
            if (palette != m_widget->palette())
                m_widget->setPalette(palette);
        }
        m_applying = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application palette reaches the widgets one by one, in no set
        // order, so the widget may hear of it before its parent has the new
        // palette; and a widget with a style sheet is never handed its
        // parent's new palette at all. So the parent is watched too.
        if (watched == m_parent && watched != m_widget) {
            if (event->type() == QEvent::PaletteChange)
                apply();
            return false;
        }
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::ParentChange)
            watchParent();
        switch (event->type()) {
        // A new parent, or a parent whose palette changed, hands the widget
        // another palette; the desktop's switch between light and dark comes
        // as a new application palette and a theme change.
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
        case QEvent::ThemeChange:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchParent()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_widget->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
    }

    QWidget* m_widget;
    QPointer<QWidget> m_parent;
    std::map<QPalette::ColorRole, Colour> m_colours;
    StyleSheet m_sheet;
    QPalette m_sheetFrom;
    bool m_applying = false;
};

} // namespace

QPalette inherited(const QWidget& widget)
{
    const QWidget* parent = widget.isWindow() ? nullptr : widget.parentWidget();
    QPalette palette = parent ? parent->palette() : QApplication::palette(&widget);
    // A palette read while a window is inactive or disabled answers in that
    // group; the theme's colours are chosen from the active one.
    palette.setCurrentColorGroup(QPalette::Active);
    return palette;
}

void set(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Colour colour)
{
    Binding& binding = Binding::of(widget);
    for (const QPalette::ColorRole role : roles)
        binding.setColour(role, colour);
    binding.apply();
}

void setTone(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Theme::Tone tone)
{
    set(widget, roles, [tone](const QPalette& palette) { return Theme::tone(palette, tone); });
}

void setStyleSheet(QWidget* widget, StyleSheet sheet)
{
    Binding& binding = Binding::of(widget);
    binding.setStyleSheet(std::move(sheet));
    binding.apply();
}

void setStyleSheet(QWidget* widget, const QString& sheet)
{
    setStyleSheet(widget, [sheet](const QPalette&) { return sheet; });
}

} // namespace Quillstar::ThemeColours

