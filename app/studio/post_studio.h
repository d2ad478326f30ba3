#pragma once

#include "core/background_task.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "data/social_post.h"
#include "posts/post_assets.h"
#include "posts/post_check.h"
#include "posts/post_selection.h"
#include "posts/social_platform.h"
#include "research/research_finding.h"
#include "studio_host.h"
#include "studio_mode.h"
#include "studio_places.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

class ActionStore;
class AISettings;
class AIUsageStore;
class ResearchStore;

// The shared stores the studio reads and saves into. Without a research
// store the studio knows no findings.
struct StudioStores {
    ActionStore& actions;
    ResearchStore* research;
    AISettings& ai;
    AIUsageStore& usage;
};

// The state and flows of the post studio for one growth action, without
// widgets: the post being worked on, what is selected, the mode, the
// pictures, and the ideas, saving, export and share flows. The post reaches
// the action only through `save`. Lives on the main thread; its blocking
// work runs on workers whose results are dropped once the studio is gone.
class PostStudio : public QObject {
    Q_OBJECT

public:
    static constexpr auto ideasFailed = "Ideas could not be made. ";
    static constexpr auto exportFailed = "The post could not be exported. ";
    static constexpr auto shareFailed = "The post could not be prepared for sharing. ";
    static constexpr auto checkingExport = "Checking export…";
    static constexpr auto chosenNote = "Chosen";
    static constexpr auto fallbackPlatform = "instagram";
    static constexpr auto errorTitle = "Something went wrong";
    static constexpr auto ideasTitle = "Get post ideas?";
    static constexpr auto moreIdeasTitle = "Get more ideas like this?";

    // `action` is the current version of the action; `actions` and
    // `findings` are the stores' whole lists, used only for the default
    // platforms of a new post.
    PostStudio(GrowthAction action, Product product, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
               StudioStores stores, StudioHost host, StudioPlaces places = StudioPlaces::standard(), QObject* parent = nullptr);
    ~PostStudio() override;

    const GrowthAction& action() const { return m_action; }
    const Product& product() const { return m_product; }

    // --- state ---
    const SocialPost& post() const { return m_post; }
    // Changes the post; a change of the chosen platforms moves the preview
    // to the first of them when the previewed one is no longer chosen.
    void editPost(const std::function<void(SocialPost&)>& edit);
    const PostSelection& selection() const { return m_selection; }
    void setSelection(const PostSelection& selection);
    StudioMode mode() const { return m_mode; }
    void setMode(StudioMode mode);
    const QString& previewID() const { return m_previewID; }
    void setPreviewID(const QString& id);
    bool showSafeZones() const { return m_showSafeZones; }
    void setShowSafeZones(bool show);
    const PostAssets& assets() const { return m_assets; }
    const QList<QString>& screenshots() const { return m_screenshots; }
    bool confirmIdeas() const { return m_confirmIdeas; }
    const std::optional<PostConcept>& moreLike() const { return m_moreLike; }
    bool drafting() const { return m_drafting; }
    const std::optional<QString>& working() const { return m_working; }
    // Nothing may be started while a flow runs.
    bool busy() const { return m_drafting || m_working.has_value(); }
    const std::optional<QString>& error() const { return m_error; }
    void clearError();

    // --- derived ---
    QList<SocialPlatform> platforms() const;
    // The previewed platform; for an empty choice, the platforms offered to the preview.
    SocialPlatform previewPlatform() const;
    QList<SocialPlatform> previewPlatforms() const;
    QList<QString> plannedIDs() const;
    QList<PostReaction> tasteHistory() const;
    QList<PostCheck::Finding> findings() const;
    // The ideas confirmation's title and message.
    QString confirmationTitle() const;
    QString confirmationMessage() const;

    // --- ideas, reactions, saving ---
    // Raises the confirmation for fresh ideas, or for ideas like `idea`
    // (recording that the owner liked it).
    void askForIdeas();
    void askForMoreLike(const PostConcept& idea);
    void cancelIdeas();
    void getIdeas();
    void use(const PostConcept& idea);
    void react(const PostConcept& idea, bool liked, const QString& note);
    // Stores the post in the action (with a history event when given).
    // False when the store could not write, or when the action was deleted
    // meanwhile: a deleted action is not brought back.
    bool save(const std::optional<QString>& event = std::nullopt);
    // Done: saves when the post differs from the one last saved, then closes.
    void saveAndClose();

    // --- slides and pictures ---
    // The slide a selection edits; the summary of a post without one reads
    // as a blank slide, and writing it creates the summary.
    std::optional<PostSlide> slide(const PostSelection& selection) const;
    void setSlide(const PostSelection& selection, const PostSlide& slide);
    void chooseFile(const PostSelection& selection);
    void setImage(const QString& path, PostImage::Source source, const PostSelection& selection);
    void reloadAssets();
    // Looks the product's screenshots up again; the view calls it when shown.
    void refreshScreenshots();

    // --- export and share ---
    void reviewExport(const QList<SocialPlatform>& platforms, std::function<void()> then);
    void share();     // reviews the previewed platform, then writes a share
    void exportAll(); // reviews every chosen platform, then exports
    void writeExport();
    void writeShare();

signals:
    void postChanged();
    void stateChanged(); // selection, mode, preview, busy, confirmation, error
    void assetsChanged();

private:
    enum class Saved { stored, failed, actionGone };
    Saved store(const std::optional<QString>& event);
    void setWorking(std::optional<QString> text);
    void fail(const QString& sentence);
    void dropShares();
    QList<ResearchFinding> allFindings() const;

    GrowthAction m_action;
    Product m_product;
    StudioStores m_stores;
    StudioHost m_host;
    StudioPlaces m_places;

    SocialPost m_post;
    std::optional<SocialPost> m_lastSaved; // the post as the action holds it
    PostSlide m_blankSummary;
    PostSelection m_selection;
    QString m_previewID;
    bool m_showSafeZones = true;
    PostAssets m_assets;
    QList<QString> m_screenshots;
    StudioMode m_mode = StudioMode::ideas;
    bool m_confirmIdeas = false;
    std::optional<PostConcept> m_moreLike;
    bool m_drafting = false;
    std::optional<QString> m_working;
    std::optional<QString> m_error;
    QList<QString> m_shares; // share folders made by this studio
    QSCore::BackgroundTask m_task;
};

} // namespace Quillstar
