/*
 * Lists every known social platform as a check box, in one group of the product's planned
 * platforms and one of the rest, and writes each tick straight into the studio's post. The
 * constructor builds the boxes once from SocialPlatforms::all and the planned ids, keeping them in
 * a map by platform id. refresh sets each box from the post's platformIDs with its signals
 * blocked, so bringing the boxes up to date never writes back to the post.
 */
#include "platform_chooser.h"

#include "post_studio.h"
#include "posts/social_platforms.h"
#include "studio_edits.h"
#include "studio_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int chooserWidth = 380;

// Turns a slide shape into the ratio text shown in each platform's detail line; a value outside
// the switch gives an empty string.
QString ratio(SlideShape shape)
{
    switch (shape) {
    case SlideShape::portrait916:
        return QStringLiteral("9:16");
    case SlideShape::portrait45:
        return QStringLiteral("4:5");
    case SlideShape::square:
        return QStringLiteral("1:1");
    case SlideShape::pin23:
        return QStringLiteral("2:3");
    }
    return {};
}

} // namespace

PlatformChooser::PlatformChooser(PostStudio& studio, const QList<QString>& planned, QWidget* parent)
    : QWidget(parent), m_studio(studio)
{
    using namespace StudioWidgets;
    // The chooser keeps this one width whatever holds it.
    setFixedWidth(chooserWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Adds a titled group: with onPlan true, the platforms whose ids are in planned; with false,
    // all the others, each in the order of SocialPlatforms::all. Because a platform is either in
    // planned or not, the two calls below put every platform in exactly one group.
    const auto group = [&](const QString& title, bool onPlan) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(6);
        stack->addWidget(label(title, Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold));
        for (const SocialPlatform& platform : SocialPlatforms::all()) {
            if (planned.contains(platform.id) != onPlan)
                continue;
            auto* row = new QVBoxLayout;
            row->setSpacing(1);
            auto* box = new QCheckBox(platform.name, this);
            box->setAccessibleDescription(platform.format);
            row->addWidget(box);
            auto* detail = label(platform.format + QStringLiteral(" · ") + ratio(platform.shape) + QStringLiteral(" · ") + platform.limitLabel(),
                                 Theme::TextStyle::caption, Theme::Tone::secondary);
            // The detail is indented by the check indicator's width plus 6 pixels, so it lines up
            // under the box's text rather than under its square.
            detail->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6, 0, 0, 0);
            row->addWidget(detail);
            stack->addLayout(row);
            // The map is keyed by platform id; box() and refresh find a box through it.
            m_boxes.insert(platform.id, box);
            // Each tick goes through editPost, so the post changes and postChanged is emitted at
            // once; choosePlatform is given the current list, this box's id and the new state.
            connect(box, &QCheckBox::toggled, this, [this, id = platform.id](bool ticked) {
                m_studio.editPost([&](SocialPost& post) { post.platformIDs = StudioEdits::choosePlatform(post.platformIDs, id, ticked); });
            });
        }
        column->addLayout(stack);
    };
    // With nothing planned, a note says why and every platform appears in the one group.
    if (planned.isEmpty()) {
        auto* none = label(QString::fromUtf8(noPlanned), Theme::TextStyle::callout, Theme::Tone::secondary);
        none->setWordWrap(true);
        column->addWidget(none);
        group(QStringLiteral("Platforms"), false);
    } else {
        group(QStringLiteral("On this product's plan"), true);
        group(QStringLiteral("Others"), false);
    }
    // Ticks the new boxes to match the post as it is now.
    refresh();
}

void PlatformChooser::refresh()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // QSignalBlocker keeps toggled from firing, so setting a box from the post does not call
        // editPost and edit the post again.
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(m_studio.post().platformIDs.contains(it.key()));
    }
}

} // namespace Quillstar
