/*
 * A grid card with a vertical add button (plus symbol, heading and wrapped subtitle) above a flat,
 * link-coloured import button. Each button forwards its click to an optional callback,
 * onNewProduct or onImport. Stretches above and below centre the pair in the card's height, and
 * paintEvent draws the dashed rounded border instead of a filled background.
 */
#include "add_product_card.h"

#include "kit/plain_button.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

AddProductCard::AddProductCard(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    setMinimumHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The add button lays its content out in a column, and the widgets added to content() below
    // form its face.
    m_add = new PlainButton(Qt::Vertical);
    m_add->setText(QString::fromUtf8(title));
    m_add->setAccessibleName(QString::fromUtf8(title));
    m_add->content()->setSpacing(8);
    m_add->content()->addWidget(new SymbolView(QStringLiteral("plus.circle.fill"), 28, Theme::Tone::accent), 0, Qt::AlignHCenter);
    auto* heading = new TextLabel(QString::fromUtf8(title), Theme::TextStyle::headline);
    heading->setAlignment(Qt::AlignHCenter);
    m_add->content()->addWidget(heading, 0, Qt::AlignHCenter);
    auto* line = new TextLabel(QString::fromUtf8(subtitle), Theme::TextStyle::caption, Theme::Tone::secondary);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignHCenter);
    m_add->content()->addWidget(line);
    connect(m_add, &PlainButton::clicked, this, [this] {
        // Both callbacks may be left unset, in which case a click does nothing.
        if (onNewProduct)
            onNewProduct();
    });
    column->addStretch(1);
    column->addWidget(m_add);

    m_import = new QPushButton(QString::fromUtf8(importTitle));
    m_import->setFlat(true);
    m_import->setCursor(Qt::PointingHandCursor);
    m_import->setFont(Theme::font(Theme::TextStyle::caption));
    // The text colour comes from Theme::link of the palette passed in, with border, padding and
    // background cleared so the button reads as a link.
    ThemeColours::setStyleSheet(m_import, [](const QPalette& palette) {
        return QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; color: %1; }"
                              "QPushButton:hover { text-decoration: underline; }")
            .arg(Theme::link(palette).name());
    });
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (onImport)
            onImport();
    });
    column->addWidget(m_import, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void AddProductCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor stroke = Theme::tone(palette(), Theme::Tone::secondary);
    // The border is the secondary tone at 35% opacity.
    stroke.setAlphaF(0.35f);
    QPen pen(stroke, 1.5);
    // Dash lengths are in units of pen width, so dividing by 1.5 gives 6 px dashes and 4 px gaps
    // at this 1.5 px pen.
    pen.setDashPattern({6 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width (0.75) keeps the whole 1.5 px stroke inside the widget
    // instead of half of it being clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
}

} // namespace Quillstar
