/*
 * Builds a card for one idea in its constructor. It renders up to four of the idea's frames as
 * fitted for the previewed platform, adds chips, the title, the reasons and the best platforms,
 * and wires the three buttons to the Actions callbacks. Rendering uses only the given icon and
 * product name as assets. The rendered images are kept in m_strip for strip().
 */
#include "idea_card.h"

#include "data/post_reaction.h"
#include "posts/post_angle.h"
#include "posts/post_fitting.h"
#include "posts/social_platforms.h"
#include "studio_frames.h"
#include "studio_widgets.h"

#include "kit/chip.h"
#include "kit/menu_button.h"
#include "kit/prominent_button.h"
#include "kit/symbol_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Heights in pixels of the large first frame and of the thumbnails, and how many thumbnails follow
// it.
constexpr int firstHeight = 200;
constexpr int thumbnailHeight = 62;
constexpr int thumbnailsShown = 3;

// The display name of each style; a value outside the switch gives an empty name.
QString styleName(PostStyle style)
{
    switch (style) {
    case PostStyle::ink:
        return QStringLiteral("Ink");
    case PostStyle::paper:
        return QStringLiteral("Paper");
    case PostStyle::signal:
        return QStringLiteral("Signal");
    case PostStyle::forest:
        return QStringLiteral("Forest");
    }
    return {};
}

// Scales the image to `height`, keeping its aspect ratio, and draws it clipped to rounded corners.
// With a shadow, the pixmap gets a 6-pixel margin on every side and the picture is raised 2
// pixels; a 100-pixel-wide frame gives a 112-pixel-wide pixmap.
QLabel* picture(const QImage& image, int height, int radius, bool shadow)
{
    const QImage scaled = image.scaledToHeight(height, Qt::SmoothTransformation);
    const int margin = shadow ? 6 : 0;
    QPixmap pixmap(scaled.width() + 2 * margin, scaled.height() + 2 * margin);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target(margin, margin - (shadow ? 2 : 0), scaled.width(), scaled.height());
    if (shadow) {
        painter.setPen(Qt::NoPen);
        // Four rounded rectangles, grown by 4 down to 1 pixel and shifted 2 pixels down, are drawn
        // with the same faint alpha. Where they overlap near the picture they add up, so the
        // shadow is darkest there and fades outward.
        for (int i = 4; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, int(0.2 * 255 / 4)));
            painter.drawRoundedRect(target.translated(0, 2).adjusted(-i, -i, i, i), radius + i, radius + i);
        }
    }
    QPainterPath clip;
    clip.addRoundedRect(target, radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(target, scaled);
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    return label;
}

// A small symbol held at the top, beside wrapping caption text in the secondary tone.
QWidget* symbolLine(const QString& symbol, const QString& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SymbolView(symbol, 12), 0, Qt::AlignTop);
    auto* words = StudioWidgets::label(text, Theme::TextStyle::caption, Theme::Tone::secondary);
    words->setWordWrap(true);
    row->addWidget(words, 1);
    return line;
}

} // namespace

IdeaCard::IdeaCard(const PostConcept& idea, const SocialPlatform& platform, const std::optional<QImage>& icon, const QString& productName,
                   bool actionsEnabled, Actions actions, QWidget* parent)
    : Card(14, parent)
{
    using namespace StudioWidgets;
    QVBoxLayout* column = body();
    column->setSpacing(10);

    // Only the product icon resolves for a new idea: its pictures are not imported yet.
    PostAssets assets;
    assets.icon = icon;
    assets.productName = productName;
    const SocialPost preview = idea.preview();
    // Frames are fitted to the platform's maximum item count before any is drawn.
    const QList<PostFrame> frames = PostFitting::frames(preview, platform.maxItems);
    auto* strip = new QWidget;
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(6);
    auto* thumbnails = new QVBoxLayout;
    thumbnails->setSpacing(6);
    // Only the first frame and at most three thumbnails are rendered; render receives each index
    // together with the full frame count.
    for (qsizetype i = 0; i < std::min<qsizetype>(frames.size(), 1 + thumbnailsShown); ++i) {
        const double scale = i == 0 ? StudioFrames::cardScale : StudioFrames::cardThumbnailScale;
        const QImage image = StudioFrames::render(frames[i], i, frames.size(), platform, assets, idea.style, scale,
                                                  StudioFrames::Cue::asExported);
        // A frame that fails to render is skipped, so m_strip and the strip can hold fewer than
        // four images.
        if (image.isNull())
            continue;
        m_strip.append(image);
        if (i == 0)
            stripRow->addWidget(picture(image, firstHeight, 4, true), 0, Qt::AlignBottom);
        else
            thumbnails->addWidget(picture(image, thumbnailHeight, 3, false));
    }
    stripRow->addLayout(thumbnails);
    stripRow->addStretch(1);
    strip->setAccessibleName(QStringLiteral("Preview: ") + idea.hook.headline);
    column->addWidget(strip);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(new Chip(idea.angleTitle()));
    chips->addWidget(new Chip(styleName(idea.style)));
    // The count shown is two more than idea.slides: three slides read as "5 slides".
    chips->addWidget(label(QStringLiteral("%1 slides").arg(idea.slides.size() + 2), Theme::TextStyle::caption, Theme::Tone::secondary));
    chips->addStretch(1);
    column->addLayout(chips);

    auto* title = label(idea.title, Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold);
    title->setWordWrap(true);
    column->addWidget(title);
    if (!idea.whyItWorks.isEmpty()) {
        auto* why = label(idea.whyItWorks, Theme::TextStyle::callout, Theme::Tone::secondary);
        why->setWordWrap(true);
        column->addWidget(why);
    }
    // The angle line appears only when PostAngles knows the angle's name.
    if (const auto angle = PostAngles::named(idea.angle))
        column->addWidget(symbolLine(QStringLiteral("eye"), PostAngles::description(*angle)));
    QStringList best;
    // Platform ids that SocialPlatforms does not know are dropped; with none left, the line is
    // omitted.
    for (const QString& id : idea.bestPlatformIDs)
        if (const auto row = SocialPlatforms::platform(id))
            best.append(row->name);
    if (!best.isEmpty())
        column->addWidget(symbolLine(QStringLiteral("scope"), QStringLiteral("Best on ") + best.join(QStringLiteral(", "))));

    auto* buttons = new QHBoxLayout;
    m_reject = new MenuButton(QStringLiteral("Not for Me"));
    m_reject->setToolTip(QString::fromUtf8(rejectHelp));
    auto* menu = new QMenu(m_reject);
    for (const QString& reason : PostReaction::reasons())
        menu->addAction(reason, this, [reject = actions.reject, reason] { reject(reason); });
    menu->addSeparator();
    menu->addAction(QString::fromUtf8(justRemove), this, [reject = actions.reject] { reject(QString()); });
    m_reject->setMenu(menu);
    m_more = new QPushButton(QStringLiteral("More Like This"));
    m_more->setToolTip(QString::fromUtf8(moreHelp));
    m_use = new ProminentButton(QStringLiteral("Use This"));
    m_use->setToolTip(QString::fromUtf8(useHelp));
    connect(m_more, &QPushButton::clicked, this, [more = actions.more] { more(); });
    connect(m_use, &QPushButton::clicked, this, [use = actions.use] { use(); });
    // All three buttons follow actionsEnabled; their callbacks stay connected even while they are
    // disabled.
    for (QWidget* control : {static_cast<QWidget*>(m_reject), static_cast<QWidget*>(m_more), static_cast<QWidget*>(m_use)})
        control->setEnabled(actionsEnabled);
    buttons->addWidget(m_reject);
    buttons->addWidget(m_more);
    buttons->addStretch(1);
    buttons->addWidget(m_use);
    column->addLayout(buttons);
}

} // namespace Quillstar
