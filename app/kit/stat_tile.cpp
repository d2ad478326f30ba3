/*
 * Shows one figure in a card: an accent symbol, the value in large demi-bold locale-formatted
 * digits and the title below in a secondary tone, with the whole tile announced as a single
 * accessible name.
 */
#include "stat_tile.h"

#include "symbol_view.h"
#include "text_label.h"

#include <QLocale>
#include <QVBoxLayout>

namespace Quillstar {

StatTile::StatTile(const QString& title, int value, const QString& symbol, QWidget* parent)
    : Card(16, parent), m_title(title), m_value(value)
{
    body()->setSpacing(8);
    body()->addWidget(new SymbolView(symbol, 20, Theme::Tone::accent));
    auto* figure = new TextLabel(valueText(), Theme::TextStyle::title);
    figure->setWeight(QFont::DemiBold);
    body()->addWidget(figure);
    body()->addWidget(new TextLabel(title, Theme::TextStyle::callout, Theme::Tone::secondary));
    // Read as one element: the title, a colon and the plain number.
    setAccessibleName(QStringLiteral("%1: %2").arg(title).arg(qlonglong(value)));
    setFocusPolicy(Qt::NoFocus);
}

QString StatTile::valueText() const
{
    // The locale may add group separators, for example 12345 shown as 12,345.
    return QLocale().toString(m_value);
}

} // namespace Quillstar
