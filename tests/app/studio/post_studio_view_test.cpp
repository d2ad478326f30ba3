// The studio's sheet offscreen, driven by mouse and keys: a post built from
// an idea, slides and captions edited with the counters and the preview
// following, slides reordered, platforms chosen, the export reviewed and
// written; and pictures of the sheet in three sizes, light and dark.
#include "shell/appearance.h"
#include "kit/menu_button.h"
#include "kit/symbol_view.h"
#include "data/product_store.h"
#include "host/app_environment.h"
#include "host/view_table.h"
#include "kit/growing_text_edit.h"
#include "posts/post_fitting.h"
#include "posts/post_ideas_output.h"
#include "posts/social_platforms.h"
#include "studio/caption_editor.h"
#include "studio/idea_card.h"
#include "studio/ideas_gallery.h"
#include "studio/platform_chooser.h"
#include "studio/post_preview.h"
#include "studio/post_studio_view.h"
#include "studio/preview_frame.h"
#include "studio/slide_editor.h"
#include "studio/slide_list.h"
#include "studio/studio_views.h"

#include "tests/app/data/post_fixtures.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/app/studio/studio_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include <limits>

using namespace Quillstar;
using namespace StudioFixture;

namespace {

// An action whose stored post holds three ideas and no text yet.
GrowthAction actionWithIdeas()
{
    // Three stored ideas, no text, and two platforms: the sheet opens in ideas mode.
    GrowthAction action = PostIdeasFixture::action();
    SocialPost post = PostFixtures::post({PostFixtures::slide({})});
    post.platformIDs = {u"instagram"_qs, u"x"_qs};
    for (const char* title : {"Plans fail on Mondays", "The one-view week", "Stop re-planning"}) {
        // Each idea is decoded as a real answer would be and turned into a concept for the fixture
        // product. Both `value()` and `first()` rely on decoding succeeding.
        const auto made = PostIdeas::Output::decode(PostIdeasFixture::answer({titledIdea(title)}));
        post.concepts.append(*made.value().concepts.first().postConcept(PostIdeasFixture::product()));
    }
    action.post = post;
    return action;
}

// A real studio view, shown offscreen over the fixture's stores.
struct Sheet {
    Studio fixture;
    QTemporaryDir exports;
    // Declared last, so it is destroyed first, before the fixture and the export folder it uses.
    std::unique_ptr<PostStudioView> view;

    explicit Sheet(const GrowthAction& action, QSize size = {1040, 700}, bool productIcon = true)
    {
        if (!productIcon)
            fixture.product.iconPNG.reset();
        // The action is stored first. The view is then built from the stored copy, not from the
        // argument.
        EXPECT_TRUE(fixture.actions.save(action));
        // With the export folder set, exports made from the sheet succeed without a folder panel.
        fixture.exportFolder = exports.path();
        view = std::make_unique<PostStudioView>(*fixture.stored(action.id), fixture.product, fixture.actions.actions(),
                                                fixture.research.findings(), StudioStores{fixture.actions, &fixture.research, *fixture.ai, fixture.usage},
                                                fixture.places(), fixture.studioHost());
        view->resize(size);
        view->show();
        // Waits until the window is exposed, so geometry, grabs and focus are real.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    PostStudio& studio() { return view->studio(); }

    // Waits for the preview's drawing.
    bool drawn() { return TestSupport::processEventsUntil([&] { return !view->preview()->renderer().pending(); }); }

    void select(const PostSelection& selection)
    {
        // Changes the model's selection, then runs events so the view can swap its editor pane.
        studio().setSelection(selection);
        QCoreApplication::processEvents();
    }
};

// Clicks a check box on its box, at the start of the row.
void tick(QCheckBox* box)
{
    // The point lies 8 pixels in, on the check indicator rather than the label text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

template <class T>
T* editorAs(PostStudioView& view)
{
    // Returns null when the current editor pane is of another type.
    return qobject_cast<T*>(view.editor());
}

// The field that assistive technology knows by `name`.
QWidget* fieldNamed(QWidget* pane, const QString& name)
{
    // Returns the first match in `findChildren` order, or null when none has that name.
    for (QWidget* widget : pane->findChildren<QWidget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

// Every row of the slide list with the widget that draws it.
QList<std::pair<QTreeWidgetItem*, QPointer<QWidget>>> rowWidgets(QTreeWidget* tree)
{
    // Flattens headers and their children in display order. `QPointer` lets a caller detect a row
    // widget that was destroyed since.
    QList<std::pair<QTreeWidgetItem*, QPointer<QWidget>>> rows;
    for (int group = 0; group < tree->topLevelItemCount(); ++group) {
        QTreeWidgetItem* header = tree->topLevelItem(group);
        rows.append({header, tree->itemWidget(header, 0)});
        for (int row = 0; row < header->childCount(); ++row)
            rows.append({header->child(row), tree->itemWidget(header->child(row), 0)});
    }
    return rows;
}

// The lines a label draws: its paragraphs, wrapped at its width when it wraps.
QStringList drawnLines(const QLabel* label)
{
    // Each paragraph is laid out at the label's contents width, giving the lines the label shows.
    QStringList lines;
    for (const QString& paragraph : label->text().split(u'\n')) {
        if (!label->wordWrap()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each `createLine` takes the next wrapped line until the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// Words of a slide's headline, about `length` characters of them.
QString words(qsizetype length)
{
    QString text;
    // Appends "planningN " until the length is reached. For example, `words(20)` stops after
    // "planning0 planning1 " (20 characters) and returns 19 once trimmed.
    for (int n = 0; text.size() < length; ++n)
        text += QStringLiteral("planning%1 ").arg(n);
    return text.trimmed();
}

} // namespace

TEST(PostStudioView, AnIdeaBecomesThePostAndIsEditedInPlace)
{
    Sheet sheet(actionWithIdeas());
    PostStudioView& view = *sheet.view;
    EXPECT_EQ(sheet.studio().mode(), StudioMode::ideas);
    // One card per stored idea, and in ideas mode the style picker is hidden.
    ASSERT_EQ(view.gallery()->cards().size(), 3);
    EXPECT_EQ(view.ideasButton()->text(), u"New Ideas"_qs);
    EXPECT_FALSE(view.stylePicker()->isVisible());
    // Each card draws the idea in the previewed platform's shape, the first frame large.
    const QList<QImage>& strip = view.gallery()->cards()[0]->strip();
    ASSERT_EQ(strip.size(), 4);
    // The strip has 4 frames, and the first is more than twice as tall as the second.
    EXPECT_GT(strip[0].height(), strip[1].height() * 2);

    QTest::mouseClick(view.gallery()->cards()[1]->useButton(), Qt::LeftButton);
    // Using an idea may finish after the click returns, so the mode change is waited for.
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return sheet.studio().mode() == StudioMode::edit; }));
    EXPECT_EQ(sheet.studio().post().hook.headline, u"Your Monday plan is lying"_qs);
    EXPECT_TRUE(view.stylePicker()->isVisible());
    QCoreApplication::processEvents();
    // Group 0 has five rows: hook, three slides, call to action.
    EXPECT_EQ(view.slideList()->tree()->topLevelItem(0)->childCount(), 5); // hook, three slides, call to action

    // Typing into the hook's headline changes the post, marks the words as
    // edited by hand, and redraws the preview.
    auto* editor = editorAs<SlideEditor>(view);
    ASSERT_TRUE(editor);
    // Waits for the first drawing, so the "before" image is complete.
    ASSERT_TRUE(sheet.drawn());
    const QImage before = view.preview()->frame()->image();
    editor->headline()->setFocus();
    // Selecting everything first makes the typed text replace the headline.
    editor->headline()->selectAll();
    QTest::keyClicks(editor->headline(), u"Mondays lie"_qs);
    EXPECT_EQ(sheet.studio().post().hook.headline, u"Mondays lie"_qs);
    // Typing over text the model drafted marks its origin as AI-drafted then edited by a person.
    EXPECT_EQ(sheet.studio().post().hook.textOrigin, ContentOrigin::aiDraftedHumanEdited);
    // The editor kept its field (and the focus) through every keystroke.
    EXPECT_EQ(editorAs<SlideEditor>(view), editor);
    EXPECT_TRUE(editor->headline()->hasFocus());
    ASSERT_TRUE(sheet.drawn());
    EXPECT_NE(view.preview()->frame()->image(), before);

    // A highlight the headline does not hold says so.
    editor->highlight()->selectAll();
    QTest::keyClicks(editor->highlight(), u"Tuesday"_qs);
    EXPECT_EQ(editor->highlightStatus()->text(), u"\u201cTuesday\u201d isn't in the headline, so nothing is highlighted."_qs);

    // The picture menu offers the product's screenshots and its icon.
    QMenu* pictures = editor->pictureMenu()->menu();
    // The menu is popped up so its actions can be read. Submenus are listed with their item
    // counts, giving 2 product screenshots.
    pictures->popup(editor->pictureMenu()->mapToGlobal(QPoint()));
    QStringList items;
    for (QAction* item : pictures->actions())
        items.append(item->menu() ? item->text() + QStringLiteral(" (%1)").arg(item->menu()->actions().size()) : item->text());
    EXPECT_EQ(items, (QStringList{u"Choose File…"_qs, u"Product Screenshot (2)"_qs, u"Product Icon"_qs}));
    // The third action, the product icon, sets the hook's image to the icon with an inset layout
    // and renames the button.
    pictures->actions()[2]->trigger();
    pictures->close();
    ASSERT_TRUE(sheet.studio().post().hook.image);
    EXPECT_EQ(sheet.studio().post().hook.image->source, PostImage::Source::icon);
    EXPECT_EQ(sheet.studio().post().hook.layout, PostLayout::inset);
    EXPECT_EQ(editor->pictureMenu()->text(), u"Change Icon"_qs);

    // Done stores the edited post and closes the sheet.
    QTest::mouseClick(view.doneButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.fixture.closed, 1);
    EXPECT_EQ(sheet.fixture.stored(sheet.studio().action().id)->post->hook.headline, u"Mondays lie"_qs);
}

TEST(PostStudioView, CaptionCountersFollowThePlatformsCounting)
{
    GrowthAction action = actionWithIdeas();
    SocialPost post = *action.post;
    post.concepts.clear();
    post.slides[0].headline = u"Point"_qs;
    // Three platforms with different counting rules: Threads hashtags, X weighting, Pinterest
    // title.
    post.platformIDs = {u"threads"_qs, u"x"_qs, u"pinterest"_qs};
    post.caption = u"Main caption"_qs;
    action.post = post;
    Sheet sheet(action);
    PostStudioView& view = *sheet.view;
    sheet.select({PostSelection::Kind::captions});
    auto* captions = editorAs<CaptionEditor>(view);
    ASSERT_TRUE(captions);

    // An empty X caption counts the main caption, weighted.
    EXPECT_EQ(captions->counter(u"x"_qs)->text(), u"12/280"_qs);
    QTest::keyClicks(captions->platformCaption(u"x"_qs), u"See https://tinyplanner.app/a/long/path"_qs);
    // X counts a link as 23 characters whatever its length, so "See " (4) plus the link gives 27.
    EXPECT_EQ(captions->counter(u"x"_qs)->text(), u"27/280"_qs);
    // Typing into a platform caption marks that caption's origin as human.
    EXPECT_EQ(sheet.studio().post().captionOrigins->value(u"x"_qs), ContentOrigin::human);
    // Two hashtags on Threads are one too many.
    QTest::keyClicks(captions->platformCaption(u"threads"_qs), u"#plan #week"_qs);
    EXPECT_TRUE(captions->hashtagWarning(u"threads"_qs)->isVisibleTo(captions));
    EXPECT_EQ(captions->hashtagWarning(u"threads"_qs)->text(), u"1 hashtag over"_qs);
    // Only Pinterest takes a title; an empty one counts the hook.
    EXPECT_FALSE(captions->platformTitle(u"x"_qs));
    ASSERT_TRUE(captions->platformTitle(u"pinterest"_qs));
    // An empty Pinterest title counts the hook headline's length against 100.
    EXPECT_EQ(captions->titleCounter(u"pinterest"_qs)->text(), QStringLiteral("Title: %1 of 100").arg(post.hook.headline.size()));
    // The preview's caption follows the previewed platform.
    sheet.studio().setPreviewID(u"x"_qs);
    QCoreApplication::processEvents();
    // After switching the preview to X, its caption counter uses X's count, 27 of 280.
    EXPECT_EQ(view.preview()->captionCount()->text(), u"Caption · 27/280"_qs);
    // Clearing the language leaves none, not an empty one.
    QTest::keyClicks(captions->language(), u"en"_qs);
    EXPECT_EQ(sheet.studio().post().locale, u"en"_qs);
    captions->language()->selectAll();
    QTest::keyClick(captions->language(), Qt::Key_Backspace);
    EXPECT_FALSE(sheet.studio().post().locale);
}

// A platform's title sits in that platform's section, under its heading,
// never above it where it would read as part of the section before.
TEST(PostStudioView, APlatformsTitleStandsUnderItsOwnHeading)
{
    GrowthAction action = actionWithIdeas();
    SocialPost post = *action.post;
    post.concepts.clear();
    post.platformIDs = {u"instagram"_qs, u"reddit"_qs};
    action.post = post;
    Sheet sheet(action);
    sheet.select({PostSelection::Kind::captions});
    auto* captions = editorAs<CaptionEditor>(*sheet.view);
    ASSERT_TRUE(captions);
    QCoreApplication::processEvents();

    // Maps a widget's rectangle into the caption editor's coordinates, so widgets from different
    // sections compare.
    const auto box = [&](const QWidget* widget) { return QRect(widget->mapTo(captions, QPoint(0, 0)), widget->size()); };
    const QLabel* heading = nullptr;
    // Finds the "Reddit" section heading; if several labels matched, the last one wins.
    for (const QLabel* label : captions->findChildren<QLabel*>())
        if (label->text() == u"Reddit"_qs)
            heading = label;
    ASSERT_TRUE(heading);
    ASSERT_TRUE(captions->platformTitle(u"reddit"_qs));
    // Reddit's caption and title lie below its heading and the title counter below the title,
    // while Instagram's caption ends above the Reddit heading.
    EXPECT_GT(box(captions->platformCaption(u"reddit"_qs)).top(), box(heading).bottom());
    EXPECT_GT(box(captions->platformTitle(u"reddit"_qs)).top(), box(heading).bottom());
    EXPECT_GT(box(captions->titleCounter(u"reddit"_qs)).top(), box(captions->platformTitle(u"reddit"_qs)).bottom());
    EXPECT_LT(box(captions->platformCaption(u"instagram"_qs)).bottom(), box(heading).top());
}

// The chosen slide's texts read at 4.5:1 on its row, and the list's helper
// text on the list, in either appearance.
TEST(PostStudioView, TheSlideListReadsInBothAppearances)
{
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        // Each appearance is applied in its own scope, and the sheet is rebuilt within it.
        const ShellTest::AppearanceScope appearance(mode);
        const char* name = mode == Appearance::Mode::dark ? "dark" : "light";
        GrowthAction action = actionWithIdeas();
        SocialPost post = *action.post;
        post.concepts.clear();
        post.slides = {PostFixtures::slide(u"One"_qs, 1)};
        action.post = post;
        Sheet sheet(action);
        sheet.select(PostSelection::slide(post.slides[0].id));
        QWidget* viewport = sheet.view->slideList()->tree()->viewport();
        // Grabs the viewport area under the label, so the row's own background is part of the
        // contrast measured.
        const auto picture = [&](const QWidget* label) {
            return viewport->grab(QRect(label->mapTo(viewport, QPoint(0, 0)), label->size())).toImage();
        };
        const QLabel* headline = nullptr;
        for (const QLabel* label : viewport->findChildren<QLabel*>())
            if (label->text() == u"One"_qs)
                headline = label;
        ASSERT_TRUE(headline) << name;
        // The selected row's text must contrast with its row at 4.5:1 or more.
        EXPECT_GE(ShellTest::inkContrast(picture(headline)), 4.5) << name;

        const QLabel* helper = nullptr;
        for (const QLabel* label : sheet.view->slideList()->findChildren<QLabel*>())
            if (label->text() == u"Drag to reorder"_qs)
                helper = label;
        ASSERT_TRUE(helper) << name;
        // The helper text is grabbed from the whole view, so the list's own background is
        // included.
        const QImage helperPicture =
            sheet.view->grab(QRect(helper->mapTo(sheet.view.get(), QPoint(0, 0)), helper->size())).toImage();
        EXPECT_GE(ShellTest::inkContrast(helperPicture), 4.5) << name;
    }
}

// A key in any text field of the sheet changes the post and what shows that
// text, and nothing else: the slide list keeps every row it has, and the
// preview's caption and the list's row read the new text.
TEST(PostStudioView, AKeyChangesOnlyWhatShowsItsText)
{
    enum class Shows { nothing, caption, instagramCaption, headline };
    struct Case {
        const char* field;
        PostSelection::Kind pane;
        Shows shows;
    };
    // Each field, by accessible name, with what its text should change in the shown post.
    const Case cases[] = {
        {"Main caption caption", PostSelection::Kind::captions, Shows::caption},
        {"Instagram caption", PostSelection::Kind::captions, Shows::instagramCaption},
        {"Pinterest caption", PostSelection::Kind::captions, Shows::nothing},
        {"Pinterest title", PostSelection::Kind::captions, Shows::nothing},
        {"First comment", PostSelection::Kind::captions, Shows::nothing},
        {"Language", PostSelection::Kind::captions, Shows::nothing},
        {"Slide headline", PostSelection::Kind::slide, Shows::headline},
        {"Slide highlighted words", PostSelection::Kind::slide, Shows::nothing},
        {"Slide body", PostSelection::Kind::slide, Shows::nothing},
        {"Slide image description", PostSelection::Kind::slide, Shows::nothing},
    };
    GrowthAction action = actionWithIdeas();
    SocialPost post = *action.post;
    post.concepts.clear();
    post.slides = {PostFixtures::slide(u"One"_qs, 1), PostFixtures::slide(u"Two"_qs, 2), PostFixtures::slide(u"Three"_qs, 3)};
    post.caption = u"Plan the week"_qs;
    post.platformIDs = {u"instagram"_qs, u"pinterest"_qs};
    action.post = post;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Sheet sheet(action);
        PostStudioView& view = *sheet.view;
        // Slide fields are tried on the second slide; caption fields on the captions pane.
        const PostSelection pane = c.pane == PostSelection::Kind::slide ? PostSelection::slide(post.slides[1].id)
                                                                        : PostSelection{c.pane};
        sheet.select(pane);
        ASSERT_TRUE(sheet.drawn());
        QCoreApplication::processEvents();
        QWidget* field = fieldNamed(view.editor(), QString::fromUtf8(c.field));
        ASSERT_TRUE(field);
        QTreeWidget* tree = view.slideList()->tree();
        const auto rows = rowWidgets(tree);
        // Twelve rows, group headers included, for this post with three slides.
        ASSERT_EQ(rows.size(), 12);

        // Typed at the end of what the field holds.
        field->setFocus();
        if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            text->moveCursor(QTextCursor::End);
        else if (auto* line = qobject_cast<QLineEdit*>(field))
            line->end(false);
        QTest::keyClicks(field, u" now"_qs);
        ASSERT_TRUE(sheet.drawn());
        QCoreApplication::processEvents();

        // The same rows, drawn by the same widgets, and the field keeps the focus.
        EXPECT_EQ(rowWidgets(tree), rows);
        for (qsizetype row = 0; row < rows.size(); ++row)
            EXPECT_TRUE(rows[row].second) << "row " << row;
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(fieldNamed(view.editor(), QString::fromUtf8(c.field)), field);

        const SocialPost& now = sheet.studio().post();
        // Instagram is the first chosen platform and so the previewed one. Its caption is what the
        // preview should show.
        const QString shownCaption = now.captionFor(*SocialPlatforms::platform(u"instagram"));
        switch (c.shows) {
        case Shows::caption:
            EXPECT_EQ(now.caption, u"Plan the week now"_qs);
            EXPECT_EQ(shownCaption, u"Plan the week now"_qs);
            break;
        case Shows::instagramCaption:
            // The stored caption keeps its leading space, while the caption shown is trimmed, as
            // the expected values show.
            EXPECT_EQ(now.captions.value(u"instagram"_qs), u" now"_qs);
            EXPECT_EQ(shownCaption, u"now"_qs);
            break;
        case Shows::headline:
            EXPECT_EQ(now.slides[1].headline, u"Two now"_qs);
            break;
        case Shows::nothing:
            // Fields that show nowhere in the preview or list leave both the shown caption and the
            // slide headline as they were.
            EXPECT_EQ(shownCaption, u"Plan the week"_qs);
            EXPECT_EQ(now.slides[1].headline, u"Two"_qs);
            break;
        }
        EXPECT_EQ(view.preview()->captionText()->text(), shownCaption);
        // The preview counts against Instagram's 2200 with the shown caption's length.
        EXPECT_EQ(view.preview()->captionCount()->text(), QStringLiteral("Caption · %1/2200").arg(shownCaption.size()));
        // Child 2 of group 0 is the second slide: the hook is child 0 and "One" child 1.
        const QLabel* headline = tree->itemWidget(tree->topLevelItem(0)->child(2), 0)->findChild<QLabel*>(u"headline"_qs);
        ASSERT_TRUE(headline);
        EXPECT_EQ(headline->text(), now.slides[1].headline);
    }
}

// A long headline takes two lines of its row in the slide list, the second
// ending in an ellipsis, and the row is tall enough for both; whether the
// headline was there when the sheet opened, typed or pasted. A long caption
// keeps to three lines of the preview.
TEST(PostStudioView, ALongHeadlineTakesTwoLinesOfItsRow)
{
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const ShellTest::AppearanceScope appearance(mode);
        const char* name = mode == Appearance::Mode::dark ? "dark" : "light";
        GrowthAction action = actionWithIdeas();
        SocialPost post = *action.post;
        post.concepts.clear();
        // The second slide starts with a 400-character headline, and its body and the caption are
        // long too.
        post.slides = {PostFixtures::slide(u"One"_qs, 1), PostFixtures::slide(words(400), 2), PostFixtures::slide(u"Three"_qs, 3),
                       PostFixtures::slide(u"Four"_qs, 4)};
        post.slides[1].body = words(2000);
        post.caption = words(2000);
        action.post = post;
        Sheet sheet(action);
        PostStudioView& view = *sheet.view;

        // The third slide's headline typed, the fourth's pasted.
        sheet.select(PostSelection::slide(post.slides[2].id));
        auto* editor = editorAs<SlideEditor>(view);
        ASSERT_TRUE(editor);
        editor->headline()->setFocus();
        editor->headline()->moveCursor(QTextCursor::End);
        // The third slide's headline grows by typing and the fourth's by pasting, so all three
        // paths are checked.
        QTest::keyClicks(editor->headline(), u" and the rest of the week, planned in one sitting with room to spare for the things that matter most to you"_qs);
        sheet.select(PostSelection::slide(post.slides[3].id));
        editor = editorAs<SlideEditor>(view);
        ASSERT_TRUE(editor);
        editor->headline()->setFocus();
        editor->headline()->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(u" "_qs + words(300));
        QTest::keyClick(editor->headline(), Qt::Key_V, Qt::ControlModifier);
        sheet.select(PostSelection::slide(post.slides[1].id));
        ASSERT_TRUE(sheet.drawn());
        QCoreApplication::processEvents();

        QTreeWidget* tree = view.slideList()->tree();
        QWidget* viewport = tree->viewport();
        QTreeWidgetItem* slides = tree->topLevelItem(0);
        const QList<PostSlide>& shown = sheet.studio().post().slides;
        // Six rows: hook, four slides, call to action.
        ASSERT_EQ(slides->childCount(), 6);
        // Rows 1 to 4 are the slides, so `shown[row - 1]` is each row's slide.
        for (int row = 1; row <= 4; ++row) {
            SCOPED_TRACE(std::string(name) + " slide " + std::to_string(row));
            QTreeWidgetItem* item = slides->child(row);
            const QLabel* headline = tree->itemWidget(item, 0)->findChild<QLabel*>(u"headline"_qs);
            ASSERT_TRUE(headline);
            const QString full = shown[row - 1].headline;
            const QStringList lines = drawnLines(headline);
            // Over 40 characters is treated as long enough to wrap to two lines here.
            const bool long_ = full.size() > 40;
            if (long_) {
                ASSERT_EQ(lines.size(), 2);
                EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
                // What shows is how the headline begins.
                QString begun = lines.join(u' ');
                // Drops the ellipsis. `simplified` then hides the differences in whitespace where
                // lines were joined.
                begun.chop(1);
                EXPECT_TRUE(full.simplified().startsWith(begun.simplified())) << begun.toStdString();
            } else {
                EXPECT_EQ(lines, QStringList{full});
            }
            // Every line fits the label, the label is tall enough for its lines,
            // and it lies within its row.
            for (const QString& line : lines)
                EXPECT_LE(headline->fontMetrics().horizontalAdvance(line), headline->contentsRect().width()) << line.toStdString();
            EXPECT_GE(headline->height(), headline->fontMetrics().lineSpacing() * lines.size());
            const QRect label(headline->mapTo(viewport, QPoint(0, 0)), headline->size());
            EXPECT_TRUE(tree->visualItemRect(item).contains(label));
            // Rows follow one another without overlapping.
            EXPECT_LE(tree->visualItemRect(item).bottom(), tree->visualItemRect(slides->child(row + 1)).top());
        }
        EXPECT_TRUE(view.grab().toImage().save(SlideFixtures::artifactPath(QStringLiteral("studio-long-headlines-%1.png").arg(name))));
        // The preview shows the caption's first three lines, the last cut short.
        const QLabel* caption = view.preview()->captionText();
        const QStringList captionLines = drawnLines(caption);
        // However long the caption, the preview shows three lines, the last ending in an ellipsis.
        ASSERT_EQ(captionLines.size(), 3) << name;
        EXPECT_TRUE(captionLines[2].endsWith(QChar(0x2026))) << name;
        EXPECT_TRUE(words(2000).startsWith(captionLines[0])) << name;
        EXPECT_GE(caption->height(), caption->fontMetrics().lineSpacing() * 3) << name;

        sheet.select({PostSelection::Kind::captions});
        ASSERT_TRUE(sheet.drawn());
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.grab().toImage().save(SlideFixtures::artifactPath(QStringLiteral("studio-long-caption-%1.png").arg(name))));
    }
}

// Menu buttons keep their chevron beside their text, never over it.
TEST(PostStudioView, MenuButtonsKeepTheirChevronBesideTheirText)
{
    Sheet sheet(actionWithIdeas());
    ASSERT_FALSE(sheet.view->gallery()->cards().isEmpty());
    // Both the idea card's reject menu and the slide editor's picture menu must be `MenuButton`s.
    EXPECT_TRUE(qobject_cast<MenuButton*>(sheet.view->gallery()->cards()[0]->rejectMenu()));
    // Switches to edit mode directly, without using an idea.
    sheet.studio().setMode(StudioMode::edit);
    sheet.select(PostSelection::slide(sheet.studio().post().slides[0].id));
    auto* editor = editorAs<SlideEditor>(*sheet.view);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(qobject_cast<MenuButton*>(editor->pictureMenu()));
}

// The slide list's group titles start where their rows start, and
// each group after the first stands apart from the one above it.
TEST(PostStudioView, SlideListGroupTitlesLineUpWithTheirRows)
{
    Sheet sheet(actionWithIdeas());
    sheet.studio().setMode(StudioMode::edit);
    sheet.select(PostSelection::slide(sheet.studio().post().slides[0].id));
    QTreeWidget* tree = sheet.view->slideList()->tree();
    QWidget* viewport = tree->viewport();
    const auto textLeft = [&](QTreeWidgetItem* item) {
        const QWidget* widget = tree->itemWidget(item, 0);
        // A row starts at its symbol, where it has one, or its first text.
        const QList<QWidget*> shown = widget ? widget->findChildren<QWidget*>() : QList<QWidget*>();
        int left = std::numeric_limits<int>::max();
        for (const QWidget* item : shown)
            if (qobject_cast<const QLabel*>(item) || qobject_cast<const SymbolView*>(item))
                left = std::min(left, item->mapTo(viewport, QPoint(0, 0)).x() + item->contentsRect().left());
        return left;
    };
    ASSERT_GE(tree->topLevelItemCount(), 2);
    for (int group = 0; group < tree->topLevelItemCount(); ++group) {
        QTreeWidgetItem* header = tree->topLevelItem(group);
        ASSERT_GT(header->childCount(), 0);
        EXPECT_EQ(textLeft(header), textLeft(header->child(0))) << group;
        if (group > 0) {
            QTreeWidgetItem* above = tree->topLevelItem(group - 1);
            const QRect lastRow = tree->visualItemRect(above->child(above->childCount() - 1));
            const QWidget* title = tree->itemWidget(header, 0)->findChild<QLabel*>();
            ASSERT_TRUE(title);
            // Each later group's title must stand at least 10 pixels below the last row of the
            // group above.
            EXPECT_GE(title->mapTo(viewport, QPoint(0, 0)).y() - lastRow.bottom(), 10) << group;
        }
    }
}

TEST(PostStudioView, SlidesAreAddedRemovedAndReorderedFromTheList)
{
    GrowthAction action = actionWithIdeas();
    SocialPost post = *action.post;
    post.concepts.clear();
    post.slides = {PostFixtures::slide(u"One"_qs, 1), PostFixtures::slide(u"Two"_qs, 2), PostFixtures::slide(u"Three"_qs, 3)};
    action.post = post;
    Sheet sheet(action);
    SlideList& list = *sheet.view->slideList();

    sheet.select(PostSelection::slide(post.slides[0].id));
    EXPECT_TRUE(list.removeButton()->isEnabled());
    list.tree()->setFocus();
    // Alt+Down moves the selected slide one place down, so two presses take "One" from first to
    // last. Each slide keeps its rank, and the selection follows the moved slide.
    QTest::keyClick(list.tree(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(list.tree(), Qt::Key_Down, Qt::AltModifier);
    QStringList order;
    for (const PostSlide& slide : sheet.studio().post().slides)
        order.append(slide.headline + QString::number(*slide.rank));
    EXPECT_EQ(order, (QStringList{u"Two2"_qs, u"Three3"_qs, u"One1"_qs}));
    EXPECT_EQ(sheet.studio().selection(), PostSelection::slide(post.slides[0].id));

    // Adding appends a slide with rank 4, selects it and opens its editor.
    QTest::mouseClick(list.addButton(), Qt::LeftButton);
    ASSERT_EQ(sheet.studio().post().slides.size(), 4);
    EXPECT_EQ(sheet.studio().post().slides[3].rank, 4);
    EXPECT_EQ(sheet.studio().selection(), PostSelection::slide(sheet.studio().post().slides[3].id));
    ASSERT_TRUE(editorAs<SlideEditor>(*sheet.view));

    // Removing the selected new slide moves the selection back to "One".
    QTest::mouseClick(list.removeButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.studio().post().slides.size(), 3);
    EXPECT_EQ(sheet.studio().selection(), PostSelection::slide(post.slides[0].id));
    sheet.select({PostSelection::Kind::hook});
    // The hook cannot be removed, so the button is disabled.
    EXPECT_FALSE(list.removeButton()->isEnabled());
}

TEST(PostStudioView, PlatformsAreChosenAndTheExportIsReviewedAndWritten)
{
    GrowthAction action = actionWithIdeas();
    SocialPost post = *action.post;
    post.concepts.clear();
    post.slides[0].headline = u"Point"_qs;
    post.caption = u"Plan the week."_qs;
    post.platformIDs = {u"instagram"_qs};
    action.post = post;
    Sheet sheet(action);
    PostStudioView& view = *sheet.view;
    // The button names the count, singular for one and plural for more.
    EXPECT_EQ(view.platformsButton()->text(), u"1 Platform"_qs);
    EXPECT_EQ(view.shareButton()->text(), u"Share Instagram…"_qs);

    QTest::mouseClick(view.platformsButton(), Qt::LeftButton);
    ASSERT_TRUE(view.platformChooser());
    tick(view.platformChooser()->box(u"linkedin"_qs));
    EXPECT_EQ(sheet.studio().post().platformIDs, (QList<QString>{u"instagram"_qs, u"linkedin"_qs}));
    EXPECT_EQ(view.platformsButton()->text(), u"2 Platforms"_qs);
    tick(view.platformChooser()->box(u"instagram"_qs));
    tick(view.platformChooser()->box(u"linkedin"_qs));
    // With none chosen, the button reads "Choose Platforms" and export is disabled. Share stays
    // enabled, as it uses the previewed platform.
    EXPECT_EQ(view.platformsButton()->text(), u"Choose Platforms"_qs);
    EXPECT_EQ(view.footerNote()->text(), u"Choose at least one platform to export."_qs);
    EXPECT_FALSE(view.exportButton()->isEnabled());
    EXPECT_TRUE(view.shareButton()->isEnabled());
    tick(view.platformChooser()->box(u"x"_qs));
    // Closes the popup holding the chooser. Choosing X has moved the share label to X.
    view.platformChooser()->parentWidget()->close();
    EXPECT_EQ(view.shareButton()->text(), u"Share X…"_qs);

    QTest::mouseClick(view.exportButton(), Qt::LeftButton);
    // While the export runs, the footer shows its progress and Done is disabled until it settles.
    EXPECT_EQ(view.footerNote()->text(), u"Checking export…"_qs);
    EXPECT_FALSE(view.doneButton()->isEnabled());
    ASSERT_TRUE(Studio::settle(sheet.studio()));
    ASSERT_EQ(sheet.fixture.reviews.size(), 1);
    ASSERT_EQ(sheet.fixture.revealed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(sheet.fixture.revealed[0]).filePath(u"X/caption.txt"_qs)));
    EXPECT_TRUE(view.doneButton()->isEnabled());
    // Once done, the footer shows the sheet's export note.
    EXPECT_EQ(view.footerNote()->text(), QString::fromUtf8(PostStudioView::exportNote));
}

TEST(PostStudioView, AnIdeaIsExportedAsItComesWithOrWithoutAProductIcon)
{
    // A product made in the app has no icon; only the companion gives one.
    for (const bool productIcon : {true, false}) {
        SCOPED_TRACE(productIcon ? "with a product icon" : "without a product icon");
        Sheet sheet(actionWithIdeas(), {1040, 700}, productIcon);
        PostStudioView& view = *sheet.view;
        QTest::mouseClick(view.gallery()->cards()[0]->useButton(), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return sheet.studio().mode() == StudioMode::edit; }));

        // The call to action shows the icon only when there is one to show.
        const PostSlide closing = sheet.studio().post().callToAction;
        ASSERT_EQ(closing.image.has_value(), productIcon);
        if (productIcon) {
            EXPECT_EQ(closing.image->source, PostImage::Source::icon);
        }
        sheet.select({PostSelection::Kind::callToAction});
        auto* editor = editorAs<SlideEditor>(view);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->pictureMenu()->text(), productIcon ? u"Change Icon"_qs : u"Add Picture"_qs);

        // Exported without touching a slide.
        EXPECT_EQ(sheet.studio().post().platformIDs, (QList<QString>{u"instagram"_qs, u"x"_qs}));
        QTest::mouseClick(view.exportButton(), Qt::LeftButton);
        ASSERT_TRUE(Studio::settle(sheet.studio()));
        ASSERT_EQ(sheet.fixture.reviews.size(), 1);
        // No requirement was raised in the review. The text is printed on failure to show what
        // was.
        EXPECT_EQ(sheet.fixture.reviews[0].requirements, QList<QString>{}) << sheet.fixture.reviews[0].text().toStdString();
        EXPECT_FALSE(sheet.studio().error()) << sheet.studio().error().value_or(QString()).toStdString();
        ASSERT_EQ(sheet.fixture.revealed.size(), 1);
        const QDir written(sheet.fixture.revealed[0]);
        // Expects one numbered file per frame PostFitting makes within Instagram's item limit,
        // zero-padded to two digits: 01.jpg, 02.jpg and so on.
        const QList<PostFrame> frames = PostFitting::frames(sheet.studio().post(), SocialPlatforms::platform(u"instagram")->maxItems);
        for (qsizetype n = 1; n <= frames.size(); ++n)
            EXPECT_TRUE(QFileInfo::exists(written.filePath(QStringLiteral("Instagram/%1.jpg").arg(n, 2, 10, QLatin1Char('0'))))) << n;
        EXPECT_TRUE(QFileInfo::exists(written.filePath(u"X/caption.txt"_qs)));
    }
}

TEST(PostStudioView, ThePictureMenuNamesThePictureTheSlideHolds)
{
    struct Case {
        const char* name;
        std::optional<PostImage> image;
        const char* title;
    };
    const Case cases[] = {
        {"none", std::nullopt, "Add Picture"},
        {"product icon", PostImage{PostImage::Source::icon}, "Change Icon"},
        {"screenshot", PostImage{PostImage::Source::screenshot, u"shot.png"_qs}, "Change Screenshot"},
        {"own file", PostImage{PostImage::Source::file, u"photo.jpg"_qs}, "Change Picture"},
    };
    for (const bool productIcon : {true, false}) {
        Sheet sheet(actionWithIdeas(), {1040, 700}, productIcon);
        // Using the first idea puts the sheet in edit mode with a hook to select.
        sheet.studio().use(sheet.studio().post().concepts[0]);
        sheet.select({PostSelection::Kind::hook});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (productIcon ? " with a product icon" : " without a product icon"));
            sheet.studio().editPost([&](SocialPost& post) { post.hook.image = c.image; });
            QCoreApplication::processEvents();
            auto* editor = editorAs<SlideEditor>(*sheet.view);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->pictureMenu()->text(), QString::fromUtf8(c.title));
            // An icon the product does not have is drawn as no picture, and the editor says so.
            const bool unshown = c.image && c.image->source == PostImage::Source::icon && !productIcon;
            EXPECT_EQ(editor->iconNote()->isVisibleTo(editor), unshown);
        }
    }
}

TEST(PostStudioView, PicturesInThreeSizesLightAndDark)
{
    const QSize sizes[] = {{960, 640}, {1040, 700}, {1440, 900}};
    for (const bool dark : {false, true}) {
        // The appearance is global, so it is set back to light after the loops for the tests that
        // follow.
        Appearance::apply(dark ? Appearance::Mode::dark : Appearance::Mode::light);
        for (const QSize size : sizes) {
            for (const bool ideas : {true, false}) {
                GrowthAction action = actionWithIdeas();
                if (!ideas) {
                    SocialPost post = *action.post;
                    const PostConcept idea = post.concepts[0];
                    // Applying the first idea and dropping the concepts gives a post that opens in
                    // edit mode.
                    post = idea.applied(post);
                    post.concepts.clear();
                    action.post = post;
                }
                Sheet sheet(action, size);
                if (!ideas)
                    sheet.select(PostSelection::slide(sheet.studio().post().slides[0].id));
                ASSERT_TRUE(sheet.drawn());
                QCoreApplication::processEvents();
                const QImage picture = sheet.view->grab().toImage();
                // The grabbed picture must match the window size asked for.
                EXPECT_EQ(picture.size(), size);
                const QString name = QStringLiteral("studio-%1-%2x%3-%4.png")
                                         .arg(ideas ? u"ideas"_qs : u"edit"_qs)
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(dark ? u"dark"_qs : u"light"_qs);
                EXPECT_TRUE(picture.save(SlideFixtures::artifactPath(name)));
            }
        }
    }
    // The caption editor and the post check, once each way.
    for (const bool dark : {false, true}) {
        Appearance::apply(dark ? Appearance::Mode::dark : Appearance::Mode::light);
        GrowthAction action = actionWithIdeas();
        SocialPost post = action.post->concepts[0].applied(*action.post);
        post.platformIDs = {u"threads"_qs, u"pinterest"_qs};
        action.post = post;
        Sheet sheet(action);
        for (const PostSelection::Kind kind : {PostSelection::Kind::captions, PostSelection::Kind::check}) {
            sheet.select({kind});
            ASSERT_TRUE(sheet.drawn());
            // Nothing in the pane is wider than its column.
            EXPECT_LE(sheet.view->editor()->minimumSizeHint().width(), sheet.view->editor()->width());
            const QString name = QStringLiteral("studio-%1-%2.png")
                                     .arg(kind == PostSelection::Kind::captions ? u"captions"_qs : u"check"_qs)
                                     .arg(dark ? u"dark"_qs : u"light"_qs);
            EXPECT_TRUE(sheet.view->grab().toImage().save(SlideFixtures::artifactPath(name)));
        }
    }
    Appearance::apply(Appearance::Mode::light);
}

TEST(PostStudioView, ThePostSheetOpensTheStudioForTheStoredAction)
{
    Studio fixture;
    // A real product store and environment, so the registered view table builds the sheet as the
    // app would.
    ProductStore products(fixture.folder.path(u"products.json"_qs));
    ASSERT_TRUE(products.save(fixture.product));
    GrowthAction action = actionWithIdeas();
    ASSERT_TRUE(fixture.actions.save(action));
    AppEnvironment environment;
    environment.store = &products;
    environment.actions = &fixture.actions;
    environment.ai = fixture.ai.get();
    environment.usage = &fixture.usage;
    ViewTable table;
    StudioViews::registerViews(table);

    // The sheet carries the action as it was when opened; the studio gets the stored one.
    GrowthAction opened = action;
    // The sheet is handed the action without a post. The studio still shows the stored three ideas
    // and opens in ideas mode.
    opened.post = std::nullopt;
    const std::unique_ptr<QDialog> sheet(table.sheet(environment, AppSheet::post(opened), nullptr));
    auto* studio = qobject_cast<PostStudioView*>(sheet.get());
    ASSERT_TRUE(studio);
    EXPECT_EQ(studio->objectName(), u"postStudio"_qs);
    EXPECT_EQ(studio->studio().post().concepts.size(), 3);
    EXPECT_EQ(studio->studio().product().name, fixture.product.name);
    EXPECT_EQ(studio->studio().mode(), StudioMode::ideas);
}
