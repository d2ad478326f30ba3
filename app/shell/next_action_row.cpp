/*
 * Lays out one Next-actions row: a check box, then a `PlainButton` body holding the title (at most
 * two lines), the product's badge and name when the product was found, the channel, an optional
 * timing chip and a chevron. The owner sets `onComplete` and `onOpen` after construction; either
 * one may stay unset, and then its event does nothing.
 */
#include "next_action_row.h"

#include "kit/chip.h"
#include "kit/plain_button.h"
#include "kit/product_badge.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Quillstar {

NextActionRow::NextActionRow(const GrowthAction& action, const std::optional<Product>& product, QSCore::Date now, QWidget* parent)
    : QWidget(parent), m_action(action)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);

    // Always shown unchecked: ticking it completes the action, which then
    // leaves the list; there is nothing to untick.
    m_check = new QCheckBox;
    m_check->setAccessibleName(QString::fromUtf8(completePrefix) + action.title);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        {
            // The blocker stops the reset to unchecked from firing `toggled` again and coming back
            // into this handler; the box is reset before `onComplete` runs.
            const QSignalBlocker blocker(m_check);
            m_check->setChecked(false);
        }
        if (onComplete)
            onComplete();
    });
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    m_body = new PlainButton;
    m_body->setAccessibleName(action.title);
    m_body->content()->setSpacing(10);
    connect(m_body, &PlainButton::clicked, this, [this] {
        if (onOpen)
            onOpen();
    });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new TextLabel(action.title, Theme::TextStyle::body);
    title->setMaximumLines(2);
    texts->addWidget(title);
    auto* details = new QHBoxLayout;
    details->setSpacing(6);
    if (product) {
        // The badge is drawn at size 14, to match the caption text beside it.
        details->addWidget(new ProductBadge(*product, 14));
        details->addWidget(new TextLabel(product->name, Theme::TextStyle::caption, Theme::Tone::secondary));
    }
    // The channel label takes the row's spare width; without a channel, a stretch does that
    // instead, so the product name stays at the left.
    if (!action.channel.isEmpty()) {
        auto* channel = new TextLabel(QStringLiteral("· ") + action.channel, Theme::TextStyle::caption, Theme::Tone::secondary);
        channel->setMaximumLines(1);
        details->addWidget(channel, 1);
    } else {
        details->addStretch(1);
    }
    texts->addLayout(details);
    m_body->content()->addLayout(texts, 1);

    // Only overdue actions and actions due this week get a chip; for any other timing `m_chipText`
    // stays empty, and `chipText` returns nothing.
    const ActionTiming timing = action.timing(now);
    if (timing == ActionTiming::overdue) {
        m_chipText = QString::fromUtf8(overdueTitle);
        m_body->content()->addWidget(new Chip(*m_chipText, Theme::red), 0, Qt::AlignVCenter);
    } else if (timing == ActionTiming::thisWeek) {
        m_chipText = QString::fromUtf8(thisWeekTitle);
        m_body->content()->addWidget(new Chip(*m_chipText, Theme::accent), 0, Qt::AlignVCenter);
    }
    // The chevron marks the body as something that opens on press.
    m_body->content()->addWidget(new SymbolView(QStringLiteral("chevron.right"), 12, Theme::Tone::tertiary), 0, Qt::AlignVCenter);
    row->addWidget(m_body, 1);
}

} // namespace Quillstar
