// The studio without widgets, over real stores: opening an action, ideas
// from a loopback DeepSeek, using and turning down ideas, editing, saving,
// exporting into dated folders and sharing through private folders.
#include "posts/social_platforms.h"
#include "studio/studio_export.h"

#include "tests/app/data/post_fixtures.h"
#include "tests/app/studio/studio_fixture.h"

#include <QFileInfo>
#include <sys/stat.h>

using namespace Quillstar;
using namespace StudioFixture;
using TestSupport::HttpAnswer;

namespace {

// An action whose post has text on two platforms, ready to export.
GrowthAction writtenAction(const QList<QString>& platformIDs = {u"instagram"_qs, u"x"_qs})
{
    // Starts from the fixture's action and gives it a post with text in the hook, two numbered
    // slides, the call to action and the caption, so the studio treats it as written. The platform
    // list decides which platform folders an export makes: the default two give "Instagram" and
    // "X".
    GrowthAction action = PostIdeasFixture::action();
    SocialPost post = PostFixtures::post({PostFixtures::slide(u"Plans slip on Mondays"_qs, 1), PostFixtures::slide(u"One view fixes it"_qs, 2)});
    post.hook.headline = u"Your week, in one view"_qs;
    post.callToAction.headline = u"Try Tiny Planner"_qs;
    post.caption = u"Plan the week in one view. tinyplanner.app"_qs;
    post.platformIDs = platformIDs;
    action.post = post;
    return action;
}

// The action with its post changed by `edit`.
GrowthAction edited(GrowthAction action, const std::function<void(SocialPost&)>& edit)
{
    // Dereferences the post without a check, so `action` must already hold one, as every
    // `writtenAction()` result does. The edit runs on a copy that is then written back into the
    // optional.
    SocialPost post = *action.post;
    edit(post);
    action.post = post;
    return action;
}

QStringList entries(const QString& folder)
{
    // Includes hidden entries so that leftover dot-files count, and drops "." and "..". The names
    // are sorted, so comparing with fixed lists does not depend on directory order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    // Zero-initialised, so a failed `lstat` yields mode 0, which fails every mode expectation
    // instead of reading stray bits.
    struct stat status {};
    // Uses `lstat` rather than `stat`, so a symbolic link reports its own mode and not its
    // target's.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // Keeps the permission bits and the setuid, setgid and sticky bits and drops the file-type
    // bits, so a private folder compares equal to 0700.
    return status.st_mode & 07777;
}

QString today()
{
    // Takes the date in UTC because the dated export folder names are compared against it, for
    // example "… post 2025-01-31".
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

} // namespace

TEST(PostStudio, OpensInTheModeItsPostCalls)
{
    // One empty slide plus an idea gives a post that has ideas but no text.
    SocialPost withIdeas = PostFixtures::post({PostFixtures::slide({})});
    withIdeas.concepts.append(PostConcept{});
    SocialPost headline = withIdeas;
    headline.slides[0].headline = u"Text"_qs;
    SocialPost caption = withIdeas;
    caption.caption = u"Only a caption"_qs;
    SocialPost empty = PostFixtures::post({PostFixtures::slide({})});
    // A hook headline alone does not count as text. With no ideas either, the expected mode is
    // still edit: the studio opens in ideas mode only when there is no post, or when ideas exist
    // and no text does.
    empty.hook.headline = u"A hook alone is not text"_qs;

    struct Case {
        const char* name;
        std::optional<SocialPost> post;
        StudioMode mode;
    };
    const Case cases[] = {
        {"no post", std::nullopt, StudioMode::ideas},
        {"ideas without text", withIdeas, StudioMode::ideas},
        {"a slide headline", headline, StudioMode::edit},
        {"only a caption", caption, StudioMode::edit},
        {"neither ideas nor text", empty, StudioMode::edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps stores and counters from leaking from one case into the
        // next.
        Studio fixture;
        GrowthAction action = PostIdeasFixture::action();
        action.post = c.post;
        auto studio = fixture.open(action);
        EXPECT_EQ(studio->mode(), c.mode);
        // Whatever the mode, the studio opens with the default, empty selection.
        EXPECT_EQ(studio->selection(), PostSelection{});
    }
}

TEST(PostStudio, ANewPostShowsTheProductIconOnlyWhenThereIsOne)
{
    for (const bool productIcon : {true, false}) {
        SCOPED_TRACE(productIcon ? "with a product icon" : "without a product icon");
        Studio fixture;
        // Dropping the icon from the fixture's product gives the "no icon" case; nothing else
        // about the product changes.
        if (!productIcon)
            fixture.product.iconPNG.reset();
        const GrowthAction action = PostIdeasFixture::action();
        ASSERT_TRUE(fixture.actions.save(action));
        const auto studio = fixture.open(action);
        // A new call to action carries the icon image only when the product has an icon. Its
        // headline is "Try " plus the product name either way.
        const std::optional<PostImage> expected
            = productIcon ? std::optional<PostImage>(PostImage{PostImage::Source::icon}) : std::nullopt;
        EXPECT_EQ(studio->post().callToAction.image, expected);
        EXPECT_EQ(studio->post().callToAction.headline, u"Try "_qs + fixture.product.name);
    }
}

TEST(PostStudio, PlatformsAndPreviewFollowThePost)
{
    Studio fixture;
    // A new post takes the platforms the action's channel names.
    GrowthAction fresh = PostIdeasFixture::action();
    // Opened without storing the action first: opening alone does not need a stored copy.
    auto studio = fixture.open(fresh);
    // The fixture action's channel gives exactly one platform, Instagram, which also becomes the
    // previewed one.
    EXPECT_EQ(studio->post().platformIDs, QList<QString>{u"instagram"_qs});
    EXPECT_EQ(studio->previewID(), u"instagram"_qs);
    EXPECT_EQ(studio->post().hook.headline, fresh.title);

    // A stored post keeps its choice, an empty one included; unknown ids are left out.
    GrowthAction stored = writtenAction({});
    studio = fixture.open(stored);
    EXPECT_TRUE(studio->platforms().isEmpty());
    // With nothing chosen, `previewPlatform` still resolves to Instagram, so the preview always
    // has a platform to draw.
    EXPECT_EQ(studio->previewPlatform().id, u"instagram"_qs);
    EXPECT_EQ(studio->previewPlatforms().size(), 1);
    // "gone" is no known platform, so only "x" and "linkedin" count: 3 ids give 2 platforms.
    studio->editPost([](SocialPost& post) { post.platformIDs = {u"gone"_qs, u"x"_qs, u"linkedin"_qs}; });
    EXPECT_EQ(studio->platforms().size(), 2);
    // The preview moves to the first chosen id when its platform is no longer chosen...
    EXPECT_EQ(studio->previewID(), u"gone"_qs);
    EXPECT_EQ(studio->previewPlatform().id, u"x"_qs);
    studio->setPreviewID(u"linkedin"_qs);
    // LinkedIn was previewed and is now dropped, so the preview jumps to "x", the only chosen id.
    studio->editPost([](SocialPost& post) { post.platformIDs = {u"x"_qs}; });
    EXPECT_EQ(studio->previewID(), u"x"_qs);
    // ...and stays where it was when nothing is chosen.
    studio->editPost([](SocialPost& post) { post.platformIDs.clear(); });
    EXPECT_EQ(studio->previewID(), u"x"_qs);
    // A platform previewed but not chosen is still previewed.
    studio->setPreviewID(u"tiktok"_qs);
    EXPECT_EQ(studio->previewPlatform().id, u"tiktok"_qs);
}

TEST(PostStudio, IdeasUsedAndTurnedDownAreSavedIntoTheAction)
{
    Studio fixture;
    const GrowthAction action = PostIdeasFixture::action();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    // The fixture product has two screenshots. That count decides how many slides get one when an
    // idea is used below.
    EXPECT_EQ(studio->screenshots().size(), 2);

    // `askForIdeas` only raises the confirmation. No request goes out until `getIdeas`.
    studio->askForIdeas();
    EXPECT_TRUE(studio->confirmIdeas());
    EXPECT_EQ(studio->confirmationTitle(), u"Get post ideas?"_qs);
    EXPECT_TRUE(studio->confirmationMessage().endsWith(
        u" will be sent to DeepSeek API. API usage may incur charges. Your current post isn't changed until you choose an idea."_qs))
        << studio->confirmationMessage().toStdString();

    // The answer is queued on the loopback server before `getIdeas`, so the request finds it. Four
    // ideas are sent and three survive as concepts.
    fixture.host.server.enqueue(HttpAnswer::json(
        deepSeekAnswer(PostIdeasFixture::answer({titledIdea("First"), titledIdea("Second", true), titledIdea("Third"), titledIdea("Fourth")}))));
    studio->getIdeas();
    EXPECT_TRUE(studio->drafting());
    EXPECT_EQ(studio->working(), u"Thinking up ideas with DeepSeek API…"_qs);
    // `settle` waits for the asynchronous request. The concepts then live both in the studio's
    // post and in the stored action, without pressing Done.
    ASSERT_TRUE(Studio::settle(*studio));
    ASSERT_EQ(studio->post().concepts.size(), 3);
    EXPECT_EQ(fixture.stored(action.id)->post->concepts, studio->post().concepts);
    EXPECT_FALSE(studio->error());

    // Turning the first down removes it and records why.
    const PostConcept first = studio->post().concepts[0];
    // A turn-down removes the concept and is stored at once with its note and `liked` set to
    // false.
    studio->react(first, false, u"Too salesy"_qs);
    EXPECT_EQ(studio->post().concepts.size(), 2);
    ASSERT_EQ(fixture.stored(action.id)->post->reactions.size(), 1);
    EXPECT_EQ(fixture.stored(action.id)->post->reactions[0].note, u"Too salesy"_qs);
    EXPECT_FALSE(fixture.stored(action.id)->post->reactions[0].liked);

    // Using the second: three slides want a screenshot, the product has two.
    const PostConcept second = studio->post().concepts[0];
    ASSERT_EQ(second.screenshotSlideIDs.size(), 3);
    // Three slides want screenshots but only two exist: slides 0 and 1 get one each, slide 2 is
    // left without a picture, and both screenshots enter the assets.
    studio->use(second);
    EXPECT_EQ(studio->mode(), StudioMode::edit);
    const SocialPost& post = studio->post();
    ASSERT_EQ(post.slides.size(), 3);
    EXPECT_EQ(post.slides[0].image->source, PostImage::Source::screenshot);
    EXPECT_EQ(post.slides[1].image->source, PostImage::Source::screenshot);
    EXPECT_FALSE(post.slides[2].image);
    EXPECT_EQ(studio->assets().images.size(), 2);
    // Using an idea leaves the two remaining concepts in place and appends a "Chosen" reaction.
    // The new slides are saved right away.
    EXPECT_EQ(post.concepts.size(), 2);
    EXPECT_EQ(post.reactions.last().note, u"Chosen"_qs);
    EXPECT_EQ(fixture.stored(action.id)->post->slides, post.slides);

    // An edit reaches the action with Done, which then closes the studio.
    studio->editPost([](SocialPost& p) { p.hook.headline = u"Edited by hand"_qs; });
    EXPECT_NE(fixture.stored(action.id)->post->hook.headline, u"Edited by hand"_qs);
    studio->saveAndClose();
    EXPECT_EQ(fixture.closed, 1);
    const SocialPost saved = *fixture.stored(action.id)->post;
    EXPECT_EQ(saved.hook.headline, u"Edited by hand"_qs);
    // The stored `updatedAt` is at least the studio's own, so saving never moves it backwards.
    EXPECT_GE(saved.updatedAt.seconds, studio->post().updatedAt.seconds);

    // The next request sends the reactions given so far, as the taste history.
    EXPECT_EQ(studio->tasteHistory().size(), 2);
}

TEST(PostStudio, IdeasThatFailLeaveThePostAsItWas)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    QJsonObject blankHook = PostIdeasFixture::idea();
    // An idea whose hook is blank is unusable, so the answer carries no usable idea at all.
    blankHook.insert(u"hook", PostIdeasFixture::text(""));
    fixture.host.server.enqueue(HttpAnswer::json(deepSeekAnswer(PostIdeasFixture::answer({blankHook}))));

    const SocialPost before = studio->post();
    PostConcept liked;
    liked.title = u"Old favourite"_qs;
    // Only the title is set on the liked idea; it is what the working message quotes.
    studio->askForMoreLike(liked);
    EXPECT_EQ(studio->confirmationTitle(), u"Get more ideas like this?"_qs);
    studio->getIdeas();
    // The post has text, so the studio opened in edit mode. Starting the request switches it to
    // ideas mode.
    EXPECT_EQ(studio->mode(), StudioMode::ideas);
    EXPECT_EQ(studio->working(), u"Finding more like \u201cOld favourite\u201d…"_qs);
    ASSERT_TRUE(Studio::settle(*studio));
    EXPECT_EQ(studio->error(),
              u"Ideas could not be made. No usable ideas came back. Try again or add more product details."_qs);
    // A failed request also clears the "more like" idea and leaves the concepts exactly as before.
    EXPECT_FALSE(studio->moreLike());
    EXPECT_EQ(studio->post().concepts, before.concepts);
    studio->clearError();
    EXPECT_FALSE(studio->error());
}

TEST(PostStudio, DoneComparesWithThePostAsLastSaved)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));

    // Unchanged: Done writes nothing.
    {
        auto studio = fixture.open(action);
        // Compares the raw bytes of the store file before and after, so even a rewrite with
        // identical content would show.
        const QByteArray file = fixture.folder.read(u"actions.json"_qs);
        studio->saveAndClose();
        EXPECT_EQ(fixture.closed, 1);
        EXPECT_EQ(fixture.folder.read(u"actions.json"_qs), file);
    }

    // An export saves the edited post; reverting the edit afterwards and
    // pressing Done stores the reverted post, and the export stays recorded.
    const QTemporaryDir exports;
    // With an export folder set, the fixture's folder panel answers with it. Left unset, the panel
    // counts as cancelled.
    fixture.exportFolder = exports.path();
    auto studio = fixture.open(action);
    const QString original = studio->post().hook.headline;
    studio->editPost([](SocialPost& p) { p.hook.headline = u"Exported headline"_qs; });
    // Exporting saves the edited post first, so the store holds "Exported headline" afterwards.
    studio->exportAll();
    ASSERT_TRUE(Studio::settle(*studio));
    ASSERT_FALSE(studio->error()) << studio->error()->toStdString();
    EXPECT_EQ(fixture.stored(action.id)->post->hook.headline, u"Exported headline"_qs);
    // Done compares with the post as last saved, here the exported one, not as first opened. Going
    // back to the original headline is therefore a change and gets written.
    studio->editPost([&](SocialPost& p) { p.hook.headline = original; });
    studio->saveAndClose();
    const GrowthAction stored = *fixture.stored(action.id);
    EXPECT_EQ(stored.post->hook.headline, original);
    ASSERT_TRUE(stored.history);
    EXPECT_EQ(stored.history->last().kind, u"Post exported"_qs);

    // An action that never had a post gets one, even untouched.
    const GrowthAction fresh = PostIdeasFixture::action();
    ASSERT_TRUE(fixture.actions.save(fresh));
    // Never-posted actions get a post on Done even when nothing was edited.
    fixture.open(fresh)->saveAndClose();
    EXPECT_TRUE(fixture.stored(fresh.id)->post);
}

TEST(PostStudio, SavingNeverBringsBackADeletedAction)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    // The action is deleted from the store while its studio stays open.
    ASSERT_TRUE(fixture.actions.delete_(action.id));

    PostConcept idea;
    // A reaction would normally save at once. Here `save` must fail rather than write the action
    // back.
    studio->react(idea, true, {});
    EXPECT_FALSE(studio->save());
    EXPECT_FALSE(fixture.stored(action.id));
    // Done still closes: there is nothing left to save into.
    studio->saveAndClose();
    EXPECT_EQ(fixture.closed, 1);
    EXPECT_FALSE(fixture.stored(action.id));
}

TEST(PostStudio, ExportsIntoANewDatedFolderEachTime)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    const QTemporaryDir exports;

    // Cancelling the review or the folder panel writes nothing.
    fixture.reviewGoesOn = false;
    studio->exportAll();
    ASSERT_TRUE(Studio::settle(*studio));
    fixture.reviewGoesOn = true;
    studio->exportAll();
    ASSERT_TRUE(Studio::settle(*studio));
    EXPECT_TRUE(entries(exports.path()).isEmpty());
    EXPECT_EQ(fixture.reviews.size(), 2);

    fixture.exportFolder = exports.path();
    // The folder name is the product name, " post " and today's date. Later exports on the same
    // day add " 2", " 3" and so on.
    const QString base = u"Tiny Planner post "_qs + today();
    for (int n = 1; n <= 3; ++n) {
        studio->exportAll();
        // Read right after `exportAll` and before settling: the export is still in its checking
        // phase.
        EXPECT_EQ(studio->working(), u"Checking export…"_qs);
        ASSERT_TRUE(Studio::settle(*studio));
        ASSERT_FALSE(studio->error()) << studio->error()->toStdString();
    }
    EXPECT_EQ(entries(exports.path()), (QStringList{base, base + u" 2"_qs, base + u" 3"_qs}));
    // Each successful export reveals its folder, so three exports give three reveals.
    EXPECT_EQ(fixture.revealed.size(), 3);
    EXPECT_EQ(fixture.revealed.first(), QDir(exports.path()).filePath(base));

    const QDir first(fixture.revealed.first());
    // There is one subfolder per chosen platform, named by the platform's display name.
    EXPECT_EQ(entries(first.path()), (QStringList{u"Instagram"_qs, u"X"_qs}));
    const QStringList files = entries(first.filePath(u"Instagram"_qs));
    // Only checks that these files are present; other files may sit beside them.
    for (const char* name : {"01.jpg", "caption.txt", "export-check.txt", "manifest.json", "posting notes.txt", "alt-text.txt"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name << " in " << files.join(u", ").toStdString();
    QFile caption(first.filePath(u"Instagram/caption.txt"_qs));
    ASSERT_TRUE(caption.open(QIODevice::ReadOnly));
    // Trimmed, as the written file may end with a line break that the caption lacks.
    EXPECT_EQ(QString::fromUtf8(caption.readAll()).trimmed(), studio->post().caption);

    const GrowthAction stored = *fixture.stored(action.id);
    ASSERT_TRUE(stored.history);
    // Each export adds a "Post exported" entry and moves `updatedAt` past the stored original.
    EXPECT_EQ(stored.history->size(), 3);
    EXPECT_EQ(stored.history->last().kind, u"Post exported"_qs);
    EXPECT_GT(stored.post->updatedAt.seconds, action.post->updatedAt.seconds);
}

TEST(PostStudio, EachPlatformsReportSpeaksOnlyOfThatPlatform)
{
    Studio fixture;
    // X's own caption is too long for X, and no first comment is written:
    // both are X's matters, or every chosen platform's, never Instagram's alone.
    const GrowthAction action = edited(writtenAction(), [](SocialPost& p) { p.captions.insert(u"x"_qs, QString(300, u'a')); });
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    const QTemporaryDir exports;
    fixture.exportFolder = exports.path();

    studio->exportAll();
    ASSERT_TRUE(Studio::settle(*studio));
    ASSERT_FALSE(studio->error()) << studio->error()->toStdString();
    ASSERT_EQ(fixture.revealed.size(), 1);
    const QDir folder(fixture.revealed.first());
    for (const char* platform : {"Instagram", "X"}) {
        SCOPED_TRACE(platform);
        QFile check(folder.filePath(QString::fromLatin1(platform) + u"/export-check.txt"_qs));
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(check.readAll());
        // Takes everything after the heading. If the heading were missing, the result would be
        // empty and the check that follows would fail.
        const QString suggestions = text.section(u"Editorial suggestions\n\n"_qs, 1);
        // The post's own editorial findings are there, those of the chosen platforms are not.
        EXPECT_TRUE(suggestions.contains(u"Show the product. Add a screenshot or photo to at least one slide"_qs)) << text.toStdString();
        EXPECT_FALSE(suggestions.contains(u"The X caption is 300 of 280 characters"_qs)) << text.toStdString();
        EXPECT_FALSE(suggestions.contains(u"Write a first comment"_qs)) << text.toStdString();
    }
}

TEST(PostStudio, AFailedExportLeavesNothingAndSaysWhy)
{
    Studio fixture;
    const GrowthAction action
        = edited(writtenAction(), [](SocialPost& p) { p.slides[0].image = PostImage{PostImage::Source::file, u"missing.jpg"_qs}; });
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    const QTemporaryDir exports;
    // A path two folders deep that does not exist yet, so the export has to create both. The check
    // at the end shows they are removed again when it fails.
    fixture.exportFolder = QDir(exports.path()).filePath(u"new/deeper"_qs);

    studio->exportAll();
    ASSERT_TRUE(Studio::settle(*studio));
    ASSERT_TRUE(studio->error());
    EXPECT_TRUE(studio->error()->startsWith(u"The post could not be exported. Instagram, output 2"_qs)) << studio->error()->toStdString();
    // The folders made on the way went with it.
    EXPECT_TRUE(entries(exports.path()).isEmpty());
    // A failed export records no history and reveals nothing.
    EXPECT_FALSE(fixture.stored(action.id)->history);
    EXPECT_TRUE(fixture.revealed.isEmpty());
}

TEST(PostStudio, SharesThroughAPrivateFolderThatGoesAway)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);
    // Sharing writes only the previewed platform, here X.
    studio->setPreviewID(u"x"_qs);

    studio->share();
    ASSERT_TRUE(Studio::settle(*studio));
    ASSERT_FALSE(studio->error()) << studio->error()->toStdString();
    ASSERT_EQ(fixture.shared.size(), 1);
    // Only the previewed platform is checked and written.
    EXPECT_EQ(fixture.reviews.size(), 1);
    EXPECT_EQ(fixture.shared[0].platform.id, u"x"_qs);
    const QString shares = fixture.folder.path(u"run/Quillstar Share"_qs);
    // Both the share root and each share's own subfolder are owner-only (0700).
    EXPECT_EQ(modeOf(shares), 0700u);
    const QStringList made = entries(shares);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(modeOf(QDir(shares).filePath(made[0])), 0700u);
    // Shared files sit under the share's subfolder, in the platform's display-name folder.
    EXPECT_TRUE(fixture.shared[0].files.first().startsWith(QDir(shares).filePath(made[0]) + u"/X/"_qs));
    // Sharing records nothing.
    EXPECT_FALSE(fixture.stored(action.id)->history);

    // The next share gets a new folder; the one before is no longer needed.
    studio->share();
    ASSERT_TRUE(Studio::settle(*studio));
    const QStringList second = entries(shares);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second[0], made[0]);

    // The mime data holds one `text/uri-list` URL per shared file, in the same order, each a local
    // file URL.
    const std::unique_ptr<QMimeData> data = StudioExport::shareMimeData(fixture.shared[1].files);
    EXPECT_TRUE(data->hasFormat(u"text/uri-list"_qs));
    EXPECT_EQ(data->urls().size(), fixture.shared[1].files.size());
    EXPECT_EQ(data->urls().first(), QUrl::fromLocalFile(fixture.shared[1].files.first()));

    // Closing the studio removes what it shared.
    studio.reset();
    EXPECT_TRUE(entries(shares).isEmpty());
}

TEST(PostStudio, AShareFolderOfSomeoneElseIsNotUsed)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    const QTemporaryDir elsewhere;
    QDir().mkpath(fixture.folder.path(u"run"_qs));
    // A symbolic link to another folder is placed where the share root should be. The studio must
    // refuse it and write nothing into the link's target.
    ASSERT_TRUE(QFile::link(elsewhere.path(), fixture.folder.path(u"run/Quillstar Share"_qs)));
    auto studio = fixture.open(action);
    studio->share();
    ASSERT_TRUE(Studio::settle(*studio));
    EXPECT_EQ(studio->error(), u"The post could not be prepared for sharing. The folder for sharing is not this user's own."_qs);
    EXPECT_TRUE(entries(elsewhere.path()).isEmpty());

    // A real folder open to others is made private again.
    QFile::remove(fixture.folder.path(u"run/Quillstar Share"_qs));
    QDir().mkdir(fixture.folder.path(u"run/Quillstar Share"_qs));
    // These are Qt permission flags: owner and user full access, group and others read and
    // execute, which on Unix is 0755.
    QFile::setPermissions(fixture.folder.path(u"run/Quillstar Share"_qs), QFileDevice::Permissions(0x7755));
    studio->clearError();
    studio->share();
    ASSERT_TRUE(Studio::settle(*studio));
    EXPECT_FALSE(studio->error());
    // An over-open folder the user owns is narrowed to 0700 rather than refused.
    EXPECT_EQ(modeOf(fixture.folder.path(u"run/Quillstar Share"_qs)), 0700u);
}

TEST(PostStudio, SlidesAndPicturesOfASelection)
{
    Studio fixture;
    const GrowthAction action = writtenAction();
    ASSERT_TRUE(fixture.actions.save(action));
    auto studio = fixture.open(action);

    // The summary of a post without one reads blank; the first write creates it.
    ASSERT_FALSE(studio->post().summary);
    // With no summary stored, `slide()` returns a blank slide rather than nothing. `setSlide` then
    // creates the summary.
    PostSlide summary = *studio->slide({PostSelection::Kind::summary});
    EXPECT_TRUE(summary.headline.isEmpty());
    summary.headline = u"In short"_qs;
    studio->setSlide({PostSelection::Kind::summary}, summary);
    ASSERT_TRUE(studio->post().summary);
    EXPECT_EQ(studio->post().summary->headline, u"In short"_qs);

    // An unknown slide id and the captions pane both have no slide, so both return an empty
    // optional.
    EXPECT_FALSE(studio->slide(PostSelection::slide(QSCore::newUuid())));
    EXPECT_FALSE(studio->slide({PostSelection::Kind::captions}));

    // A chosen picture lands on the selected slide; one chosen for the
    // captions is imported but set on no slide.
    const QString picture = fixture.folder.path(u"photo.png"_qs);
    SlideFixtures::photo(800, 600).save(picture);
    // `fixture.picture` is what the fixture's file chooser answers with, here an 800×600 PNG.
    fixture.picture = picture;
    const PostSelection first = PostSelection::slide(studio->post().slides[0].id);
    studio->chooseFile(first);
    ASSERT_TRUE(studio->post().slides[0].image);
    EXPECT_EQ(studio->post().slides[0].image->source, PostImage::Source::file);
    EXPECT_EQ(studio->assets().images.size(), 1);
    const SocialPost before = studio->post();
    // Chosen for the captions pane, the picture is still imported, giving two files in PostImages,
    // but the post is left untouched.
    studio->chooseFile({PostSelection::Kind::captions});
    EXPECT_EQ(studio->post(), before);
    EXPECT_EQ(entries(fixture.folder.path(u"PostImages"_qs)).size(), 2);

    // A file that is no picture is reported with the import's sentence.
    fixture.folder.write(u"notes.png"_qs, "not a picture");
    studio->setImage(fixture.folder.path(u"notes.png"_qs), PostImage::Source::file, first);
    ASSERT_TRUE(studio->error());
    EXPECT_TRUE(studio->error()->endsWith(u" couldn't be opened as a picture."_qs)) << studio->error()->toStdString();
}

TEST(PostStudio, TasteHistoryJoinsTheProductsReactionsByDate)
{
    Studio fixture;
    // Another action of the same product, with reactions 3 and 1, is part of the taste history.
    GrowthAction other = edited(writtenAction(), [](SocialPost& p) { p.reactions = {PostIdeasFixture::reaction(3), PostIdeasFixture::reaction(1)}; });
    other.id = QSCore::newUuid();
    // A different product's action is left out, so its reaction 0 never appears.
    GrowthAction elsewhere = edited(writtenAction(), [](SocialPost& p) { p.reactions = {PostIdeasFixture::reaction(0)}; });
    elsewhere.id = QSCore::newUuid();
    elsewhere.productID = QSCore::newUuid();
    // The stored copy of the studio's own action is not read.
    const GrowthAction mine = edited(writtenAction(), [](SocialPost& p) { p.reactions = {PostIdeasFixture::reaction(9)}; });
    ASSERT_TRUE(fixture.actions.merge({other, elsewhere, mine}));
    auto studio = fixture.open(mine);
    studio->editPost([](SocialPost& p) { p.reactions = {PostIdeasFixture::reaction(2), PostIdeasFixture::reaction(1, false)}; });

    QStringList order;
    for (const PostReaction& reaction : studio->tasteHistory())
        order.append(reaction.title + (reaction.liked ? u""_qs : u" (no)"_qs));
    // Joined from the other action (3 and 1) and the studio's post (2 and 1, the second not
    // liked), then ordered as listed. The titles follow the numbers given to `reaction`.
    EXPECT_EQ(order, (QStringList{u"Idea 1"_qs, u"Idea 1 (no)"_qs, u"Idea 2"_qs, u"Idea 3"_qs}));
}

TEST(StudioExport, APlatformThatFailsTakesTheWholeExportWithIt)
{
    const QTemporaryDir dir;
    SocialPost post = writtenAction().post.value();
    post.callToAction.image.reset();
    SocialPlatform tiny = *SocialPlatforms::platform(u"x");
    // Sets a 1000-byte image cap for X. Platforms are written in the order Instagram, X, LinkedIn,
    // so X fails after Instagram is written, and Instagram's output must go too.
    tiny.maxImageBytes = 1000;
    const QList<SocialPlatform> platforms{*SocialPlatforms::platform(u"instagram"), tiny, *SocialPlatforms::platform(u"linkedin")};

    // An empty folder of the name is never reused.
    QDir(dir.path()).mkdir(u"P post 2026-03-05"_qs);
    const StudioExport::Outcome outcome = StudioExport::writeAll(dir.path(), u"P post 2026-03-05"_qs, post, platforms, {});
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->startsWith(u"X, output 1"_qs)) << outcome.failure->toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{u"P post 2026-03-05"_qs});
    EXPECT_TRUE(entries(QDir(dir.path()).filePath(u"P post 2026-03-05"_qs)).isEmpty());

    // An empty platform list fails at once with the destination message.
    EXPECT_EQ(StudioExport::writeAll(dir.path(), u"none"_qs, post, {}, {}).failure, u"Choose a destination before exporting."_qs);
    // Each of "/" and ":" becomes a space, so "A/B: C" gives "A B  C", with two spaces where the
    // colon stood before a space. " post " and the ISO date follow.
    EXPECT_EQ(StudioExport::baseName(u"A/B: C"_qs, QDate(2026, 3, 5)), u"A B  C post 2026-03-05"_qs);
}
