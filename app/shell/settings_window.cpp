/*
 * Builds a settings window whose row of checkable tab buttons sits above a stack of pages, each
 * button tied to its page by a tag string set as a dynamic property on both. A click shows the
 * tagged page and stores the tag in the user defaults; construction and each present read it back,
 * so the window opens on the tab chosen last. Escape, Ctrl+W and the platform's close keys all
 * close the window.
 */
#include "settings_window.h"

#include "data/user_defaults.h"
#include "data_settings_view.h"
#include "kit/divider.h"
#include "kit/symbol.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Dynamic property carrying a tab's tag, set on both its button and its page.
constexpr auto tagProperty = "settingsTag";

// A tab of the window's tab row: its symbol above its title, the chosen one
// on a soft background in the accent colour.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& symbol, const QString& title) : m_symbol(symbol)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setFont(Theme::font(Theme::TextStyle::callout, QFont::Medium));
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Width is the title plus 24 but never under 64, so a 50-pixel title gives 74; height
        // stacks a 24-pixel symbol band, 4 of gap, one line of text and 12 below.
        return {qMax(64, metrics.horizontalAdvance(text()) + 24), 24 + 4 + metrics.height() + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = this->palette();
        if (isChecked() || underMouse()) {
            QColor fill = Theme::tone(palette, Theme::Tone::quaternary);
            // Hover alone uses the same fill at 60% of its opacity, lighter than the checked tab.
            if (!isChecked())
                fill.setAlphaF(fill.alphaF() * 0.6f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
        }
        if (hasFocus())
            Theme::drawFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 7, palette);
        const QColor color = Theme::tone(palette, isChecked() ? Theme::Tone::accent : Theme::Tone::secondary);
        const int symbolSize = 22;
        painter.drawPixmap((width() - symbolSize) / 2, 7, Symbol::pixmap(m_symbol, symbolSize, color, devicePixelRatioF()));
        painter.setFont(font());
        painter.setPen(isChecked() ? Theme::tone(palette, Theme::Tone::primary) : color);
        painter.drawText(QRect(0, 7 + symbolSize + 3, width(), QFontMetrics(font()).height()), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    QString m_symbol;
};

} // namespace

SettingsWindow::SettingsWindow(ProductStore& products, UserDefaults& defaults, QWidget* aiTab, QWidget* parent)
    : QWidget(parent, Qt::Window), m_defaults(defaults)
{
    setWindowTitle(QString::fromUtf8(windowTitle));
    setFixedWidth(width);
    setMinimumHeight(minimumHeight);
    resize(width, minimumHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 8, 12, 8);
    tabRow->setSpacing(4);
    // Two stretches frame the tabs; each button is inserted before the last one, so the tabs sit
    // centred between them.
    tabRow->addStretch(1);
    tabRow->addStretch(1);
    layout->addLayout(tabRow);
    layout->addWidget(new Divider);
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages, 1);

    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    if (aiTab)
        addTab(aiTab, QStringLiteral("sparkles"), QString::fromUtf8(aiTitle), QString::fromUtf8(aiTag));
    m_data = new DataSettingsView(products);
    addTab(m_data, QStringLiteral("externaldrive"), QString::fromUtf8(dataTitle), QString::fromUtf8(dataTag));
    for (QAbstractButton* button : m_buttons->buttons())
        tabRow->insertWidget(tabRow->count() - 1, button);

    // Closed from the keyboard like any settings window: Ctrl+W (and the
    // desktop's close keys) here, Esc once no field of the tab wanted it.
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, this, &QWidget::close);
    close->setContext(Qt::WindowShortcut);
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close)) {
        // Ctrl+W already has its shortcut; a second one on the same keys would make both
        // ambiguous.
        if (keys != close->key())
            new QShortcut(keys, this, this, &QWidget::close, Qt::WindowShortcut);
    }

    // Checking a button from code does not emit buttonClicked, so only the user's clicks are
    // stored.
    showStoredTab();
    connect(m_buttons, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        const QString tag = button->property(tagProperty).toString();
        showTab(tag);
        m_defaults.set(QString::fromUtf8(tabKey), tag);
    });
}

void SettingsWindow::addTab(QWidget* page, const QString& symbol, const QString& title, const QString& tag)
{
    auto* button = new TabButton(symbol, title);
    button->setProperty(tagProperty, tag);
    m_buttons->addButton(button);
    page->setProperty(tagProperty, tag);
    m_pages->addWidget(page);
}

QStringList SettingsWindow::tags() const
{
    QStringList result;
    for (int index = 0; index < m_pages->count(); ++index)
        result.append(m_pages->widget(index)->property(tagProperty).toString());
    return result;
}

QString SettingsWindow::currentTag() const
{
    return m_pages->currentWidget() ? m_pages->currentWidget()->property(tagProperty).toString() : QString();
}

QAbstractButton* SettingsWindow::tabButton(const QString& tag) const
{
    for (QAbstractButton* button : m_buttons->buttons()) {
        if (button->property(tagProperty).toString() == tag)
            return button;
    }
    return nullptr;
}

void SettingsWindow::showTab(const QString& tag)
{
    // A tag that names no tab shows the first.
    const qsizetype index = qMax<qsizetype>(0, tags().indexOf(tag));
    m_pages->setCurrentIndex(int(index));
    // The button is found by the tag actually shown, so it matches the page even after the
    // fallback.
    if (QAbstractButton* button = tabButton(currentTag()))
        button->setChecked(true);
}

void SettingsWindow::showStoredTab()
{
    // With nothing stored the AI tag is asked for, which falls back to the first tab when that tab
    // is absent.
    showTab(m_defaults.string(QString::fromUtf8(tabKey)).value_or(QString::fromUtf8(aiTag)));
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc arrives here only when the focused field left it unhandled; with a modifier it goes on
    // to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsWindow::present()
{
    showStoredTab();
    show();
    raise();
    activateWindow();
}

} // namespace Quillstar
