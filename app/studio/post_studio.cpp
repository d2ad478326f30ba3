/*
 * Holds the state of one post being made for one growth action: the post, selection, mode, preview
 * platform, pictures, working text and error, with setters that emit stateChanged or postChanged
 * for the views. Edits to the post go through editPost; idea requests, export checks, exports and
 * shares start background tasks kept in m_task and are turned away while busy() holds. Storing
 * reads the action afresh from the action store and writes back only its post and, when given, a
 * history event, so changes made to the action elsewhere are kept. The destructor cancels the task
 * and deletes the share folders.
 */
#include "post_studio.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "posts/post_ideas_task.h"
#include "posts/post_image_store.h"
#include "posts/post_picture_error.h"
#include "posts/post_platform_choice.h"
#include "posts/social_platforms.h"
#include "research/research_store.h"
#include "studio_export.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace Quillstar {

namespace {

constexpr auto thinkingLead = "Thinking up ideas with ";
constexpr auto moreLikeLead = "Finding more like \u201c";
constexpr auto moreLikeTail = "\u201d…";
constexpr auto makingLead = "Making ";
constexpr auto preparingLead = "Preparing ";
constexpr auto ellipsis = "…";
// Consent text shown with the idea request, placed around the planning provider's label.
constexpr auto consentLead = "The product details and links, audience, growth goal, this action, saved channel research and your "
                             "reactions to earlier ideas will be sent to ";
constexpr auto consentTail = ". API usage may incur charges. Your current post isn't changed until you choose an idea.";

// A stored post opens in the editor when it has text to edit, or when it has
// no ideas to choose from either; only ideas without text open the gallery.
StudioMode openingMode(const GrowthAction& action)
{
    // No stored post means a new one, which opens on the ideas page. For example, a stored post
    // with two ideas and one slide headline opens in edit; with ideas but no headline and no
    // caption it opens in ideas; with no ideas at all it opens in edit.
    if (!action.post)
        return StudioMode::ideas;
    const SocialPost& post = *action.post;
    const bool hasText = !post.caption.isEmpty()
                         || std::any_of(post.slides.cbegin(), post.slides.cend(), [](const PostSlide& s) { return !s.headline.isEmpty(); });
    return hasText || post.concepts.isEmpty() ? StudioMode::edit : StudioMode::ideas;
}

// Keeps, in their order, only the records whose productID is the given one; T must have a
// productID member.
template <class T>
QList<T> ofProduct(const QList<T>& records, const QUuid& productID)
{
    QList<T> kept;
    for (const T& record : records)
        if (record.productID == productID)
            kept.append(record);
    return kept;
}

// The summary that slide() offers when the post has none, with its text in the centre.
PostSlide blankSummary()
{
    PostSlide slide;
    slide.textPosition = SlideRender::TextAnchor::center;
    return slide;
}

// A new call to action shows the product icon only when the product has one:
// a product made in the app has none, and a picture that never shows only
// leaves the user wondering what to fix.
void offerIconIfAny(PostSlide& callToAction, const PostAssets& assets)
{
    // A picture from any other source is kept, and so is an icon picture when the product has an
    // icon.
    if (!assets.icon && callToAction.image && callToAction.image->source == PostImage::Source::icon)
        callToAction.image.reset();
}

// Gives a pointer into post.slides, good only until that list changes; nullptr when no slide has
// the id.
PostSlide* slideIn(SocialPost& post, const QUuid& id)
{
    for (PostSlide& slide : post.slides)
        if (slide.id == id)
            return &slide;
    return nullptr;
}

} // namespace

PostStudio::PostStudio(GrowthAction action, Product product, const QList<GrowthAction>& actions,
                       const QList<ResearchFinding>& findings, StudioStores stores, StudioHost host, StudioPlaces places,
                       QObject* parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_product(std::move(product))
    , m_stores(stores)
    , m_host(std::move(host))
    , m_places(std::move(places))
    , m_blankSummary(blankSummary())
    , m_mode(openingMode(m_action))
{
    // A stored post is also the last saved state, so saveAndClose writes nothing while it is
    // unchanged; a new post has no saved state and is stored on close.
    if (m_action.post) {
        m_post = *m_action.post;
        m_lastSaved = m_post;
    } else {
        m_post = SocialPost::blank(m_product, m_action);
        // The default platforms are worked out from this action and the product's own other
        // actions and findings.
        m_post.platformIDs = PostPlatformChoice::defaults(m_action, ofProduct(actions, m_product.id), ofProduct(findings, m_product.id));
    }
    // The first chosen platform is previewed, or the fallback platform when none is chosen.
    m_previewID = m_post.platformIDs.isEmpty() ? QString::fromLatin1(fallbackPlatform) : m_post.platformIDs.first();
    m_assets = PostAssets::load(m_post, m_product, m_places.pictureFolder, std::nullopt, m_places.companionDatabase);
    // Only a new post loses an icon picture the product cannot fill; a stored post keeps its call
    // to action as saved.
    if (!m_action.post)
        offerIconIfAny(m_post.callToAction, m_assets);
}

PostStudio::~PostStudio()
{
    // A running job's result has nowhere to go once the studio is closed.
    m_task.cancel();
    // Share folders written by writeShare are deleted from disk when the studio goes.
    dropShares();
}

// --- state -------------------------------------------------------------------

void PostStudio::editPost(const std::function<void(SocialPost&)>& edit)
{
    // The platforms are compared before and after the edit: if they changed, are not empty and no
    // longer include the previewed one, the preview moves to the first. For example, with A and B
    // ticked and A previewed, unticking A moves the preview to B. If the list becomes empty, the
    // preview id is kept.
    const QList<QString> before = m_post.platformIDs;
    edit(m_post);
    if (m_post.platformIDs != before && !m_post.platformIDs.isEmpty() && !m_post.platformIDs.contains(m_previewID))
        m_previewID = m_post.platformIDs.first();
    // postChanged is emitted after every edit, even one that changed nothing.
    emit postChanged();
}

void PostStudio::setSelection(const PostSelection& selection)
{
    // This setter and the three after it return without a signal when the value is unchanged, so
    // views refresh only on a real change.
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit stateChanged();
}

void PostStudio::setMode(StudioMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit stateChanged();
}

void PostStudio::setPreviewID(const QString& id)
{
    if (id == m_previewID)
        return;
    m_previewID = id;
    emit stateChanged();
}

void PostStudio::setShowSafeZones(bool show)
{
    if (show == m_showSafeZones)
        return;
    m_showSafeZones = show;
    emit stateChanged();
}

void PostStudio::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    emit stateChanged();
}

void PostStudio::setWorking(std::optional<QString> text)
{
    // Unlike the setters above, emits every time, even for the same text; the task callbacks rely
    // on this to show an error they set directly.
    m_working = std::move(text);
    emit stateChanged();
}

void PostStudio::fail(const QString& sentence)
{
    m_error = sentence;
    emit stateChanged();
}

// --- derived -----------------------------------------------------------------

QList<SocialPlatform> PostStudio::platforms() const
{
    QList<SocialPlatform> rows;
    // Unknown ids are skipped, so the list may be shorter than platformIDs; the order follows the
    // post.
    for (const QString& id : m_post.platformIDs)
        if (auto row = SocialPlatforms::platform(id))
            rows.append(*std::move(row));
    return rows;
}

SocialPlatform PostStudio::previewPlatform() const
{
    // Tries the preview id first, then the first chosen platform, then the fallback platform; the
    // last step assumes fallbackPlatform names a known platform.
    if (auto row = SocialPlatforms::platform(m_previewID))
        return *row;
    const QList<SocialPlatform> chosen = platforms();
    if (!chosen.isEmpty())
        return chosen.first();
    return *SocialPlatforms::platform(QString::fromLatin1(fallbackPlatform));
}

QList<SocialPlatform> PostStudio::previewPlatforms() const
{
    const QList<SocialPlatform> chosen = platforms();
    // With no platform chosen, the picker still offers the one previewed.
    return chosen.isEmpty() ? QList<SocialPlatform>{previewPlatform()} : chosen;
}

QList<QString> PostStudio::plannedIDs() const
{
    // Planned ids come from the product's actions in the store and its research findings.
    return PostPlatformChoice::planned(ofProduct(m_stores.actions.actions(), m_product.id),
                                       ofProduct(allFindings(), m_product.id));
}

QList<PostReaction> PostStudio::tasteHistory() const
{
    // Collects the reactions of this product's other actions that have posts, then this post's
    // own, sorted oldest first by seconds; stable_sort keeps the order among equal times. This
    // action's stored copy is skipped, as its reactions come from m_post, which may be newer.
    QList<PostReaction> history;
    for (const GrowthAction& other : m_stores.actions.actions())
        if (other.productID == m_product.id && other.id != m_action.id && other.post)
            history.append(other.post->reactions);
    history.append(m_post.reactions);
    std::stable_sort(history.begin(), history.end(),
                     [](const PostReaction& a, const PostReaction& b) { return a.date.seconds < b.date.seconds; });
    return history;
}

QList<PostCheck::Finding> PostStudio::findings() const
{
    return PostCheck::findings(m_post, platforms());
}

QString PostStudio::confirmationTitle() const
{
    // The title depends on whether a more-like request is pending.
    return QString::fromUtf8(m_moreLike ? moreIdeasTitle : ideasTitle);
}

QString PostStudio::confirmationMessage() const
{
    return QString::fromUtf8(consentLead) + m_stores.ai.planningLabel() + QString::fromUtf8(consentTail);
}

// --- ideas, reactions, saving --------------------------------------------------

void PostStudio::askForIdeas()
{
    // Only raises the confirmation: getIdeas clears it and makes the request, cancelIdeas clears
    // it without one.
    m_moreLike.reset();
    m_confirmIdeas = true;
    emit stateChanged();
}

void PostStudio::askForMoreLike(const PostConcept& idea)
{
    // A liked reaction without a note is recorded first, so the request's taste history already
    // includes it; react also saves.
    react(idea, true, {});
    m_moreLike = idea;
    m_confirmIdeas = true;
    emit stateChanged();
}

void PostStudio::cancelIdeas()
{
    m_moreLike.reset();
    m_confirmIdeas = false;
    emit stateChanged();
}

void PostStudio::getIdeas()
{
    // The confirmation is cleared before the busy check, so a request made while another task runs
    // is dropped rather than left pending.
    m_confirmIdeas = false;
    if (busy())
        return;
    auto provider = m_stores.ai.planningProvider(m_stores.usage);
    // With no usable provider the error is shown and nothing starts; drafting stays false.
    if (!provider.hasValue()) {
        fail(provider.error().description());
        return;
    }
    // The request itself keeps the latest of the taste history.
    PostIdeas::Snapshot snapshot{m_product, m_action, allFindings(), m_post.platformIDs, tasteHistory(), m_moreLike};

    // m_mode is set directly; the setWorking call right after emits stateChanged for both changes.
    m_drafting = true;
    m_mode = StudioMode::ideas;
    setWorking(m_moreLike ? QString::fromUtf8(moreLikeLead) + m_moreLike->title + QString::fromUtf8(moreLikeTail)
                          : QString::fromUtf8(thinkingLead) + m_stores.ai.planningLabel() + QString::fromUtf8(ellipsis));

    // On success the ideas replace the post's concepts, postChanged is emitted and the post is
    // saved; on failure the message goes to m_error. Either way drafting and the more-like request
    // end, and setWorking emits stateChanged. A result with neither value nor error only ends
    // drafting.
    m_task = PostIdeas::startIdeas(this, provider.value(), std::move(snapshot), [this](PostIdeas::Ideas ideas) {
        if (ideas.hasValue()) {
            m_post.concepts = ideas.value();
            emit postChanged();
            save();
        } else if (ideas.hasError()) {
            m_error = QString::fromUtf8(ideasFailed) + ideas.error().description();
        }
        m_drafting = false;
        m_moreLike.reset();
        setWorking(std::nullopt);
    });
}

void PostStudio::use(const PostConcept& idea)
{
    // The liked reaction is recorded before the idea is applied, so the post that applied() starts
    // from already holds it.
    react(idea, true, QString::fromLatin1(chosenNote));
    SocialPost next = idea.applied(m_post);
    offerIconIfAny(next.callToAction, m_assets);
    // Screenshots pair with the idea's screenshot slide ids by position, and extra ids or extra
    // screenshots go unused: three ids and two screenshots give two pairs. m_screenshots holds
    // whatever refreshScreenshots last found.
    const qsizetype pairs = std::min(idea.screenshotSlideIDs.size(), m_screenshots.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        PostSlide* slide = slideIn(next, idea.screenshotSlideIDs[i]);
        if (!slide)
            continue;
        // importImage is given the screenshot path, the screenshot source and the picture folder;
        // a failure leaves that slide as it was and the loop goes on.
        try {
            slide->image = PostImageStore::importImage(m_screenshots[i], PostImage::Source::screenshot, m_places.pictureFolder);
        } catch (const PostPictureError&) {
            // The slide keeps what it had; the idea is still usable without it.
        }
    }
    m_post = std::move(next);
    // The selection is reset and the editor opened, as the old selection may name a slide the new
    // post lacks.
    m_selection = PostSelection{};
    m_mode = StudioMode::edit;
    // Assets load again after m_post is replaced, so the pictures match the new slides before
    // views redraw.
    reloadAssets();
    emit postChanged();
    emit stateChanged();
    save();
}

void PostStudio::react(const PostConcept& idea, bool liked, const QString& note)
{
    // Each reaction keeps the idea's angle, title and hook headline with the current time; a
    // dislike also removes the idea from the concepts, so its card leaves the gallery.
    m_post.reactions.append(PostReaction{idea.angle, idea.title, idea.hook.headline, liked, note, QSCore::Date::now()});
    if (!liked)
        m_post.concepts.removeIf([&](const PostConcept& kept) { return kept.id == idea.id; });
    emit postChanged();
    // Every reaction is saved at once.
    save();
}

bool PostStudio::save(const std::optional<QString>& event)
{
    return store(event) == Saved::stored;
}

PostStudio::Saved PostStudio::store(const std::optional<QString>& event)
{
    const QList<GrowthAction>& stored = m_stores.actions.actions();
    // The action is looked up afresh by id in the store, and only its post and history are
    // replaced, so other fields changed elsewhere are kept.
    const auto current = std::find_if(stored.cbegin(), stored.cend(), [&](const GrowthAction& a) { return a.id == m_action.id; });
    // Storing the studio's copy again would bring back an action the owner
    // deleted while the studio was open.
    if (current == stored.cend())
        return Saved::actionGone;
    GrowthAction next = *current;
    SocialPost saved = m_post;
    // updatedAt is stamped on the stored copy only; m_post keeps its own value, so saveAndClose's
    // comparison is not upset by the stamp.
    saved.updatedAt = QSCore::Date::now();
    next.post = saved;
    if (event) {
        // With an event, an entry with a new id, the current time and the event's name is appended
        // to the history, which starts empty if the action had none.
        QList<ActionEvent> history = next.history.value_or(QList<ActionEvent>{});
        history.append(ActionEvent{QSCore::newUuid(), QSCore::Date::now(), *event, std::nullopt});
        next.history = history;
    }
    // On failure m_lastSaved is left as it was, so saveAndClose stores again.
    if (!m_stores.actions.save(next))
        return Saved::failed;
    m_lastSaved = m_post;
    return Saved::stored;
}

void PostStudio::saveAndClose()
{
    if (busy())
        return;
    // Stores only when the post differs from the last store; a failed store keeps the studio open,
    // while an action deleted elsewhere closes without storing.
    if ((!m_lastSaved || *m_lastSaved != m_post) && store(std::nullopt) == Saved::failed)
        return;
    // The host's close callback may be absent; then the studio stays open.
    if (m_host.close)
        m_host.close();
}

// --- slides and pictures -------------------------------------------------------

std::optional<PostSlide> PostStudio::slide(const PostSelection& selection) const
{
    // Returns a copy. A missing summary falls back to the blank summary, so it can be edited and
    // then written by setSlide; captions and check have no slide.
    switch (selection.kind) {
    case PostSelection::Kind::hook:
        return m_post.hook;
    case PostSelection::Kind::callToAction:
        return m_post.callToAction;
    case PostSelection::Kind::summary:
        return m_post.summary.value_or(m_blankSummary);
    case PostSelection::Kind::slide:
        for (const PostSlide& slide : m_post.slides)
            if (slide.id == selection.slideID)
                return slide;
        return std::nullopt;
    case PostSelection::Kind::captions:
    case PostSelection::Kind::check:
        return std::nullopt;
    }
    return std::nullopt;
}

// Writing the summary always sets post.summary, so editing the blank summary creates one; a slide
// id missing from the post changes nothing, though editPost still emits postChanged.
void PostStudio::setSlide(const PostSelection& selection, const PostSlide& slide)
{
    editPost([&](SocialPost& post) {
        switch (selection.kind) {
        case PostSelection::Kind::hook:
            post.hook = slide;
            break;
        case PostSelection::Kind::callToAction:
            post.callToAction = slide;
            break;
        case PostSelection::Kind::summary:
            post.summary = slide;
            break;
        case PostSelection::Kind::slide:
            if (PostSlide* stored = slideIn(post, selection.slideID))
                *stored = slide;
            break;
        case PostSelection::Kind::captions:
        case PostSelection::Kind::check:
            break;
        }
    });
}

void PostStudio::chooseFile(const PostSelection& selection)
{
    if (!m_host.choosePicture)
        return;
    // A cancelled choice gives no path and changes nothing.
    if (const auto path = m_host.choosePicture())
        setImage(*path, PostImage::Source::file, selection);
}

void PostStudio::setImage(const QString& path, PostImage::Source source, const PostSelection& selection)
{
    PostImage image;
    try {
        // A failed import shows its message and leaves every slide as it was.
        image = PostImageStore::importImage(path, source, m_places.pictureFolder);
    } catch (const PostPictureError& failed) {
        fail(failed.message());
        return;
    }
    std::optional<PostSlide> target = slide(selection);
    // A selection without a slide, such as captions or check, takes no picture.
    if (!target)
        return;
    target->image = image;
    // A new picture sets the slide back to the automatic layout.
    target->layout = PostLayout::auto_;
    setSlide(selection, *target);
    reloadAssets();
}

void PostStudio::reloadAssets()
{
    // The icon already loaded is passed on here, where the constructor passed none.
    m_assets = PostAssets::load(m_post, m_product, m_places.pictureFolder, m_assets.icon, m_places.companionDatabase);
    emit assetsChanged();
}

void PostStudio::refreshScreenshots()
{
    // use() fills an idea's screenshot slides from this list; it is filled only here.
    m_screenshots = PostImageStore::productScreenshots(m_product, m_places.companionDatabase);
}

// --- export and share ------------------------------------------------------------

void PostStudio::reviewExport(const QList<SocialPlatform>& platforms, std::function<void()> then)
{
    // The check runs on copies of the post and assets; then runs only when the host has a review
    // callback and it returns true, and it starts the export or share as a second task.
    if (busy())
        return;
    const SocialPost post = m_post;
    const PostAssets assets = m_assets;
    setWorking(QString::fromUtf8(checkingExport));
    m_task = QSCore::startBackgroundTask(
        this, [post, assets, platforms](const QSCore::CancelToken&) { return SocialExportCheck::run(post, platforms, assets); },
        [this, then = std::move(then)](const SocialExportCheck::Report& report) {
            setWorking(std::nullopt);
            if (m_host.review && m_host.review(report))
                then();
        });
}

void PostStudio::share()
{
    // A share checks and writes only the previewed platform; exportAll uses every chosen one.
    reviewExport({previewPlatform()}, [this] { writeShare(); });
}

void PostStudio::exportAll()
{
    reviewExport(platforms(), [this] { writeExport(); });
}

void PostStudio::writeExport()
{
    // Without a folder chooser, or when the user cancels it, nothing is written.
    if (busy() || !m_host.chooseExportFolder)
        return;
    const std::optional<QString> parent = m_host.chooseExportFolder();
    if (!parent)
        return;
    const SocialPost post = m_post;
    const PostAssets assets = m_assets;
    const QList<SocialPlatform> chosen = platforms();
    // The day is the UTC one, so the folder's date does not depend on where the computer is.
    const QString name = StudioExport::baseName(m_product.name, QDateTime::currentDateTimeUtc().date());
    const qsizetype count = chosen.size();
    // Two platforms give "Making 2 platforms…"; one gives "Making 1 platform…".
    setWorking(QString::fromUtf8(makingLead) + QString::number(count) + QStringLiteral(" platform") + (count == 1 ? u""_qs : u"s"_qs)
               + QString::fromUtf8(ellipsis));
    m_task = QSCore::startBackgroundTask(
        this,
        [parent = *parent, name, post, chosen, assets](const QSCore::CancelToken&) {
            return StudioExport::writeAll(parent, name, post, chosen, assets);
        },
        [this](const StudioExport::Outcome& outcome) {
            // A failure sets the error, which the setWorking call below makes visible; a success
            // saves the post with the postExported event and shows the folder when the host can.
            if (outcome.failure) {
                m_error = QString::fromUtf8(exportFailed) + *outcome.failure;
            } else {
                save(QString::fromLatin1(ActionEventKind::postExported));
                if (m_host.reveal)
                    m_host.reveal(outcome.folder);
            }
            setWorking(std::nullopt);
        });
}

void PostStudio::writeShare()
{
    if (busy())
        return;
    const SocialPlatform platform = previewPlatform();
    const SocialPost post = m_post;
    const PostAssets assets = m_assets;
    // The share before this one has been handed on by now.
    dropShares();
    // dropShares has just deleted the earlier share folders before this one is written.
    setWorking(QString::fromUtf8(preparingLead) + platform.name + QString::fromUtf8(ellipsis));
    m_task = QSCore::startBackgroundTask(
        this,
        [root = m_places.shareRoot, post, platform, assets](const QSCore::CancelToken&) {
            return StudioExport::writeShare(root, post, platform, assets);
        },
        [this](const StudioExport::Outcome& outcome) {
            if (outcome.failure) {
                m_error = QString::fromUtf8(shareFailed) + *outcome.failure;
            } else {
                // The folder is kept so dropShares deletes it at the next share or when the studio
                // goes; the host is offered the first written post.
                m_shares.append(outcome.folder);
                if (m_host.offerShare)
                    m_host.offerShare(outcome.posts.first());
            }
            setWorking(std::nullopt);
        });
}

QList<ResearchFinding> PostStudio::allFindings() const
{
    // The research store is optional; without it no findings are used.
    return m_stores.research ? m_stores.research->findings() : QList<ResearchFinding>{};
}

void PostStudio::dropShares()
{
    // std::as_const keeps the loop from detaching the list while it walks it.
    for (const QString& folder : std::as_const(m_shares))
        QDir(folder).removeRecursively();
    m_shares.clear();
}

} // namespace Quillstar
