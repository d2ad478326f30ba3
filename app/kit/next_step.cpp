/*
 * Lays out a tinted, rounded row with a symbol, a title of up to two lines that takes the spare
 * width, a turning indicator and a prominent button that runs the given action. setRunning ties
 * the last two together: while running, the indicator shows and the button is disabled, so the
 * action can't be started twice.
 */
#include "next_step.h"

#include "activity_indicator.h"
#include "prominent_button.h"
#include "symbol_view.h"
#include "text_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace Quillstar {

NextStep::NextStep(const QString& title, const QString& button, bool running, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("arrow.right.circle.fill"), 22, Theme::Tone::accent));
    auto* text = new TextLabel(title, Theme::TextStyle::headline);
    text->setMaximumLines(2);
    row->addWidget(text, 1);
    // A turning wheel: a bar would read as a finished job in some styles.
    m_progress = new ActivityIndicator(16);
    row->addWidget(m_progress);
    // Buttons read "&" as the mark of a shortcut letter: a name may hold one.
    m_button = new ProminentButton(QString(button).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The action moves into the slot, and an empty one makes a click do nothing.
    QObject::connect(m_button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    row->addWidget(m_button);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Called last, once both the indicator and the button exist.
    setRunning(running);
}

void NextStep::setRunning(bool running)
{
    m_running = running;
    m_progress->setVisible(running);
    m_button->setEnabled(!running);
}

void NextStep::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::accent(palette());
    // A tenth of the accent's opacity, drawn without an outline.
    fill.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace Quillstar
