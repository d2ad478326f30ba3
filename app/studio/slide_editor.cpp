/*
 * Builds a form for one selected part of the post and keeps it in step with the PostStudio in both
 * directions. Every user change goes through edit(), which copies the current slide from the
 * studio, changes the copy and writes the whole slide back. refresh() does the reverse: it fills
 * every field from the studio's slide with the widgets' signals blocked, so that filling them
 * writes nothing back. The picture menu is rebuilt each time it opens, from the studio's
 * screenshots and the slide's current picture.
 */
#include "slide_editor.h"

#include "kit/growing_text_edit.h"
#include "kit/menu_button.h"
#include "post_studio.h"
#include "studio_edits.h"
#include "studio_widgets.h"

#include "slide_render/slide_renderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Sliders run over the integers 0 to 1000. Focus maps to v / 1000, from 0 to 1, and zoom maps to 1
// + 1.5 · v / 1000, from 1 to 2.5; for example, a zoom slider at 400 gives 1.6.
constexpr int sliderSteps = 1000;

struct KindText {
    const char* title;
    const char* description;
};

// Plain slides, and any kind not listed, fall through to the default text.
KindText kindText(PostSelection::Kind kind)
{
    switch (kind) {
    case PostSelection::Kind::hook:
        return {"Hook", "The first slide. It has to stop the scroll, so lead with the audience's problem."};
    case PostSelection::Kind::summary:
        return {"Summary", "Used only on platforms that take fewer slides than this post has. It stands in for the slides left out."};
    case PostSelection::Kind::callToAction:
        return {"Call to action", "The last slide: what to do next."};
    default:
        return {"Slide", "One point per slide."};
    }
}

// Each picker stores the enum's integer value as item data, so the value, not the row, is what
// gets saved and looked up; the array order is the menu order.
const std::pair<ContentOrigin, const char*> originLabels[] = {
    {ContentOrigin::unknown, "Unknown"},
    {ContentOrigin::human, "Written by hand"},
    {ContentOrigin::aiDrafted, "AI drafted"},
    {ContentOrigin::aiEdited, "AI edited"},
    {ContentOrigin::aiDraftedHumanEdited, "AI draft, edited by hand"},
    {ContentOrigin::aiEditedHumanEdited, "AI edited, then edited by hand"},
};

const std::pair<PostLayout, const char*> layoutLabels[] = {
    {PostLayout::auto_, "Automatic"},
    {PostLayout::background, "Picture behind text"},
    {PostLayout::inset, "Picture beside text"},
    {PostLayout::textOnly, "Text only"},
};

const std::pair<SlideRender::TextAnchor, const char*> positionLabels[] = {
    {SlideRender::TextAnchor::top, "Top"},
    {SlideRender::TextAnchor::center, "Middle"},
    {SlideRender::TextAnchor::bottom, "Bottom"},
};

// N is deduced from the array, so any of the label tables above can be passed directly.
template <class T, size_t N>
QComboBox* picker(const std::pair<T, const char*> (&items)[N], const QString& name)
{
    auto* box = new QComboBox;
    for (const auto& [value, text] : items)
        box->addItem(QString::fromUtf8(text), int(value));
    box->setAccessibleName(name);
    return box;
}

// The picture menu's title says what the slide holds, so a slide whose
// picture does not show still reads as having one.
QString pictureMenuTitle(const std::optional<PostImage>& image)
{
    if (!image)
        return QStringLiteral("Add Picture");
    switch (image->source) {
    case PostImage::Source::icon: return QStringLiteral("Change Icon");
    case PostImage::Source::screenshot: return QStringLiteral("Change Screenshot");
    case PostImage::Source::file: break;
    }
    return QStringLiteral("Change Picture");
}

// The blocker keeps this change from reaching the picker's signals. findData gives -1 for a value
// with no item, and std::max turns that into the first item.
void choose(QComboBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

QVBoxLayout* fieldBlock(const QString& title, QWidget* field)
{
    auto* block = new QVBoxLayout;
    block->setSpacing(4);
    auto* caption = StudioWidgets::label(title, Theme::TextStyle::callout, Theme::Tone::secondary, QFont::DemiBold);
    caption->setBuddy(field);
    block->addWidget(caption);
    block->addWidget(field);
    return block;
}

QSlider* slider(QFormLayout* form, const QString& title)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, sliderSteps);
    slider->setAccessibleName(title);
    auto* caption = StudioWidgets::label(title, Theme::TextStyle::callout);
    // A fixed caption width lines the three sliders up in one column.
    caption->setFixedWidth(130);
    form->addRow(caption, slider);
    return slider;
}

} // namespace

// m_title also prefixes each field's accessible name, as in "Hook headline".
SlideEditor::SlideEditor(PostStudio& studio, PostSelection kind, QWidget* parent)
    : QWidget(parent), m_studio(studio), m_kind(kind), m_title(QString::fromUtf8(kindText(kind.kind).title))
{
    using namespace StudioWidgets;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(label(m_title, Theme::TextStyle::title3, Theme::Tone::primary, QFont::Bold));
    auto* description = label(QString::fromUtf8(kindText(kind.kind).description), Theme::TextStyle::callout, Theme::Tone::secondary);
    description->setWordWrap(true);
    header->addWidget(description);
    column->addLayout(header);

    // Only plain slides get a strength row further down; for every other kind, m_strength and
    // m_strengthLabel stay null, which refresh() checks.
    m_headline = new GrowingTextEdit(1, 3);
    m_headline->setAccessibleName(m_title + QStringLiteral(" headline"));
    column->addLayout(fieldBlock(QStringLiteral("Headline"), m_headline));

    m_highlight = new QLineEdit;
    m_highlight->setPlaceholderText(QStringLiteral("A word from the headline"));
    m_highlight->setAccessibleName(m_title + QStringLiteral(" highlighted words"));
    auto* highlightBlock = fieldBlock(QStringLiteral("Highlight"), m_highlight);
    m_highlightNote = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
    m_highlightNote->setWordWrap(true);
    highlightBlock->addWidget(m_highlightNote);
    column->addLayout(highlightBlock);

    m_body = new GrowingTextEdit(1, 5);
    m_body->setAccessibleName(m_title + QStringLiteral(" body"));
    column->addLayout(fieldBlock(QStringLiteral("Body"), m_body));

    m_description = new GrowingTextEdit(1, 4);
    m_description->setAccessibleName(m_title + QStringLiteral(" image description"));
    column->addLayout(fieldBlock(QStringLiteral("Image description"), m_description));

    // "Who made this slide", collapsed at first.
    auto* whoContent = new QWidget;
    auto* whoColumn = new QVBoxLayout(whoContent);
    whoColumn->setContentsMargins(0, 6, 0, 0);
    whoColumn->setSpacing(8);
    m_words = picker(originLabels, QStringLiteral("Words"));
    auto* wordsRow = new QFormLayout;
    wordsRow->addRow(QStringLiteral("Words"), m_words);
    whoColumn->addLayout(wordsRow);
    m_pictureOrigins = new QWidget;
    auto* pictureForm = new QFormLayout(m_pictureOrigins);
    pictureForm->setContentsMargins(0, 0, 0, 0);
    m_pictureOrigin = picker(originLabels, QStringLiteral("Picture"));
    pictureForm->addRow(QStringLiteral("Picture"), m_pictureOrigin);
    m_synthetic = new QCheckBox(QStringLiteral("This picture was generated by AI"));
    pictureForm->addRow(m_synthetic);
    whoColumn->addWidget(m_pictureOrigins);
    auto* whoNote = label(QStringLiteral("Saved in the export's record of how the post was made. Editing the words updates it for you."),
                          Theme::TextStyle::caption, Theme::Tone::secondary);
    whoNote->setWordWrap(true);
    whoColumn->addWidget(whoNote);
    column->addWidget(disclosure(QStringLiteral("Who made this slide"), whoContent));
    column->addWidget(whoContent);

    if (kind.kind == PostSelection::Kind::slide) {
        auto* row = new QHBoxLayout;
        m_strengthLabel = label({}, Theme::TextStyle::body);
        m_strength = new QSpinBox;
        m_strength->setRange(1, 20);
        m_strength->setToolTip(QString::fromUtf8(strengthHelp));
        m_strength->setAccessibleName(QStringLiteral("Strength"));
        m_strengthLabel->setToolTip(QString::fromUtf8(strengthHelp));
        row->addWidget(m_strengthLabel);
        row->addWidget(m_strength);
        row->addStretch(1);
        column->addLayout(row);
        connect(m_strength, &QSpinBox::valueChanged, this, [this](int rank) { edit([&](PostSlide& s) { s.rank = rank; }); });
    }

    column->addWidget(divider(Qt::Horizontal));

    // The picture section.
    auto* pictureHeader = new QHBoxLayout;
    pictureHeader->addWidget(label(QStringLiteral("Picture"), Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold));
    pictureHeader->addStretch(1);
    // The menu starts empty; its items are added in buildPictureMenu.
    m_pictureMenu = new MenuButton;
    m_pictureMenu->setMenu(new QMenu(m_pictureMenu));
    // Built as it opens: an item's own action changes the slide, which
    // must not rebuild the menu under it.
    connect(m_pictureMenu->menu(), &QMenu::aboutToShow, this, &SlideEditor::buildPictureMenu);
    pictureHeader->addWidget(m_pictureMenu);
    column->addLayout(pictureHeader);
    m_idea = label({}, Theme::TextStyle::callout, Theme::Tone::secondary);
    m_idea->setWordWrap(true);
    column->addWidget(m_idea);
    m_hint = label(QString::fromUtf8(screenshotsHint), Theme::TextStyle::caption, Theme::Tone::tertiary);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    m_iconNote = label(QString::fromUtf8(noIconNote), Theme::TextStyle::caption, Theme::Tone::secondary);
    m_iconNote->setWordWrap(true);
    column->addWidget(m_iconNote);
    m_pictureControls = new QWidget;
    auto* controls = new QVBoxLayout(m_pictureControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    // The layout picker and the sliders sit inside m_pictureControls, so refresh() hides them
    // together when the slide has no picture.
    m_layout = picker(layoutLabels, QStringLiteral("Layout"));
    auto* layoutForm = new QFormLayout;
    layoutForm->addRow(QStringLiteral("Layout"), m_layout);
    controls->addLayout(layoutForm);
    m_sliders = new QWidget;
    auto* sliderForm = new QFormLayout(m_sliders);
    sliderForm->setContentsMargins(0, 0, 0, 0);
    m_focusX = slider(sliderForm, QStringLiteral("Focus left–right"));
    m_focusY = slider(sliderForm, QStringLiteral("Focus top–bottom"));
    m_zoom = slider(sliderForm, QStringLiteral("Zoom"));
    controls->addWidget(m_sliders);
    column->addWidget(m_pictureControls);

    column->addWidget(divider(Qt::Horizontal));

    auto* position = new QVBoxLayout;
    position->setSpacing(8);
    position->addWidget(label(QStringLiteral("Text position"), Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold));
    m_position = picker(positionLabels, QStringLiteral("Text position"));
    position->addWidget(m_position);
    auto* safeArea = label(QStringLiteral("Text always stays inside each platform's safe area."), Theme::TextStyle::caption,
                           Theme::Tone::secondary);
    safeArea->setWordWrap(true);
    position->addWidget(safeArea);
    column->addLayout(position);
    column->addStretch(1);

    // Typing in the headline or body marks the words as edited by hand.
    connect(m_headline, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged fires on every keystroke, so each keystroke writes the slide back to the
        // studio and passes the words' origin through afterHandEdit.
        edit([&](PostSlide& s) {
            s.headline = m_headline->toPlainText();
            s.textOrigin = StudioEdits::afterHandEdit(s.textOrigin);
        });
    });
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
        edit([&](PostSlide& s) {
            s.body = m_body->toPlainText();
            s.textOrigin = StudioEdits::afterHandEdit(s.textOrigin);
        });
    });
    // textEdited reports only the user's typing, not setText. Clearing the field removes the
    // emphasis rather than storing an empty string.
    connect(m_highlight, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](PostSlide& s) { s.emphasis = text.isEmpty() ? std::nullopt : std::optional<QString>(text); });
    });
    // Unlike the words, the description's origin is set straight to human on any edit.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        edit([&](PostSlide& s) {
            s.imageDescription = m_description->toPlainText();
            s.descriptionOrigin = ContentOrigin::human;
        });
    });
    // activated fires only for a choice the user makes, never for choose() in refresh().
    connect(m_words, &QComboBox::activated, this,
            [this](int index) { edit([&](PostSlide& s) { s.textOrigin = ContentOrigin(m_words->itemData(index).toInt()); }); });
    // Without a picture there is no origin to set, so the choice is dropped.
    connect(m_pictureOrigin, &QComboBox::activated, this, [this](int index) {
        edit([&](PostSlide& s) {
            if (s.image)
                s.image->origin = ContentOrigin(m_pictureOrigin->itemData(index).toInt());
        });
    });
    connect(m_synthetic, &QCheckBox::toggled, this, [this](bool on) {
        edit([&](PostSlide& s) {
            if (s.image)
                s.image->synthetic = on;
        });
    });
    connect(m_layout, &QComboBox::activated, this,
            [this](int index) { edit([&](PostSlide& s) { s.layout = PostLayout(m_layout->itemData(index).toInt()); }); });
    connect(m_position, &QComboBox::activated, this, [this](int index) {
        edit([&](PostSlide& s) { s.textPosition = SlideRender::TextAnchor(m_position->itemData(index).toInt()); });
    });
    // Maps the slider's integer back to a fraction; for example, a value of 500 gives 0.5.
    connect(m_focusX, &QSlider::valueChanged, this, [this](int v) { edit([&](PostSlide& s) { s.focusX = double(v) / sliderSteps; }); });
    connect(m_focusY, &QSlider::valueChanged, this, [this](int v) { edit([&](PostSlide& s) { s.focusY = double(v) / sliderSteps; }); });
    connect(m_zoom, &QSlider::valueChanged, this,
            [this](int v) { edit([&](PostSlide& s) { s.zoom = 1 + 1.5 * double(v) / sliderSteps; }); });
    // Fills the fields from the studio's slide before the editor is first shown.
    refresh();
}

// Does nothing when the studio holds no slide for this selection. The change sees only a copy, and
// setSlide is what makes it part of the post, so the change function must edit its argument.
void SlideEditor::edit(const std::function<void(PostSlide&)>& change)
{
    std::optional<PostSlide> slide = m_studio.slide(m_kind);
    if (!slide)
        return;
    change(*slide);
    m_studio.setSlide(m_kind, *slide);
}

void SlideEditor::refresh()
{
    // With no slide for this selection, the fields keep what they last showed.
    const std::optional<PostSlide> found = m_studio.slide(m_kind);
    if (!found)
        return;
    const PostSlide& slide = *found;
    // Blocking stops the filling of the fields from firing the edit handlers. Those handlers would
    // write the slide back and mark its words as edited by hand.
    const QSignalBlocker b1(m_headline), b2(m_body), b3(m_description), b4(m_highlight), b5(m_synthetic), b6(m_focusX), b7(m_focusY),
        b8(m_zoom);
    m_headline->setTextIfChanged(slide.headline);
    m_body->setTextIfChanged(slide.body);
    m_description->setTextIfChanged(slide.imageDescription.value_or(QString()));
    // QLineEdit::setText moves the cursor to the end and clears undo, so it is skipped when the
    // text already matches.
    if (m_highlight->text() != slide.emphasis.value_or(QString()))
        m_highlight->setText(slide.emphasis.value_or(QString()));

    // If an emphasis is set but highlightRange finds nothing for it in the headline, the note
    // names the missing words and turns orange; otherwise the standing note shows.
    const bool missing = slide.emphasis && !SlideRender::SlideRenderer::highlightRange(*slide.emphasis, slide.headline);
    m_highlightNote->setText(missing ? QStringLiteral("\u201c%1\u201d isn't in the headline, so nothing is highlighted.").arg(*slide.emphasis)
                                     : QString::fromUtf8(highlightNote));
    if (missing)
        StudioWidgets::setColor(m_highlightNote, Theme::orange);
    else
        StudioWidgets::setTone(m_highlightNote, Theme::Tone::secondary);

    choose(m_words, int(slide.textOrigin.value_or(ContentOrigin::unknown)));
    const bool ownFile = slide.image && slide.image->source == PostImage::Source::file;
    // The origin picker and the AI-generated box are shown only for a picture taken from the
    // user's own file.
    m_pictureOrigins->setVisible(ownFile);
    // With no picture, these two keep whatever they last showed; they sit inside m_pictureOrigins,
    // which is hidden in that case.
    if (slide.image) {
        choose(m_pictureOrigin, int(slide.image->origin.value_or(ContentOrigin::unknown)));
        m_synthetic->setChecked(slide.image->synthetic.value_or(false));
    }

    if (m_strength) {
        const QSignalBlocker blocker(m_strength);
        // An unset rank counts as 1. The spin box is held to 1–20 while the label shows the stored
        // rank, so a rank of 25 reads "#25" beside a 20. "(strongest)" appears only when the rank
        // is set to exactly 1, because an unset optional never equals 1.
        const qint64 rank = slide.rank.value_or(1);
        m_strength->setValue(int(std::clamp<qint64>(rank, 1, 20)));
        m_strengthLabel->setText(QStringLiteral("Strength: #%1%2").arg(rank).arg(slide.rank == 1 ? QStringLiteral(" (strongest)") : QString()));
    }

    m_pictureMenu->setText(pictureMenuTitle(slide.image));
    // The note appears only for an icon picture when the studio's assets have no icon.
    m_iconNote->setVisible(slide.image && slide.image->source == PostImage::Source::icon && !m_studio.assets().icon);
    // The idea line shows only for a slide without a picture that has a non-empty idea text.
    const bool hasIdea = !slide.image && slide.imageIdea && !slide.imageIdea->isEmpty();
    m_idea->setVisible(hasIdea);
    m_idea->setText(hasIdea ? QStringLiteral("Idea: ") + *slide.imageIdea : QString());
    // The screenshots hint shows only on a slide without a picture, and only while the studio has
    // no screenshots.
    m_hint->setVisible(!slide.image && m_studio.screenshots().isEmpty());
    m_pictureControls->setVisible(slide.image.has_value());
    choose(m_layout, int(slide.layout));
    // Focus and zoom always apply to the user's own files, never to the icon, and to screenshots
    // only when the slide places its picture in the background.
    const bool sliders = slide.image && slide.image->source != PostImage::Source::icon
                         && (slide.image->source == PostImage::Source::file || slide.placement() == SlideRender::ImagePlacement::background);
    m_sliders->setVisible(sliders);
    // Slider values are set every time, even when hidden, with their signals still blocked. Zoom
    // maps back as (zoom − 1) / 1.5 × 1000.
    m_focusX->setValue(int(slide.focusX * sliderSteps));
    m_focusY->setValue(int(slide.focusY * sliderSteps));
    m_zoom->setValue(int((slide.zoom - 1) / 1.5 * sliderSteps));
    choose(m_position, int(slide.textPosition));
}

void SlideEditor::buildPictureMenu()
{
    QMenu* menu = m_pictureMenu->menu();
    // Clearing first drops the actions from the previous opening, since the menu is rebuilt on
    // every aboutToShow.
    menu->clear();
    menu->addAction(QStringLiteral("Choose File…"), this, [this] { m_studio.chooseFile(m_kind); });
    const QList<QString>& screenshots = m_studio.screenshots();
    if (!screenshots.isEmpty()) {
        QMenu* shots = menu->addMenu(QStringLiteral("Product Screenshot"));
        // Lists at most maximumScreenshots (20) entries, numbered from 1. Each entry captures its
        // path by value, so it still names the same file if the list changes later.
        for (qsizetype i = 0; i < std::min<qsizetype>(screenshots.size(), maximumScreenshots); ++i)
            shots->addAction(QStringLiteral("Screenshot %1").arg(i + 1), this,
                             [this, path = screenshots[i]] { m_studio.setImage(path, PostImage::Source::screenshot, m_kind); });
    }
    menu->addAction(QStringLiteral("Product Icon"), this, [this] {
        edit([](PostSlide& s) {
            // Choosing the icon also switches the layout to a picture beside the text; the assets
            // are reloaded after the slide is written.
            s.image = PostImage{PostImage::Source::icon, std::nullopt, std::nullopt, std::nullopt};
            s.layout = PostLayout::inset;
        });
        m_studio.reloadAssets();
    });
    // Remove Picture is offered only when the slide already has one.
    if (m_studio.slide(m_kind)->image) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Remove Picture"), this, [this] {
            edit([](PostSlide& s) { s.image.reset(); });
            m_studio.reloadAssets();
        });
    }
}

} // namespace Quillstar
