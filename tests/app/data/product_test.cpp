#include "data/product.h"
#include "research/research_finding.h"

#include "core/json_codec.h"
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace Quillstar;

TEST(ProductLink, NormalisesTypedAddresses)
{
    struct Case {
        QString text;
        std::optional<QString> normalized;
    };
    const Case cases[] = {
        {"  example.com/app  ", "https://example.com/app"},
        {"HTTP://Example.com/X", "HTTP://Example.com/X"},
        {"https://apps.apple.com/app/id1", "https://apps.apple.com/app/id1"},
        {"example.com", "https://example.com"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"example .com", std::nullopt},
        {"example.com/a\nb", std::nullopt},
        {"http://localhost:8080", std::nullopt},
        {"example.com:8080", std::nullopt},
        {"ftp://example.com", std::nullopt},
        {"https://user@example.com", std::nullopt},
        {"https://user:secret@example.com", std::nullopt},
        {"localhost/path", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductLink::normalized(c.text), c.normalized) << c.text.toStdString();
}

TEST(ProductLink, GuessesStoreLabels)
{
    struct Case {
        QString text;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {"https://apps.apple.com/us/app/x/id1", "App Store"},
        {"https://apps.apple.com/us/app/x/id1?mt=12", "Mac App Store"},
        {"apps.apple.com/mac/app/x/id1", "Mac App Store"},
        {"https://itunes.apple.com/app/id1", "App Store"},
        {"https://play.google.com/store/apps/details?id=a.b", "Google Play"},
        {"https://store.steampowered.com/app/1", "Steam"},
        {"https://example.com/mac/", std::nullopt},
        {"not a link", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductLink::guessLabel(c.text), c.label) << c.text.toStdString();
}

TEST(Product, UsableLinksKeepOrderAndIdsWithCleanLabels)
{
    const QUuid a = QSCore::newUuid(), b = QSCore::newUuid(), c = QSCore::newUuid(), d = QSCore::newUuid();
    Product product;
    product.links = QList<ProductLink>{
        {a, "  ", "play.google.com/store/apps/details?id=x"},
        {b, "Blog", ""},
        {c, " Site ", "example.com"},
        {d, "", "https://example.org/page"},
    };
    const QList<ProductLink> expected{
        {a, "Google Play", "https://play.google.com/store/apps/details?id=x"},
        {c, "Site", "https://example.com"},
        {d, "Link", "https://example.org/page"},
    };
    EXPECT_EQ(product.usableLinks(), expected);
    EXPECT_TRUE(Product{}.usableLinks().isEmpty());
}

TEST(Product, OptionalKeysStayAbsentAndRequiredOnesAreEnforced)
{
    const QByteArray minimal = R"({"audience":"makers","goal":"100 signups","id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"Ink","website":""})";
    const Product product = QSCore::Json::decode<Product>(minimal);
    EXPECT_FALSE(product.links || product.iconPNG || product.tessarynID || product.details);
    const QByteArray written = QSCore::Json::encode(product, QSCore::Json::Format::Compact);
    EXPECT_EQ(written, QByteArray(R"({"audience":"makers","goal":"100 signups","id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"Ink","website":""})"));

    QByteArray withoutGoal = minimal;
    withoutGoal.replace(R"("goal":"100 signups",)", "");
    EXPECT_THROW(QSCore::Json::decode<Product>(withoutGoal), QSCore::Json::DecodeError);
}

TEST(ResearchFinding, UsableURLIsTheSharedLinkTest)
{
    EXPECT_TRUE(ResearchFinding::usableURL("https://example.com"));
    EXPECT_FALSE(ResearchFinding::usableURL("example.com"));
    EXPECT_FALSE(ResearchFinding::usableURL(" https://example.com"));
}
