#include "data/product_store.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "store_test_support.h"
#include "tests/support/sample_records.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

Product product(const QString& name, QUuid id = QSCore::newUuid())
{
    Product p = Samples::product(name);
    p.id = id;
    p.weeklyTime = "2 hours";
    return p;
}

const QString refusedChange = "Your products could not be opened, so changes cannot be saved.";

} // namespace

TEST(ProductStore, MissingFileIsAnEmptyStoreThatSaves)
{
    DataFolder folder;
    ProductStore store(folder.path("nested/deeper/products.json"));
    EXPECT_TRUE(store.products().isEmpty());
    EXPECT_TRUE(store.canSave());
    EXPECT_FALSE(store.errorMessage());

    QSignalSpy changed(&store, &ProductStore::changed);
    const Product ink = product("Ink");
    ASSERT_TRUE(store.save(ink));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(QSCore::Json::decode<QList<Product>>(folder.read("nested/deeper/products.json")), QList<Product>{ink});
}

TEST(ProductStore, SaveReplacesInPlaceOrAppends)
{
    DataFolder folder;
    ProductStore store(folder.path("products.json"));
    Product a = product("A"), b = product("B"), c = product("C");
    store.save(a);
    store.save(b);
    a.name = "A2";
    store.save(a);
    store.save(c);
    EXPECT_EQ(store.products(), (QList<Product>{a, b, c}));
    EXPECT_EQ(ProductStore(folder.path("products.json")).products(), store.products());
}

TEST(ProductStore, WrittenFileIsSortedIndentedAndLeavesOutUnsetFields)
{
    DataFolder folder;
    ProductStore store(folder.path("products.json"));
    const QUuid id = *QSCore::parseUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e");
    store.save(Product{id, "Ink", "https://ink.app", "makers", "goal"});
    EXPECT_EQ(folder.read("products.json"), QByteArray(R"([
  {
    "audience" : "makers",
    "goal" : "goal",
    "id" : "0F8FAD5B-D9CB-469F-A165-70867728950E",
    "name" : "Ink",
    "website" : "https:\/\/ink.app"
  }
])"));
}

TEST(ProductStore, DeleteRewritesEvenWithoutAMatch)
{
    DataFolder folder;
    ProductStore store(folder.path("products.json"));
    const Product a = product("A"), b = product("B");
    store.save(a);
    store.save(b);
    QSignalSpy changed(&store, &ProductStore::changed);
    EXPECT_TRUE(store.delete_(QSCore::newUuid()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(store.delete_(a.id));
    EXPECT_EQ(store.products(), QList<Product>{b});
}

TEST(ProductStore, DeleteNeverRecreatesAVanishedFolderWhileSaveDoes)
{
    DataFolder folder;
    const QString file = folder.path("data/products.json");
    ProductStore store(file);
    const Product a = product("A");
    store.save(a);
    QDir(folder.path("data")).removeRecursively();

    EXPECT_FALSE(store.delete_(a.id));
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith("The product could not be deleted. "));
    EXPECT_GT(store.errorMessage()->size(), QString("The product could not be deleted. ").size());
    EXPECT_EQ(store.products(), QList<Product>{a});
    EXPECT_FALSE(QFileInfo::exists(folder.path("data")));

    EXPECT_TRUE(store.save(product("B")));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(store.errorMessage()->startsWith("The product could not be deleted. "));
}

TEST(ProductStore, ImportAddsOnlyNewProducts)
{
    DataFolder folder;
    ProductStore store(folder.path("products.json"));
    const Product a = product("A");
    store.save(a);
    const QUuid shared = QSCore::newUuid();
    const Product first = product("First", shared), second = product("Second", shared);

    EXPECT_EQ(store.importProducts({}), 0);
    EXPECT_EQ(store.importProducts({a}), 0);
    EXPECT_EQ(store.importProducts({product("A changed", a.id), first, second}), 1);
    EXPECT_EQ(store.products(), (QList<Product>{a, first}));
    EXPECT_FALSE(store.errorMessage());
}

TEST(ProductStore, DamagedFileIsNeverOverwritten)
{
    const QByteArray damaged[] = {
        "[{\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"name\":\"x\",\"website\":\"\",\"audience\":\"\"}]", // no goal
        "not json",
        "{\"products\":[]}",
    };
    for (const QByteArray& bytes : damaged) {
        DataFolder folder;
        folder.write("products.json", bytes);
        ProductStore store(folder.path("products.json"));
        EXPECT_TRUE(store.products().isEmpty());
        EXPECT_FALSE(store.canSave());
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith("Your products could not be opened. No changes will be saved. "));

        EXPECT_FALSE(store.save(product("A")));
        EXPECT_EQ(store.errorMessage(), refusedChange);
        EXPECT_FALSE(store.delete_(QSCore::newUuid()));
        EXPECT_EQ(store.importProducts({}), std::nullopt);
        EXPECT_EQ(store.errorMessage(), QString("Your products could not be opened, so imports cannot be saved."));
        EXPECT_EQ(folder.read("products.json"), bytes);
    }
}

TEST(ProductStore, EmptyArrayIsAnEmptyStoreThatSaves)
{
    DataFolder folder;
    folder.write("products.json", "[]");
    ProductStore store(folder.path("products.json"));
    EXPECT_TRUE(store.canSave());
    EXPECT_TRUE(store.save(product("A")));
}
