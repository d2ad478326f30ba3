#include "studio_widgets.h"

#include "kit/disclosure_button.h"
#include "kit/symbol.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLayoutItem>
#include <QToolButton>

namespace Quillstar::StudioWidgets {

QIcon icon(const QString& symbol)
{
    return Symbol::icon(symbol);
}

void setSymbol(QAbstractButton* button, const QString& symbol, const QString& text)
{
    const QIcon found = icon(symbol);
    if (found.pixmap(16, 16).isNull())
        button->setText(text);
    else
        button->setIcon(found);
}

QLabel* label(const QString& text, Theme::TextStyle style, Theme::Tone tone, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style, weight));
    setTone(label, tone);
    return label;
}

void setTone(QLabel* label, Theme::Tone tone)
{
    ThemeColours::setTone(label, {QPalette::WindowText, QPalette::Text}, tone);
}

void setColor(QLabel* label, const ThemeColours::Colour& color)
{
    ThemeColours::set(label, {QPalette::WindowText, QPalette::Text}, color);
}

QToolButton* disclosure(const QString& title, QWidget* content)
{
    auto* button = new DisclosureButton(title);
    content->setVisible(false);
    QObject::connect(button, &QToolButton::toggled, content, &QWidget::setVisible);
    return button;
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    ThemeColours::set(line, {QPalette::WindowText}, Theme::separator);
    return line;
}

void clear(QBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (auto* inner = qobject_cast<QBoxLayout*>(item->layout()))
            clear(inner);
        delete item;
    }
}

} // namespace Quillstar::StudioWidgets
