/*
 * Tests `Router`'s navigation state: where it starts, which sheet `newProduct`, `setSheet` and
 * `startImport` open, and how each sheet's id is built from its kind and subject. Setters are
 * checked to change only their own field. `startImport` is driven through a replaceable
 * `ImportReader` that yields either products or an error message. Two smaller checks cover
 * `ProductTab` titles, which work both as names and as order, and `SidebarItem` equality and
 * hashing. The helpers return records with fixed UUIDs so ids can be compared as text.
 */
#include "host/router.h"
#include "research/finding_sheet.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

Product someProduct()
{
    Product p;
    // A fixed UUID, so the sheet ids below can be written out in full.
    p.id = QUuid(QStringLiteral("{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"));
    p.name = QStringLiteral("Inkwell");
    return p;
}

GrowthAction someAction()
{
    GrowthAction a;
    a.id = QUuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    // Links the action to `someProduct`.
    a.productID = someProduct().id;
    return a;
}

} // namespace

TEST(Router, StartsAtTheOverviewOnThePlanTabWithNothingOpen)
{
    const Router router;
    EXPECT_EQ(router.selection(), SidebarItem::overview());
    EXPECT_EQ(router.tab(), ProductTab::plan);
    EXPECT_FALSE(router.sheet());
    EXPECT_FALSE(router.errorMessage());
    EXPECT_FALSE(router.feedbackShown());
    EXPECT_FALSE(router.deleting());
    EXPECT_FALSE(router.selectedProductID());
}

TEST(Router, NewProductOpensAFreshEmptyEditorEachTime)
{
    Router router;
    QSignalSpy sheetChanges(&router, &Router::sheetChanged);
    router.newProduct();
    ASSERT_TRUE(router.sheet());
    const AppSheet first = *router.sheet();
    ASSERT_EQ(first.kind(), AppSheet::Kind::product);
    const Product& p = first.productSubject();
    // Each new product gets a fresh non-null id, while every other field starts empty or unset.
    EXPECT_FALSE(p.id.isNull());
    EXPECT_TRUE(p.name.isEmpty() && p.website.isEmpty() && p.audience.isEmpty() && p.goal.isEmpty());
    EXPECT_FALSE(p.details || p.weeklyTime || p.tessarynContext || p.suggestedGoal || p.iconPNG || p.links || p.tessarynID);

    router.newProduct();
    EXPECT_NE(router.sheet()->id(), first.id());
    // One `sheetChanged` per call, even when the sheet kind stays the same.
    EXPECT_EQ(sheetChanges.count(), 2);
}

TEST(Router, SheetIdsNameTheKindAndTheSubject)
{
    ResearchFinding finding;
    finding.id = QUuid(QStringLiteral("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}"));
    // Ids are the kind's prefix, a dash and the subject's UUID in upper case without braces, so
    // "{0a1b2c3d-…}" becomes "product-0A1B2C3D-…". Import sheets are always "import", whatever
    // their candidates.
    const struct {
        AppSheet sheet;
        const char* id;
    } cases[] = {
        {AppSheet::product(someProduct()), "product-0A1B2C3D-4E5F-6789-ABCD-EF0123456789"},
        {AppSheet::schedule(someProduct()), "schedule-0A1B2C3D-4E5F-6789-ABCD-EF0123456789"},
        {AppSheet::action(someAction()), "action-11111111-2222-3333-4444-555555555555"},
        {AppSheet::sendToTessaryn(someAction()), "tessaryn-11111111-2222-3333-4444-555555555555"},
        {AppSheet::post(someAction()), "post-11111111-2222-3333-4444-555555555555"},
        {FindingSheet::make(finding), "finding-AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
        {AppSheet::importing({}), "import"},
        {AppSheet::importing({someProduct()}), "import"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sheet.id(), QString::fromLatin1(c.id));
}

TEST(Router, FieldsChangeOnlyThemselves)
{
    Router router;
    router.setErrorMessage(QStringLiteral("Earlier error."));
    router.setTab(ProductTab::details);
    router.setSelection(SidebarItem::product(someProduct().id));
    router.setSheet(AppSheet::action(someAction()));
    // Each setter touches only its own field: the tab and error set earlier survive selecting a
    // product and opening a sheet.
    EXPECT_EQ(router.tab(), ProductTab::details); // choosing a product keeps the tab
    EXPECT_EQ(router.errorMessage(), QStringLiteral("Earlier error.")); // opening a sheet keeps the error
    EXPECT_EQ(router.selectedProductID(), someProduct().id);
    router.setSelection(std::nullopt);
    EXPECT_FALSE(router.selectedProductID());
}

TEST(Router, StartImportOpensTheSheetOrReportsWhyNot)
{
    struct Case {
        const char* name;
        Router::ImportReader reader;
        std::optional<int> candidates; // the import sheet's list size, when it opens
        std::optional<QString> error;
    };
    // An empty list still opens the import sheet with 0 candidates. An error string leaves the
    // earlier schedule sheet open and becomes the error message, and a missing reader reports
    // `Router::importUnavailable`.
    const Case cases[] = {
        {"no products there", [] { return std::variant<QList<Product>, QString>(QList<Product>{}); }, 0, std::nullopt},
        {"two products", [] { return std::variant<QList<Product>, QString>(QList<Product>{someProduct(), someProduct()}); }, 2, std::nullopt},
        {"no database", [] { return std::variant<QList<Product>, QString>(QStringLiteral("Tessaryn's database was not found on this computer.")); },
            std::nullopt, QStringLiteral("Tessaryn's database was not found on this computer.")},
        {"no reader in this build", {}, std::nullopt, Router::importUnavailable},
    };
    for (const Case& c : cases) {
        Router router;
        router.setSheet(AppSheet::schedule(someProduct()));
        router.setImportReader(c.reader);
        router.startImport();
        if (c.candidates) {
            ASSERT_EQ(router.sheet()->kind(), AppSheet::Kind::importing) << c.name;
            EXPECT_EQ(router.sheet()->candidates().size(), *c.candidates) << c.name;
        } else {
            EXPECT_EQ(router.sheet()->kind(), AppSheet::Kind::schedule) << c.name;
        }
        EXPECT_EQ(router.errorMessage(), c.error) << c.name;
    }
}

TEST(ProductTab, TitlesAreTheIdentityAndTheOrder)
{
    QStringList titles;
    // `allProductTabs` fixes the order, and each title must map back to its tab.
    for (const ProductTab tab : allProductTabs)
        titles.append(title(tab));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Plan"), QStringLiteral("Channels"), QStringLiteral("Results"), QStringLiteral("Details")}));
    for (const ProductTab tab : allProductTabs)
        EXPECT_EQ(productTab(title(tab)), tab);
    // Lookup by title is exact: a different case, a leading space, an empty string or an unknown
    // title gives no tab.
    for (const char* text : {"plan", "PLAN", " Plan", "", "Overview"})
        EXPECT_FALSE(productTab(QString::fromLatin1(text))) << text;
}

TEST(SidebarItem, ComparesByCaseAndId)
{
    const QUuid a = someProduct().id;
    const QUuid b = someAction().id;
    EXPECT_EQ(SidebarItem::overview(), SidebarItem::overview());
    EXPECT_EQ(SidebarItem::product(a), SidebarItem::product(a));
    EXPECT_NE(SidebarItem::product(a), SidebarItem::product(b));
    EXPECT_NE(SidebarItem::product(a), SidebarItem::overview());
    // Equal items must hash equally so they can be used as hash keys.
    EXPECT_EQ(qHash(SidebarItem::product(a)), qHash(SidebarItem::product(a)));
}
