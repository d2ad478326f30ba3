/*
 * Builds the preview pane: a platform picker and safe-zone switch, a format line, the large frame,
 * a fit note, a scrolling strip of thumbnails and the caption's first lines. refresh copies what
 * the frames need from the studio, compares it with the last request and, only when it differs,
 * hands the PreviewRenderer a job that draws the images off these objects. The renderer's drawn
 * signal calls showDrawn, which reads the images as the large frame first, then one per thumbnail.
 * The caption is laid out apart from the frames, when its source strings change or the label's
 * width changes. The picker, the switch and the thumbnails write their choices to the studio
 * rather than to this widget.
 */
#include "post_preview.h"

#include "post_studio.h"
#include "posts/post_fitting.h"
#include "preview_frame.h"
#include "studio_edits.h"
#include "studio_frames.h"
#include "studio_widgets.h"

#include "kit/symbol_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Height each thumbnail picture is scaled to, keeping its ratio.
constexpr int thumbnailHeight = 112;
// Height of the thumbnail strip, not counting a horizontal scroll bar.
constexpr int stripHeight = 128;
// How many lines of the caption are shown under the preview.
constexpr int captionLines = 3;

// The large frame first, then every thumbnail: what one drawing makes.
struct Drawing {
    std::optional<StudioFrames::Current> current;
    QList<PostFrame> frames;
};

// A slide as far as its frame shows it: a frame draws no picture
// description, idea or record of who wrote it.
PostSlide drawnPart(PostSlide slide)
{
    // With these fields cleared, an edit that changes only a description, an idea or an origin
    // leaves the Drawing equal to the last one, so refresh requests no new images for it.
    slide.imageDescription.reset();
    slide.descriptionOrigin.reset();
    slide.textOrigin.reset();
    slide.imageIdea.reset();
    return slide;
}

// Scales the image to the thumbnail height and draws a 2-pixel rounded ring inset by 1 pixel: in
// the accent colour when selected, transparent otherwise, so selected and unselected thumbnails
// have the same size. A null image gives a null pixmap.
QPixmap framed(const QImage& image, bool selected, const QColor& accent)
{
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image.scaledToHeight(thumbnailHeight, Qt::SmoothTransformation));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? accent : Qt::transparent, 2));
    painter.drawRoundedRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1), 3, 3);
    return pixmap;
}

} // namespace

PostPreview::PostPreview(PostStudio& studio, QWidget* parent) : QWidget(parent), m_studio(studio)
{
    using namespace StudioWidgets;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    auto* pickerLabel = label(QStringLiteral("Preview"), Theme::TextStyle::body);
    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(QStringLiteral("Preview"));
    pickerLabel->setBuddy(m_picker);
    m_safeZones = new QCheckBox(QStringLiteral("Safe zones"), this);
    m_safeZones->setToolTip(QString::fromUtf8(safeZonesHelp));
    m_safeZones->setFont(Theme::font(Theme::TextStyle::callout));
    top->addWidget(pickerLabel);
    top->addWidget(m_picker);
    top->addStretch(1);
    top->addWidget(m_safeZones);
    column->addLayout(top);

    m_format = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
    column->addWidget(m_format);

    m_frame = new PreviewFrame(this);
    // Stretch factor 1 gives the large frame all the spare height in the column.
    column->addWidget(m_frame, 1);

    // refresh hides this note when PostFitting has nothing to say about the fit.
    m_fitNote = new QWidget(this);
    auto* note = new QHBoxLayout(m_fitNote);
    note->setContentsMargins(0, 0, 0, 0);
    auto* noteIcon = new SymbolView(QStringLiteral("info.circle"), 14, Theme::Tone::primary, m_fitNote);
    m_fitText = label({}, Theme::TextStyle::callout, Theme::Tone::secondary);
    m_fitText->setWordWrap(true);
    note->addWidget(noteIcon, 0, Qt::AlignTop);
    note->addWidget(m_fitText, 1);
    column->addWidget(m_fitNote);

    auto* scroll = new QScrollArea(this);
    // Room for the bar is kept whether it shows or not, so the strip stays put.
    scroll->setFixedHeight(stripHeight + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Only horizontal scrolling is used, to move along the thumbnails.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    m_strip = new QHBoxLayout(strip);
    m_strip->setContentsMargins(0, 4, 0, 4);
    m_strip->setSpacing(8);
    // showDrawn inserts thumbnails at index m_thumbnails.size(), before this stretch, so they stay
    // left-aligned and in frame order.
    m_strip->addStretch(1);
    scroll->setWidget(strip);
    column->addWidget(scroll);

    auto* captionBlock = new QVBoxLayout;
    captionBlock->setSpacing(4);
    m_captionCount = label({}, Theme::TextStyle::caption, Theme::Tone::secondary, QFont::DemiBold);
    // The caption's first lines are laid out once for each change of the
    // caption or the width, so the label never wraps a long text itself.
    m_caption = label({}, Theme::TextStyle::callout);
    // The Ignored horizontal policy lets the layout give the label any width, so a long caption
    // line cannot widen the pane; showCaption then fits the text to the width it got.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The filter sees the label's resizes, so its lines can be laid out again when its width
    // changes.
    m_caption->installEventFilter(this);
    captionBlock->addWidget(m_captionCount);
    captionBlock->addWidget(m_caption);
    column->addLayout(captionBlock);

    // activated fires only on a user's choice, not on the setCurrentIndex in refresh; each item's
    // data holds its platform id.
    connect(m_picker, &QComboBox::activated, this, [this](int index) { m_studio.setPreviewID(m_picker->itemData(index).toString()); });
    connect(m_safeZones, &QCheckBox::toggled, this, [this](bool on) { m_studio.setShowSafeZones(on); });
    // Each finished drawing goes to showDrawn, which reads the images from the renderer.
    connect(&m_renderer, &PreviewRenderer::drawn, this, &PostPreview::showDrawn);
    refresh();
}

void PostPreview::refresh()
{
    const SocialPost& post = m_studio.post();
    const SocialPlatform platform = m_studio.previewPlatform();
    const QList<SocialPlatform> offered = m_studio.previewPlatforms();

    {
        // Signals are blocked while the items are cleared and set, so filling the picker never
        // calls back into the studio.
        const QSignalBlocker blocker(m_picker);
        // The picker is refilled only when the offered platforms differ in count, order, id or
        // name; otherwise its items are kept and only its current index is set.
        bool same = m_picker->count() == offered.size();
        for (qsizetype i = 0; same && i < offered.size(); ++i)
            same = m_picker->itemData(int(i)).toString() == offered[i].id && m_picker->itemText(int(i)) == offered[i].name;
        if (!same) {
            m_picker->clear();
            for (const SocialPlatform& row : offered)
                m_picker->addItem(row.name, row.id);
        }
        // If the studio previews a platform the post no longer lists, findData gives -1 and
        // std::max shows the first item instead.
        m_picker->setCurrentIndex(std::max(0, m_picker->findData(platform.id)));
        const QSignalBlocker safeBlocker(m_safeZones);
        m_safeZones->setChecked(m_studio.showSafeZones());
    }
    m_format->setText(platform.format + QStringLiteral(" · ") + platform.sizeLabel() + QStringLiteral(" · ") + platform.limitLabel()
                      + QStringLiteral(" · caption ") + QString::number(platform.captionLimit));
    // fitNote gives nothing when the post fits; the note is then hidden and its text emptied.
    const std::optional<QString> fit = PostFitting::fitNote(post, platform);
    m_fitNote->setVisible(fit.has_value());
    m_fitText->setText(fit.value_or(QString()));

    // Fitting and counting a long caption is costly: done only when it changed.
    auto captionFrom = std::tuple(platform.id, post.captions.value(platform.id), post.caption);
    // The key is the platform id, that platform's own caption (empty when it has none) and the
    // main caption; the starting empty optional never matches, so the first refresh always lays
    // the caption out.
    if (m_captionFrom != captionFrom) {
        m_captionFrom = std::move(captionFrom);
        const QString caption = post.captionFor(platform);
        StudioWidgets::setCount(
            m_captionCount, QStringLiteral("Caption · %1/%2").arg(StudioEdits::captionLength(caption, platform)).arg(platform.captionLimit));
        // The tone is set when the caption switches between empty and not, or while the label is
        // still blank; an empty caption shows the no-caption text in the tertiary tone.
        if (caption.isEmpty() != m_captionShown.isEmpty() || m_caption->text().isEmpty())
            StudioWidgets::setTone(m_caption, caption.isEmpty() ? Theme::Tone::tertiary : Theme::Tone::primary);
        // The lines are laid out again only for a new caption text: switching to a platform that
        // gets the same caption keeps the lines shown, while the count above is still redone
        // against the new limit.
        if (caption != m_captionShown || m_caption->text().isEmpty()) {
            m_captionShown = caption;
            showCaption();
        }
    }

    // Everything the drawing needs is copied: it may run on a worker.
    const PostAssets assets = m_studio.assets();
    const PostSelection selection = m_studio.selection();
    // The pictures are compared by QImage cache key rather than by pixels, with 0 in the last
    // place when there is no icon, so gaining or losing an icon changes the list and a redraw
    // follows.
    Drawing drawing{drawnPart(post.hook), {}, {}, drawnPart(post.callToAction), post.style, platform.id, selection,
                    m_studio.showSafeZones(), {}};
    for (const PostSlide& slide : post.slides)
        drawing.slides.append(drawnPart(slide));
    if (post.summary)
        drawing.summary = drawnPart(*post.summary);
    for (const QImage& picture : assets.images)
        drawing.pictures.append(picture.cacheKey());
    drawing.pictures.append(assets.icon ? assets.icon->cacheKey() : 0);
    // An equal request means the images shown, or the drawing already asked for, fit this state,
    // so nothing new is requested.
    if (m_requested == drawing)
        return;
    m_requested = std::move(drawing);
    // The job captures copies of the post, platform, assets and selection, so it reads nothing
    // from the studio while it runs. It returns the large frame's image, or a null image when
    // StudioFrames::current finds no frame, followed by one thumbnail image per frame; showDrawn
    // relies on that order.
    m_renderer.request([post, platform, assets, selection] {
        const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
        QList<QImage> images;
        const auto current = StudioFrames::current(post, selection, platform);
        images.append(current ? StudioFrames::render(current->frame, current->index, frames.size(), platform, assets, post.style,
                                                     StudioFrames::previewScale, StudioFrames::Cue::byCount)
                              : QImage());
        for (qsizetype i = 0; i < frames.size(); ++i)
            images.append(StudioFrames::render(frames[i], i, frames.size(), platform, assets, post.style, StudioFrames::thumbnailScale,
                                               StudioFrames::Cue::byCount));
        return images;
    });
}

void PostPreview::showCaption()
{
    // The width is recorded, so the event filter lays the lines out again only when the width
    // really changes.
    m_captionWidth = m_caption->width();
    // An empty caption shows the no-caption line; otherwise firstLines cuts the caption to three
    // lines at the label's inner width.
    const QString shown = m_captionShown.isEmpty()
                              ? QString::fromUtf8(noCaption)
                              : StudioWidgets::firstLines(m_captionShown, m_caption->font(), m_caption->contentsRect().width(), captionLines);
    m_caption->setText(shown);
}

bool PostPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The caption's lines depend on the width it is given.
    if (watched == m_caption && event->type() == QEvent::Resize && m_caption->width() != m_captionWidth)
        showCaption();
    return QWidget::eventFilter(watched, event);
}

void PostPreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The chosen thumbnail's ring takes the accent of the appearance.
    if (event->type() == QEvent::PaletteChange && !m_renderer.images().isEmpty())
        showDrawn();
}

void PostPreview::showDrawn()
{
    // The frames are worked out again from the studio as it is now; a
    // drawing of an older state is replaced by the next one anyway.
    const SocialPost& post = m_studio.post();
    const SocialPlatform platform = m_studio.previewPlatform();
    const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
    const QList<QImage>& images = m_renderer.images();
    const auto current = StudioFrames::current(post, m_studio.selection(), platform);
    // The large frame is hidden when no frame matches the selection.
    m_frame->setVisible(current.has_value());
    // images.value(0) gives a null image when the renderer has none yet. The frame counts as used
    // when there is no current frame or the current one is used; otherwise it carries the not-used
    // text with the platform's name.
    m_frame->show(images.value(0), SlideRender::RenderCanvas{platform.pixelWidth, platform.pixelHeight, platform.safe},
                  !current || current->used, QString::fromUtf8(notUsedLead) + platform.name, m_studio.showSafeZones());

    // Buttons are deleted from the end or added until there is one per frame, so the existing
    // buttons and their connections are reused from one drawing to the next.
    while (m_thumbnails.size() > frames.size())
        delete m_thumbnails.takeLast();
    while (m_thumbnails.size() < frames.size()) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_strip->insertWidget(m_thumbnails.size(), button);
        m_thumbnails.append(button);
        // The click works out the frames and the button's index at click time rather than when the
        // button was made, since a reused button stands for whatever frame is now in its place; an
        // index beyond the current frames does nothing.
        connect(button, &QToolButton::clicked, this, [this, button] {
            const SocialPlatform shown = m_studio.previewPlatform();
            const QList<PostFrame> now = PostFitting::frames(m_studio.post(), shown.maxItems);
            const qsizetype index = m_thumbnails.indexOf(button);
            if (index >= 0 && index < now.size())
                m_studio.setSelection(StudioFrames::target(now[index]));
        });
    }
    const QColor accent = Theme::accent(palette());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // images.value(i + 1) skips the large frame at index 0 and gives a null image when the
        // drawing has fewer frames, as one of an older state may; framed then returns a null
        // pixmap.
        const QPixmap pixmap = framed(images.value(i + 1), StudioFrames::target(frames[i]) == m_studio.selection(), accent);
        m_thumbnails[i]->setIcon(QIcon(pixmap));
        // A null pixmap keeps the button at thumbnail height with no width, so the strip's height
        // stays the same.
        m_thumbnails[i]->setIconSize(pixmap.isNull() ? QSize(0, thumbnailHeight) : pixmap.size());
        m_thumbnails[i]->setAccessibleName(QStringLiteral("Slide %1: %2").arg(i + 1).arg(frames[i].slide.headline));
    }
}

} // namespace Quillstar
