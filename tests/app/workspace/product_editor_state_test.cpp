/*
 * Checks the product editor's state object without any widgets: how links are cleaned and labelled
 * on save, when a link row warns, how the name and the suggested goal are treated, and how links
 * are read and written by id. A ProductEditorState wraps a Product and an is-new flag. Callers
 * edit state.product, finished() produces the product to store, and cleanedLinks() returns the
 * surviving links, or nullopt when none survive. fillIn() moves a suggested goal into an empty
 * goal and records that details were imported.
 */
#include "workspace/product_editor_state.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Each link gets a fresh id, so the comparisons can tell rows apart.
ProductLink linkOf(const char* label, const char* url)
{
    return {QUuid::createUuid(), QString::fromUtf8(label), QString::fromUtf8(url)};
}

Product productWith(QList<ProductLink> links)
{
    Product product;
    product.id = QUuid::createUuid();
    product.name = QStringLiteral("Quill");
    product.links = std::move(links);
    return product;
}

} // namespace

TEST(ProductEditorState, CleanedLinksKeepOnlyAddressesThatNormalise)
{
    struct Case {
        const char* label;
        const char* url;
        std::optional<const char*> storedURL; // absent: dropped
        const char* storedLabel;
    };
    const Case cases[] = {
        {"Site", "example.com/app", "https://example.com/app", "Site"},
        {"Site", "  https://example.com  ", "https://example.com", "Site"},
        {"Site", "HTTPS://Example.com/A", "HTTPS://Example.com/A", "Site"},
        {"Site", "HtTp://example.com", "HtTp://example.com", "Site"},
        {"", "https://apps.apple.com/app/id123", "https://apps.apple.com/app/id123", "App Store"},
        {" \n", "https://apps.apple.com/mac/app/id123", "https://apps.apple.com/mac/app/id123", "Mac App Store"},
        {"", "play.google.com/store/apps/details?id=a.b", "https://play.google.com/store/apps/details?id=a.b",
         "Google Play"},
        {"", "https://example.org", "https://example.org", "Link"},
        {"  Blog  ", "https://blog.example.org", "https://blog.example.org", "Blog"},
        {"Site", "ftp://example.com", std::nullopt, ""},
        {"Site", "mailto:me@example.com", std::nullopt, ""},
        {"Site", "https://user:pw@example.com", std::nullopt, ""},
        {"Site", "https://user@example.com", std::nullopt, ""},
        {"Site", "https://exa mple.com", std::nullopt, ""},
        {"Site", "https://localhost/app", std::nullopt, ""},
        {"Site", "", std::nullopt, ""},
        {"Site", " \t\n", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const ProductLink link = linkOf(c.label, c.url);
        // Each product holds one link, so a dropped link leaves no links at all, and
        // cleanedLinks() gives nullopt rather than an empty list.
        const ProductEditorState state(productWith({link}), false);
        const auto cleaned = state.cleanedLinks();
        if (!c.storedURL) {
            EXPECT_EQ(cleaned, std::nullopt) << c.url;
            continue;
        }
        ASSERT_TRUE(cleaned) << c.url;
        EXPECT_EQ(*cleaned, (QList<ProductLink>{{link.id, QString::fromUtf8(c.storedLabel),
                                                 QString::fromUtf8(*c.storedURL)}}))
            << c.url;
        // Every row that warns is dropped, every row without a warning is kept
        // unless its address is empty.
        EXPECT_FALSE(ProductEditorState::linkInvalid(link.url)) << c.url;
    }
}

TEST(ProductEditorState, RowsWarnExactlyForTypedAddressesThatWillBeDropped)
{
    struct Case {
        const char* url;
        bool warns;
    };
    const Case cases[] = {
        {"", false},          {"   \t", false},           {"example.com", false},
        {"ftp://x.com", true}, {"https://a b.com", true}, {"https://host", true},
        {"https://u:p@x.com", true}, {"\n", true},        {"not a link", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductEditorState::linkInvalid(QString::fromUtf8(c.url)), c.warns) << c.url;
}

TEST(ProductEditorState, AllLinksDroppedLeavesTheLinksAbsent)
{
    // One link has a bad scheme and the other is empty, so nothing survives and finished() leaves
    // links absent.
    ProductEditorState state(productWith({linkOf("A", "ftp://x.com"), linkOf("", "")}), false);
    EXPECT_EQ(state.finished().links, std::nullopt);

    // Removing the front id twice empties the list, because the first removal moves the other row
    // to index 0.
    state.removeLink(state.product.links->at(0).id);
    state.removeLink(state.product.links->at(0).id);
    ASSERT_TRUE(state.product.links); // editing keeps the list present …
    EXPECT_TRUE(state.product.links->isEmpty());
    EXPECT_EQ(state.finished().links, std::nullopt); // … saving leaves it out
}

TEST(ProductEditorState, SavingTrimsTheNameOnlyAndUsesTheSuggestionOnce)
{
    Product product = productWith({linkOf("", "example.com"), linkOf("Bad", "ftp://x.com")});
    product.name = QStringLiteral("  Quill \n");
    product.goal = QStringLiteral("  100 signups ");
    product.website = QStringLiteral(" example.com ");
    product.audience = QStringLiteral(" makers ");
    product.details = QString();
    product.weeklyTime = QString();
    product.suggestedGoal = QStringLiteral("50 sales");
    const ProductEditorState state(product, false);
    const Product saved = state.finished();

    // Only the name loses its blanks. Goal, website and audience keep theirs, and the used
    // suggestion is cleared.
    Product expected = product;
    expected.name = QStringLiteral("Quill");
    expected.suggestedGoal.reset();
    expected.links = QList<ProductLink>{{product.links->at(0).id, QStringLiteral("Link"), QStringLiteral("https://example.com")}};
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved.details, QString()); // an emptied description stays present
}

TEST(ProductEditorState, ConfirmNeedsANameOfMoreThanBlanks)
{
    ProductEditorState state(productWith({}), true);
    for (const char* name : {"", "   ", " \n\t "}) {
        state.product.name = QString::fromUtf8(name);
        EXPECT_TRUE(state.confirmDisabled()) << name;
    }
    // A name with text between its blanks is enough to enable confirming.
    state.product.name = QStringLiteral(" Q ");
    EXPECT_FALSE(state.confirmDisabled());
    EXPECT_EQ(state.title(), "New Product");
    EXPECT_EQ(state.confirmTitle(), "Add Product");
    EXPECT_EQ(ProductEditorState(productWith({}), false).title(), "Edit Product");
    EXPECT_EQ(ProductEditorState(productWith({}), false).confirmTitle(), "Save");
}

TEST(ProductEditorState, LinkBindingReadsAndWritesByIdAndAddingStartsAList)
{
    Product product = productWith({});
    product.links.reset();
    // While links are absent, reading an unknown id gives an empty link carrying that id, and
    // writing to that id creates no list.
    ProductEditorState state(product, true);
    const QUuid gone = QUuid::createUuid();
    EXPECT_EQ(state.link(gone), (ProductLink{gone, {}, {}}));
    state.setLink({gone, QStringLiteral("X"), QStringLiteral("y")});
    EXPECT_EQ(state.product.links, std::nullopt);

    // addLink creates the list when it is absent and returns the new row's id.
    const QUuid id = state.addLink({});
    ASSERT_TRUE(state.product.links);
    EXPECT_EQ(*state.product.links, (QList<ProductLink>{{id, {}, {}}}));
    state.setLink({id, QStringLiteral("Shop"), QStringLiteral("shop.example.com")});
    EXPECT_EQ(state.link(id).label, "Shop");
    EXPECT_EQ(state.finished().links->at(0).url, "https://shop.example.com");
}

TEST(ProductEditorState, AGuessedLabelFillsOnlyABlankLabel)
{
    struct Case {
        const char* label;
        const char* url;
        const char* shown;
    };
    // A guess replaces only a label that is empty or whitespace. An unknown host, or a store host
    // cut short, gives no guess, so the blank label is returned.
    const Case cases[] = {
        {"", "https://apps.apple.com/app/id1", "App Store"},
        {"\t", "play.google.com/store/apps/details?id=a", "Google Play"},
        {"Mine", "https://apps.apple.com/app/id1", "Mine"},
        {"", "https://example.com", ""},
        {"", "https://apps.apple.", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductEditorState::labelAfterURLChange(QString::fromUtf8(c.label), QString::fromUtf8(c.url)),
                  QString::fromUtf8(c.shown))
            << c.url;
}

TEST(ProductEditorState, ASuggestedGoalFillsOnlyAnEmptyGoal)
{
    // The suggestion is copied with its blanks, because a goal of only spaces counts as empty.
    Product product = productWith({});
    product.suggestedGoal = QStringLiteral("  200 users ");
    product.goal = QStringLiteral("  ");
    ProductEditorState state(product, false);
    state.fillIn();
    EXPECT_EQ(state.product.goal, "  200 users ");
    EXPECT_TRUE(state.importedDetails);
    // finished() drops the suggestion once it has been used.
    EXPECT_EQ(state.finished().suggestedGoal, std::nullopt);

    // A goal with text blocks the fill-in, and importedDetails stays false.
    product.goal = QStringLiteral("Mine");
    ProductEditorState kept(product, false);
    kept.fillIn();
    EXPECT_EQ(kept.product.goal, "Mine");
    EXPECT_FALSE(kept.importedDetails);
}
