/*
 * Shows, under a handed-over action, a symbol and caption for its companion status and at most one
 * link-style button. rebuild() throws away the row's widgets and recreates them from the store's
 * status for the action, hiding the whole line when there is none. It runs on construction, on
 * setAction and whenever the store's statuses or availability change. The status line model takes
 * the status and whether the companion is installed, and picks the symbol, text, warning tone and
 * button. The button either calls the resend callback or opens the companion.
 */
#include "tessaryn_status_line.h"

#include "companion/tessaryn_handoff.h"
#include "companion/tessaryn_handoff_store.h"
#include "companion/tessaryn_status_line_model.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme_colours.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPushButton>

namespace Quillstar {

namespace {

// A borderless button that reads as a link, in caption size.
QPushButton* linkButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(Theme::TextStyle::caption));
    button->setForegroundRole(QPalette::Link);
    // Border and padding are removed so the flat button reads as inline text. The colour comes
    // from the palette handed in, not from a fixed value.
    ThemeColours::setStyleSheet(button, [](const QPalette& palette) {
        return QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(palette.color(QPalette::Link).name());
    });
    return button;
}

} // namespace

TessarynStatusLine::TessarynStatusLine(TessarynHandoffStore& handoffs, const GrowthAction& action,
                                       std::function<void()> resend, std::function<void()> openTessaryn,
                                       std::function<bool()> installed, QWidget* parent)
    : QWidget(parent)
    , m_handoffs(handoffs)
    , m_action(action)
    , m_resend(std::move(resend))
    , m_openTessaryn(openTessaryn ? std::move(openTessaryn) : [] { TessarynHandoff::openTessaryn(); })
    , m_installed(installed ? std::move(installed) : [] { return TessarynHandoff::appEntry().has_value(); })
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    connect(&m_handoffs, &TessarynHandoffStore::statusesChanged, this, &TessarynStatusLine::rebuild);
    connect(&m_handoffs, &TessarynHandoffStore::availabilityChanged, this, &TessarynStatusLine::rebuild);
    rebuild();
}

void TessarynStatusLine::setAction(const GrowthAction& action)
{
    m_action = action;
    rebuild();
}

void TessarynStatusLine::rebuild()
{
    // Later, not now: the button being clicked may be what asked for this.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        // The stretch's spacer item has no widget and is only deleted.
        if (QWidget* widget = item->widget()) {
            // Hidden at once, because the widget stays alive until deleteLater runs.
            widget->hide();
            widget->deleteLater();
        }
        // Deleting the layout item leaves its widget alone; deleteLater removes the widget.
        delete item;
    }
    const auto status = m_handoffs.status(m_action);
    setVisible(status.has_value());
    if (!status)
        return;

    // Whether the companion is installed is checked on each rebuild, not cached.
    const TessarynStatusLineModel model{*status, m_installed && m_installed()};
    // A warning uses the accent tone for both the symbol and the text.
    const Theme::Tone tone = model.isWarning() ? Theme::Tone::accent : Theme::Tone::secondary;
    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(4);
    auto* symbol = new SymbolView(model.symbol(), 12, tone);
    symbol->setObjectName(QStringLiteral("statusSymbol"));
    labelRow->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* text = new TextLabel(model.text(), Theme::TextStyle::caption, tone);
    text->setObjectName(QStringLiteral("statusText"));
    labelRow->addWidget(text, 0, Qt::AlignVCenter);
    m_row->addWidget(label, 0, Qt::AlignVCenter);

    if (model.button() != TessarynStatusLineModel::Button::none) {
        // Any button other than chooseProduct opens the companion.
        const bool choose = model.button() == TessarynStatusLineModel::Button::chooseProduct;
        auto* button = linkButton(QString::fromUtf8(choose ? TessarynStatusLineModel::chooseProductTitle
                                                           : TessarynStatusLineModel::openTitle));
        button->setObjectName(choose ? QStringLiteral("chooseProductButton") : QStringLiteral("openTessarynButton"));
        // Only the kind of step is captured, so the callback is looked up when clicked. An empty
        // callback does nothing.
        connect(button, &QPushButton::clicked, this, [this, choose] {
            if (const auto& step = choose ? m_resend : m_openTessaryn)
                step();
        });
        m_row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The stretch keeps the label and button packed to the left.
    m_row->addStretch(1);
}

} // namespace Quillstar
