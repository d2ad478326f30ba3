/*
 * Checks product capability records and the inventory state. It covers the match key that makes
 * capability titles comparable, the display and stored texts of status and source, and the JSON
 * forms of ProductCapability and InventoryState. It also checks when an inventory counts as having
 * a product file.
 */
#include "domain/inventory_state.h"
#include "domain/product_capability.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(ProductCapability, MatchKeys)
{
    struct Case {
        const char* title;
        const char* key;
    };
    // In these cases the key is lowercased and keeps letters, numbers such as "½" and combining
    // marks in any script. Spaces, hyphens, "!" and the rocket emoji are dropped. A title of
    // nothing but punctuation, such as "-", gives an empty key, the same as an empty title.
    const Case cases[] = {
        {"Dark Mode", "darkmode"},
        {"  dark-mode ", "darkmode"},
        {"DARK MODE!", "darkmode"},
        {"Café Sync 2", "cafésync2"},
        {"Cafe\u0301 Sync", "cafe\u0301sync"}, // the combining accent stays with its letter
        {"Синхронизация ½", "синхронизация½"},
        {"Sync 🚀 now", "syncnow"},
        {"-", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductCapability::matchKey(QString::fromUtf8(c.title)), QString::fromUtf8(c.key)) << c.title;
}

// Display names and stored texts are separate. partial shows as "Partly built" but is stored as
// "partial". CapabilitySource::project is stored as "ai", so reading the enum's own name "project"
// gives nothing.
TEST(ProductCapability, StatusAndSourceTexts)
{
    EXPECT_EQ(displayName(CapabilityStatus::partial), QStringLiteral("Partly built"));
    EXPECT_EQ(Json::enumText(CapabilityStatus::partial), QStringLiteral("partial"));
    EXPECT_EQ(Json::enumText(CapabilitySource::project), QStringLiteral("ai"));
    EXPECT_FALSE(Json::enumFromText<CapabilitySource>(u"project"));
}

TEST(ProductCapability, JsonForms)
{
    checkJsonForm<ProductCapability>(R"({"id":"0B000000-0000-4000-8000-000000000001","productID":"0B000000-0000-4000-8000-000000000002",
        "title":"Sync","detail":"Keeps devices in step","surfaces":["iPhone","mac"],"status":"partial",
        "evidence":["Sync.swift"],"source":"ai","isDismissed":false,
        "recommendationID":"0B000000-0000-4000-8000-000000000003","createdAt":12.5})",
                                     {"recommendationID"});
    // The unreadable sample uses "project" as its source text, which the test above shows is not
    // an accepted stored text.
    expectUnreadable<ProductCapability>(R"({"id":"0B000000-0000-4000-8000-000000000001","productID":"0B000000-0000-4000-8000-000000000002",
        "title":"","detail":"","surfaces":[],"status":"built","evidence":[],"source":"project","isDismissed":false,"createdAt":0})");
    checkJsonForm<InventoryState>(R"({"productID":"0B000000-0000-4000-8000-000000000002","filePaths":[],"fileUpdated":"3 May",
        "summary":"An app","knownGaps":["a"],"improvements":[],"skippedLines":2,"newerSourceFiles":0,"syncedAt":4})");
}

// hasProductFile depends on filePaths alone, so a summary by itself does not count.
TEST(InventoryState, ProductFileOnlyWithPaths)
{
    InventoryState state;
    state.summary = QStringLiteral("Says something");
    EXPECT_FALSE(state.hasProductFile());
    state.filePaths = {QStringLiteral("PRODUCT.md")};
    EXPECT_TRUE(state.hasProductFile());
}
