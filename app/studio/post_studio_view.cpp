/*
 * Builds the studio dialog around one owned PostStudio, which holds all state; the widgets only
 * read it and call its methods. The constructor lays out a top bar, a two-page stack (ideas
 * gallery, or slide list, editor pane and preview side by side) and a footer. The studio's
 * postChanged, stateChanged and assetsChanged signals drive every redraw: stateChanged syncs the
 * controls, rebuilds the editor pane when the selection moves and raises alerts. Host callbacks
 * the caller left empty are filled with dialog-based defaults before the studio receives the host.
 */
#include "post_studio_view.h"

#include "caption_editor.h"
#include "check_view.h"
#include "ideas_gallery.h"
#include "platform_chooser.h"
#include "post_preview.h"
#include "slide_editor.h"
#include "slide_list.h"
#include "studio_export.h"
#include "studio_widgets.h"

#include "kit/activity_indicator.h"
#include "kit/file_manager.h"
#include "kit/prominent_button.h"
#include "kit/segmented_picker.h"
#include "kit/scroll_pane.h"
#include "kit/symbol_view.h"
#include "posts/export_check_review.h"
#include "slide_render/render_output.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Fixed pixel widths of the slide list and the editor pane; the preview takes whatever width is
// left.
constexpr int listWidth = 200;
constexpr int editorWidth = 330;

// The combo lists styles in this order and stores each enum as an int item data, which the
// activated handler reads back and stateChanged looks up with findData.
const std::pair<PostStyle, const char*> styleLabels[] = {
    {PostStyle::ink, "Ink"}, {PostStyle::paper, "Paper"}, {PostStyle::signal, "Signal"}, {PostStyle::forest, "Forest"}};

// For example 0 gives "Choose Platforms", 1 gives "1 Platform" and 3 gives "3 Platforms".
QString platformsLabel(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("Choose Platforms");
    return QStringLiteral("%1 Platform%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Returns nothing when the panel is cancelled or nothing was selected, otherwise the first chosen
// folder.
std::optional<QString> chooseFolder(QWidget* parent)
{
    QFileDialog panel(parent, QStringLiteral("Export Post"));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Export Here"));
    panel.setToolTip(QStringLiteral("Choose where to save the post. A folder is made inside with one subfolder per platform."));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return panel.selectedFiles().first();
}

// An empty path means the dialog was cancelled. The filter is built from the renderer's own
// picture patterns, so only files it can read are offered.
std::optional<QString> choosePicture(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choose a Picture"), {},
        QStringLiteral("Images (%1)").arg(QLatin1String(SlideRender::RenderOutput::pictureFilePatterns)));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

// Takes places before host, while PostStudio takes host before places. The studio is made before
// any widget because every pane is handed a reference to it.
PostStudioView::PostStudioView(GrowthAction action, Product product, const QList<GrowthAction>& actions,
                               const QList<ResearchFinding>& findings, StudioStores stores, StudioPlaces places, StudioHost host,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("postStudio"));
    setWindowTitle(QStringLiteral("Make the Post"));
    setMinimumSize(960, 640);
    resize(1040, 700);
    // The host passes through completed first, so the studio only ever receives filled-in
    // callbacks and a close that also closes this dialog.
    m_studio = std::make_unique<PostStudio>(std::move(action), std::move(product), actions, findings, stores, completed(std::move(host)),
                                            std::move(places));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar());
    column->addWidget(StudioWidgets::divider(Qt::Horizontal));

    m_content = new QStackedWidget;
    m_gallery = new IdeasGallery(*m_studio);
    m_content->addWidget(m_gallery);
    auto* edit = new QWidget;
    auto* row = new QHBoxLayout(edit);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_slides = new SlideList(*m_studio);
    m_slides->setFixedWidth(listWidth);
    row->addWidget(m_slides);
    row->addWidget(StudioWidgets::divider(Qt::Vertical));
    m_editorScroll = new ScrollPane;
    m_editorScroll->setFixedWidth(editorWidth);
    row->addWidget(m_editorScroll);
    row->addWidget(StudioWidgets::divider(Qt::Vertical));
    m_preview = new PostPreview(*m_studio);
    row->addWidget(m_preview, 1);
    m_content->addWidget(edit);
    column->addWidget(m_content, 1);

    column->addWidget(StudioWidgets::divider(Qt::Horizontal));
    column->addWidget(footer());

    // assetsChanged only redraws the two panes that show pictures; the editor and controls wait
    // for the other signals.
    connect(m_studio.get(), &PostStudio::postChanged, this, &PostStudioView::postChanged);
    connect(m_studio.get(), &PostStudio::stateChanged, this, &PostStudioView::stateChanged);
    connect(m_studio.get(), &PostStudio::assetsChanged, this, [this] {
        m_preview->refresh();
        m_gallery->refresh();
    });
    // showEditor records the current selection, so the following stateChanged does not build the
    // pane a second time.
    showEditor();
    stateChanged();
}

// Only empty callbacks get a default, so anything the caller supplied is kept. Close is always
// wrapped.
StudioHost PostStudioView::completed(StudioHost host)
{
    if (!host.review)
        host.review = [this](const SocialExportCheck::Report& report) { return SocialExportCheck::review(report, this); };
    if (!host.chooseExportFolder)
        host.chooseExportFolder = [this] { return chooseFolder(this); };
    if (!host.choosePicture)
        host.choosePicture = [this] { return choosePicture(this); };
    if (!host.reveal)
        host.reveal = [](const QString& path) { FileManager::reveal(path); };
    if (!host.offerShare) {
        // Linux has no sharing picker: the files go to the clipboard, ready
        // to paste into a mail or chat, and their folder opens beside it.
        host.offerShare = [](const RenderedPost& post) {
            // release hands the mime data to the clipboard, which takes ownership of it.
            QApplication::clipboard()->setMimeData(StudioExport::shareMimeData(post.files).release());
            if (!post.files.isEmpty())
                FileManager::reveal(post.files.first());
        };
    }
    // The caller's close is copied before being replaced. The wrapper runs it first and then calls
    // accept, because reject is overridden to save and close.
    const auto close = host.close;
    host.close = [this, close] {
        if (close)
            close();
        accept();
    };
    return host;
}

QWidget* PostStudioView::topBar()
{
    using namespace StudioWidgets;
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(14);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QStringLiteral("Make the Post"), Theme::TextStyle::title2, Theme::Tone::primary, QFont::Bold));
    auto* action = label(m_studio->action().title, Theme::TextStyle::callout, Theme::Tone::secondary);
    action->setMaximumWidth(360);
    // Elided to the same 360 pixels as the maximum width, so a long action title cannot stretch
    // the bar.
    action->setText(action->fontMetrics().elidedText(m_studio->action().title, Qt::ElideRight, 360));
    titles->addWidget(action);
    row->addLayout(titles);
    row->addStretch(1);

    // The mode picker: two segments, "View" for assistive technology.
    auto* modes = new SegmentedPicker;
    modes->setAccessibleName(QStringLiteral("View"));
    modes->setToolTip(QString::fromUtf8(modeHelp));
    m_ideasMode = modes->addSegment(QStringLiteral("Ideas"));
    m_editMode = modes->addSegment(QStringLiteral("Edit"));
    for (QAbstractButton* segment : {m_ideasMode, m_editMode})
        segment->setToolTip(QString::fromUtf8(modeHelp));
    connect(m_ideasMode, &QAbstractButton::clicked, this, [this] { m_studio->setMode(StudioMode::ideas); });
    connect(m_editMode, &QAbstractButton::clicked, this, [this] { m_studio->setMode(StudioMode::edit); });
    row->addWidget(modes);

    m_platforms = new QToolButton;
    m_platforms->setIcon(icon(QStringLiteral("square.grid.2x2")));
    m_platforms->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_platforms->setToolTip(QString::fromUtf8(platformsHelp));
    connect(m_platforms, &QToolButton::clicked, this, &PostStudioView::openPlatforms);
    row->addWidget(m_platforms);

    m_style = new QComboBox;
    m_style->setAccessibleName(QStringLiteral("Style"));
    for (const auto& [style, text] : styleLabels)
        m_style->addItem(QString::fromUtf8(text), int(style));
    // activated fires only on a user choice, not when stateChanged sets the index, so syncing the
    // combo never writes back into the post.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        m_studio->editPost([&](SocialPost& post) { post.style = PostStyle(m_style->itemData(index).toInt()); });
    });
    row->addWidget(m_style);

    m_ideas = new ProminentButton(QStringLiteral("Get Ideas"));
    m_ideas->setIcon(icon(QStringLiteral("sparkles")));
    m_ideas->setToolTip(QString::fromUtf8(ideasHelp));
    connect(m_ideas, &QPushButton::clicked, this, [this] { m_studio->askForIdeas(); });
    row->addWidget(m_ideas);
    return bar;
}

QWidget* PostStudioView::footer()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_progress = new ActivityIndicator;
    row->addWidget(m_progress);
    m_note = StudioWidgets::label({}, Theme::TextStyle::callout, Theme::Tone::secondary);
    row->addWidget(m_note);
    row->addStretch(1);
    m_share = new QPushButton;
    m_share->setIcon(StudioWidgets::icon(QStringLiteral("square.and.arrow.up")));
    m_share->setToolTip(QString::fromUtf8(shareHelp));
    m_share->setAutoDefault(false);
    m_export = new QPushButton(StudioWidgets::icon(QStringLiteral("folder")), QStringLiteral("Export All…"));
    m_export->setToolTip(QString::fromUtf8(exportHelp));
    m_export->setAutoDefault(false);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setDefault(true);
    connect(m_share, &QPushButton::clicked, this, [this] { m_studio->share(); });
    connect(m_export, &QPushButton::clicked, this, [this] { m_studio->exportAll(); });
    connect(m_done, &QPushButton::clicked, this, [this] { m_studio->saveAndClose(); });
    row->addWidget(m_share);
    row->addWidget(m_export);
    row->addWidget(m_done);
    return bar;
}

// Open editors refresh in place. A check pane is rebuilt instead, since it is given its findings
// when it is constructed. stateChanged then syncs the rest.
void PostStudioView::postChanged()
{
    if (auto* slideEditor = qobject_cast<SlideEditor*>(m_editor))
        slideEditor->refresh();
    else if (auto* captions = qobject_cast<CaptionEditor*>(m_editor))
        captions->refresh();
    else if (qobject_cast<CheckView*>(m_editor))
        showEditor();
    if (m_chooser)
        m_chooser->refresh();
    stateChanged();
}

void PostStudioView::stateChanged()
{
    const PostStudio& studio = *m_studio;
    const bool busy = studio.busy();
    const QList<SocialPlatform> platforms = studio.platforms();

    m_ideasMode->setChecked(studio.mode() == StudioMode::ideas);
    m_editMode->setChecked(studio.mode() == StudioMode::edit);
    // Page 0 is the gallery and page 1 the edit row, in the order the constructor added them.
    m_content->setCurrentIndex(studio.mode() == StudioMode::ideas ? 0 : 1);
    m_style->setVisible(studio.mode() == StudioMode::edit);
    // findData gives -1 for a style the combo does not list; the clamp falls back to the first
    // entry.
    m_style->setCurrentIndex(std::max(0, m_style->findData(int(studio.post().style))));
    m_platforms->setText(platformsLabel(platforms.size()));
    // Shows "…" while drafting, "Get Ideas" while the post has no concepts, and "New Ideas" once
    // it has some.
    m_ideas->setText(studio.drafting() ? QStringLiteral("…") : studio.post().concepts.isEmpty() ? QStringLiteral("Get Ideas")
                                                                                                 : QStringLiteral("New Ideas"));
    m_ideas->setEnabled(!studio.drafting());

    m_progress->setVisible(studio.working().has_value());
    m_note->setText(studio.working() ? *studio.working()
                    : platforms.isEmpty() ? QString::fromUtf8(choosePlatformsNote)
                                          : QString::fromUtf8(exportNote));
    m_share->setText(QStringLiteral("Share ") + studio.previewPlatform().name + QStringLiteral("…"));
    // Share and export check only working here; drafting blocks them through the busy branch
    // below.
    m_share->setEnabled(!studio.working());
    m_export->setEnabled(!platforms.isEmpty() && !studio.working());

    // While a flow runs nothing reacts, Done included.
    m_content->setEnabled(!busy);
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(m_ideasMode), static_cast<QWidget*>(m_editMode), static_cast<QWidget*>(m_platforms),
                             static_cast<QWidget*>(m_style), static_cast<QWidget*>(m_done)})
        control->setEnabled(!busy);
    // busy covers drafting as well as working, so this overrides the enables set above, Get Ideas
    // included.
    if (busy) {
        m_ideas->setEnabled(false);
        m_share->setEnabled(false);
        m_export->setEnabled(false);
    }

    // The pane is rebuilt only when the selection moves, so an open editor keeps its widgets and
    // focus through other state changes.
    if (m_editorFor != studio.selection())
        showEditor();
    m_slides->refresh();
    m_preview->refresh();
    m_gallery->refresh();
    showAlerts();
}

void PostStudioView::showEditor()
{
    const PostSelection selection = m_studio->selection();
    m_editorFor = selection;
    QWidget* editor = nullptr;
    switch (selection.kind) {
    case PostSelection::Kind::captions:
        editor = new CaptionEditor(*m_studio);
        break;
    case PostSelection::Kind::check:
        // Built with the findings and angle as they are now; postChanged rebuilds the pane to
        // bring them up to date.
        editor = new CheckView(m_studio->findings(), m_studio->post().angle, [this](const PostSelection& target) {
            // The pane goes away with the new selection, so not inside its own click.
            QMetaObject::invokeMethod(this, [this, target] { m_studio->setSelection(target); }, Qt::QueuedConnection);
        });
        break;
    default:
        // slide gives nothing when the selection points at no slide, and a "choose a slide"
        // placeholder is shown instead.
        if (m_studio->slide(selection)) {
            editor = new SlideEditor(*m_studio, selection);
        } else {
            editor = new QWidget;
            auto* empty = new QVBoxLayout(editor);
            auto* symbol = new SymbolView(QStringLiteral("rectangle.on.rectangle"), 32);
            empty->addStretch(1);
            empty->addWidget(symbol, 0, Qt::AlignHCenter);
            empty->addWidget(StudioWidgets::label(QString::fromUtf8(chooseSlide), Theme::TextStyle::title3, Theme::Tone::secondary, QFont::Bold),
                             0, Qt::AlignHCenter);
            empty->addStretch(1);
        }
        break;
    }
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addWidget(editor);
    // Replacing the scroll pane's widget deletes the previous padded widget together with the old
    // editor, so m_editor must be reset right after.
    m_editorScroll->setWidget(padded); // deletes the editor before
    m_editor = editor;
}

void PostStudioView::showAlerts()
{
    PostStudio& studio = *m_studio;
    // Raised from the studio's confirmIdeas flag. m_confirmation keeps a second box from opening
    // while one is up.
    if (studio.confirmIdeas() && !m_confirmation) {
        // The title is used as both window title and main text. Plain text keeps the message from
        // being read as rich text.
        auto* alert = new QMessageBox(QMessageBox::Question, studio.confirmationTitle(), studio.confirmationTitle(), QMessageBox::NoButton, this);
        alert->setTextFormat(Qt::PlainText);
        alert->setInformativeText(studio.confirmationMessage());
        alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        QPushButton* get = alert->addButton(QStringLiteral("Get Ideas"), QMessageBox::AcceptRole);
        alert->setDefaultButton(get);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        // The answer is read when the box finishes but acted on queued, after the box has closed.
        // The studio's reply re-enters stateChanged and showAlerts.
        connect(alert, &QMessageBox::finished, this, [this, alert, get] {
            const bool go = alert->clickedButton() == get;
            QMetaObject::invokeMethod(this, [this, go] { go ? m_studio->getIdeas() : m_studio->cancelIdeas(); }, Qt::QueuedConnection);
        });
        m_confirmation = alert;
        alert->open();
    }
    // Opened from the studio's error. It is cleared only once the box closes, so the same error is
    // not raised twice.
    if (studio.error() && !m_errorAlert) {
        auto* alert = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(PostStudio::errorTitle), QString::fromUtf8(PostStudio::errorTitle),
                                      QMessageBox::Ok, this);
        alert->setTextFormat(Qt::PlainText);
        alert->setInformativeText(*studio.error());
        alert->setAttribute(Qt::WA_DeleteOnClose);
        connect(alert, &QMessageBox::finished, this,
                [this] { QMetaObject::invokeMethod(this, [this] { m_studio->clearError(); }, Qt::QueuedConnection); });
        m_errorAlert = alert;
        alert->open();
    }
}

void PostStudioView::openPlatforms()
{
    // As a Qt::Popup the frame closes on an outside click, and with WA_DeleteOnClose it then
    // deletes itself and the chooser inside it.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    // The chooser gets the planned platform IDs as they are when the popup opens.
    m_chooser = new PlatformChooser(*m_studio, m_studio->plannedIDs(), popup);
    layout->addWidget(m_chooser);
    popup->adjustSize();
    // Centres the popup horizontally under the platforms button, just below its bottom edge.
    popup->move(m_platforms->mapToGlobal(QPoint(m_platforms->width() / 2 - popup->width() / 2, m_platforms->height())));
    popup->show();
}

void PostStudioView::reject()
{
    // A sheet closes only through Done, which keeps the work; Escape and the
    // window's close button do the same.
    m_studio->saveAndClose();
}

void PostStudioView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Screenshots are looked up on every show, and an open slide editor is refreshed so it shows
    // them.
    m_studio->refreshScreenshots();
    if (auto* slideEditor = qobject_cast<SlideEditor*>(m_editor))
        slideEditor->refresh();
}

} // namespace Quillstar
