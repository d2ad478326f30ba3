/*
 * Lays out the post check once, at construction. First comes a heading with the intro and, when
 * given, the angle; then either the ready line when there are no findings, or one row per finding.
 * Each row's Go button calls `go` with that finding's target, and the buttons are kept in finding
 * order for goButtons.
 */
#include "check_view.h"

#include "studio_widgets.h"

#include "kit/symbol_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

CheckView::CheckView(const QList<PostCheck::Finding>& findings, const QString& angle, std::function<void(const PostSelection&)> go,
                     QWidget* parent)
    : QWidget(parent)
{
    using namespace StudioWidgets;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(label(QStringLiteral("Post check"), Theme::TextStyle::title3, Theme::Tone::primary, QFont::Bold));
    auto* introText = label(QString::fromUtf8(intro), Theme::TextStyle::callout, Theme::Tone::secondary);
    introText->setWordWrap(true);
    header->addWidget(introText);
    // An empty angle leaves out the lightbulb row.
    if (!angle.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new SymbolView(QStringLiteral("lightbulb"), 16));
        auto* text = label(QStringLiteral("Angle: ") + angle, Theme::TextStyle::callout);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        header->addLayout(row);
    }
    column->addLayout(header);

    if (findings.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new SymbolView(QStringLiteral("checkmark.seal.fill"), 16, Theme::green));
        auto* text = label(QString::fromUtf8(ready), Theme::TextStyle::body);
        setColor(text, Theme::green);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    for (const PostCheck::Finding& finding : findings) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Findings at the fix level get an orange exclamation mark; any other level gets a
        // lightbulb in the secondary tone.
        const bool fix = finding.level == PostCheck::Finding::Level::fix;
        row->addWidget(fix ? new SymbolView(QStringLiteral("exclamationmark.circle.fill"), 16, Theme::orange)
                           : new SymbolView(QStringLiteral("lightbulb"), 16, Theme::Tone::secondary),
                       0, Qt::AlignTop);
        auto* message = label(finding.message, Theme::TextStyle::callout);
        message->setWordWrap(true);
        row->addWidget(message, 1);
        row->addSpacing(6);
        auto* button = new QPushButton(QStringLiteral("Go"));
        // The accessible name repeats the message, so that buttons which all read Go can be told
        // apart.
        button->setAccessibleName(QStringLiteral("Go to: ") + finding.message);
        // The target is copied into the lambda, so the button still holds it after `findings` is
        // gone.
        connect(button, &QPushButton::clicked, this, [go, target = finding.target] { go(target); });
        row->addWidget(button, 0, Qt::AlignTop);
        m_go.append(button);
        column->addLayout(row);
    }
    column->addStretch(1);
}

} // namespace Quillstar
