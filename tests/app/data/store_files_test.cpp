// The stores' files as the stores write them, read by the streaming reader and
// by a document tree, and files that must lock a store.

#include "data/action_store.h"
#include "data/product_store.h"

#include "core/json_codec.h"
#include "core/json_text.h"
#include "core/uuid.h"
#include "post_fixtures.h"
#include "store_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

using namespace Quillstar;
using QSCore::Date;

namespace {

// The two open-failure texts are prefixes; the store appends a reason after them, so the tests
// check startsWith and a longer length.
const QString actionsOpenFailure = "Your actions could not be opened. No changes will be saved. ";
// The refused texts replace the error message once a save has been turned down on a locked store.
const QString actionsRefused = "Your actions could not be opened, so changes cannot be saved.";
const QString productsOpenFailure = "Your products could not be opened. No changes will be saved. ";
const QString productsRefused = "Your products could not be opened, so changes cannot be saved.";

// Builds five products that stress the encoder: text with non-ASCII characters and a character
// outside the basic plane, quotes and slashes that need escaping, control characters, and an empty
// name.
QList<Product> productCorpus()
{
    QList<Product> products;
    const QString names[] = {"Ink", "Caf\u00e9 \u4e2d\u6587 \U0001F680", "quote \" back\\slash /slash", "tab\tline\nfeed\x01", ""};
    for (int i = 0; i < 5; ++i) {
        Product p{QSCore::newUuid(), names[i], "https://example.com/" + QString::number(i), "makers", "100 sales"};
        // Odd indexes get details and even ones get none, so the file holds both a present and an
        // absent optional field.
        p.details = i % 2 ? std::optional<QString>("details") : std::nullopt;
        // Icons of every length modulo three, so that every padding form is written.
        p.iconPNG = QByteArray(i, char(0xF0 + i));
        // The link's query contains & and =, which the encoder must write as ordinary text.
        p.links = {ProductLink{QSCore::newUuid(), "Docs", "https://example.com/docs?a=b&c=d"}};
        products.append(p);
    }
    return products;
}

// Builds twelve actions that mix present and absent optional fields and the extremes of each
// numeric field.
QList<GrowthAction> actionCorpus()
{
    QList<GrowthAction> actions;
    const PostStyle styles[] = {PostStyle::ink, PostStyle::paper, PostStyle::signal};
    for (int i = 0; i < 12; ++i) {
        // Indexes 0, 4 and 8 get a full post, with styles taken from i % 3: 0 gives ink, 4 gives
        // paper and 8 gives signal, so each style is written once.
        GrowthAction a = PostFixtures::action(i % 4 == 0 ? std::optional<SocialPost>(PostFixtures::fullPost(styles[i % 3])) : std::nullopt);
        a.title = QString("Action %1 \u2014 \U0001F4E3").arg(i);
        // Notes grow seven characters per index, from empty at 0 to 77 characters at 11.
        a.notes = QString(i * 7, QChar(u'n'));
        a.isComplete = i % 3 == 0;
        // Fractional creation dates, stepped by 0.1, check that dates keep their fraction through
        // a save and a load.
        a.createdAt = Date{757382400.123456 + i * 0.1};
        // Only odd indexes fill the optional fields, so even records write them as absent.
        if (i % 2) {
            a.completedAt = Date{-978307200.5};
            // Index 1 takes the largest qint64 and index 3 the smallest; the other odd indexes
            // take 2.
            a.priority = i == 1 ? std::numeric_limits<qint64>::max() : (i == 3 ? std::numeric_limits<qint64>::min() : 2);
            // Index 5 gets a negative week; the other odd indexes get a large week that the checks
            // after loading must see unchanged.
            a.week = i == 5 ? std::optional<qint64>(-3) : std::optional<qint64>(9007199254740993);
            // The draft holds a literal backslash followed by u0000, which the reader must keep as
            // plain characters and not turn into a NUL.
            a.draft = "draft \\u0000 not an escape";
            a.sourceURL = "https://example.com/a/b";
            a.campaignURL = "https://example.com/?utm_source=quillstar";
            a.publishedURL = "https://example.com/p";
            // History dates span a very small and a very large magnitude, and the second event has
            // no link.
            a.history = QList<ActionEvent>{{QSCore::newUuid(), Date{1e-300}, "Completed", "https://example.com/p"},
                                           {QSCore::newUuid(), Date{1.5e15}, "Reopened", std::nullopt}};
            a.planStart = Date{757382400};
            a.delegatable = i % 4 == 1;
            a.tessarynSentAt = Date{757382400.000001};
        }
        actions.append(a);
    }
    return actions;
}

// What the reader before the streaming one made of the same bytes.
template <class T>
T readThroughTree(const QByteArray& bytes)
{
    // Parses the whole file with QJsonDocument and reads either the top-level array or the object
    // through the codec, so the streaming reader's result can be compared with a separate parse of
    // the same bytes.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Value-initialised, so any field the read does not touch still compares equal to a default.
    T value{};
    QSCore::Json::read(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), value);
    return value;
}

} // namespace

TEST(StoreFiles, TheReaderAndTheTreeAgreeAndEveryFileRoundTripsByteForByte)
{
    DataFolder folder;
    {
        ProductStore products(folder.path("products.json"));
        // importProducts returns the number it imported; all five products of the corpus are
        // expected.
        ASSERT_EQ(products.importProducts(productCorpus()), 5);
        ActionStore actions(folder.path("actions.json"));
        ASSERT_TRUE(actions.addPlan(actionCorpus()));
    }

    const QByteArray productBytes = folder.read("products.json");
    const ProductStore products(folder.path("products.json"));
    ASSERT_TRUE(products.canSave()) << products.errorMessage().value_or("").toStdString();
    ASSERT_EQ(products.products().size(), 5);
    EXPECT_EQ(products.products(), readThroughTree<QList<Product>>(productBytes));
    // Encoding the loaded list reproduces the file exactly, so a load followed by a save does not
    // change a file that holds the same list.
    EXPECT_EQ(QSCore::Json::encode(products.products()), productBytes);

    const QByteArray actionBytes = folder.read("actions.json");
    const ActionStore actions(folder.path("actions.json"));
    ASSERT_TRUE(actions.canSave()) << actions.errorMessage().value_or("").toStdString();
    ASSERT_EQ(actions.actions().size(), 12);
    EXPECT_EQ(actions.actions(), readThroughTree<QList<GrowthAction>>(actionBytes));
    EXPECT_EQ(QSCore::Json::encode(actions.actions()), actionBytes);
    // Index 1 was given the largest qint64; it must come back unchanged.
    EXPECT_EQ(actions.actions()[1].priority, std::numeric_limits<qint64>::max());
    // Index 7 is odd and not 5, so it carries the large week, which must survive the reader
    // exactly.
    EXPECT_EQ(actions.actions()[7].week, 9007199254740993);

    // A change rewrites the file with the same bytes as encoding the new list whole.
    ActionStore changing(folder.path("actions.json"));
    // A second store on the same file makes the changes, while the const `actions` keeps the list
    // as loaded and serves as the expected base.
    GrowthAction edited = changing.actions()[4];
    edited.notes = "edited";
    ASSERT_TRUE(changing.save(edited));
    QList<GrowthAction> expected = actions.actions();
    expected[4] = edited;
    EXPECT_EQ(changing.actions(), expected);
    EXPECT_EQ(folder.read("actions.json"), QSCore::Json::encode(expected));
    // delete_ returns whether the removal was saved; the file must then equal the encoding of the
    // list without its first entry.
    ASSERT_TRUE(changing.delete_(expected[0].id));
    expected.removeFirst();
    EXPECT_EQ(folder.read("actions.json"), QSCore::Json::encode(expected));
    EXPECT_EQ(changing.actions(), expected);
}

TEST(StoreFiles, MalformedFilesLockTheStoreAndKeepTheirBytes)
{
    QByteArray valid;
    {
        DataFolder scratch;
        ActionStore store(scratch.path("actions.json"));
        ASSERT_TRUE(store.addPlan(actionCorpus()));
        valid = scratch.read("actions.json");
    }
    // An action record left open after its last required field, so each case can append one more
    // field and close it with "}]".
    const QByteArray one = R"([{"createdAt":1,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","isComplete":false,"notes":"","productID":"0F8FAD5B-D9CB-469F-A165-70867728950E","title":"t","channel":"c")";

    struct Case {
        const char* name;
        const char* file; // "actions.json" or "products.json"
        QByteArray bytes;
    };
    // Each case breaks one rule: the document shape, the text encoding, number ranges, base64
    // padding or nesting depth. Breaks inside an unknown key must lock the store too.
    const Case cases[] = {
        {"truncated", "actions.json", valid.left(valid.size() / 2)},
        {"truncated at the last bracket", "actions.json", valid.chopped(1)},
        {"trailing text", "actions.json", valid + "\n[]"},
        {"wrong type", "actions.json", one + R"(,"week":"2"}])"},
        {"lone high surrogate", "actions.json", one + R"(,"draft":"a\ud800b"}])"},
        {"lone low surrogate", "actions.json", one + R"(,"draft":"\udc00"}])"},
        {"surrogate in an unknown key's value", "actions.json", one + R"(,"future":["\ud800"]}])"},
        {"unpadded base64", "products.json",
         R"([{"audience":"","goal":"","iconPNG":"QUI","id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","website":""}])"},
        {"number out of range", "actions.json", one + R"(,"priority":1e400}])"},
        {"integer beyond 64 bits", "actions.json", one + R"(,"week":9223372036854775808}])"},
        {"fraction where a whole number goes", "actions.json", one + R"(,"week":1.5}])"},
        {"deep nesting", "actions.json", one + R"(,"future":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}]"},
        {"not UTF-8", "actions.json", one + ",\"draft\":\"\xff\"}]"},
        {"a record, not a list", "actions.json", one.mid(1) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        folder.write(c.file, c.bytes);
        // The case's file name decides which store opens it.
        if (QByteArray(c.file) == "actions.json") {
            ActionStore store(folder.path(c.file));
            EXPECT_FALSE(store.canSave());
            // A locked store exposes no actions, even when part of the file could have been read.
            EXPECT_TRUE(store.actions().isEmpty());
            ASSERT_TRUE(store.errorMessage());
            EXPECT_TRUE(store.errorMessage()->startsWith(actionsOpenFailure)) << store.errorMessage()->toStdString();
            // The message must be longer than the prefix, which shows the store appended a reason
            // for this case.
            EXPECT_GT(store.errorMessage()->size(), actionsOpenFailure.size());
            // Saving on a locked store is refused and swaps the message for the refusal text.
            EXPECT_FALSE(store.save(PostFixtures::action()));
            EXPECT_EQ(store.errorMessage(), actionsRefused);
        } else {
            ProductStore store(folder.path(c.file));
            EXPECT_FALSE(store.canSave());
            ASSERT_TRUE(store.errorMessage());
            EXPECT_TRUE(store.errorMessage()->startsWith(productsOpenFailure)) << store.errorMessage()->toStdString();
            EXPECT_FALSE(store.save(Product{QSCore::newUuid(), "n", "", "", ""}));
            EXPECT_EQ(store.errorMessage(), productsRefused);
        }
        // The file keeps every byte, so the store never rewrote a file it could not read.
        EXPECT_EQ(folder.read(c.file), c.bytes);
    }
}

TEST(StoreFiles, APipeOrAnOversizedFileLocksTheStoreWithoutBeingRead)
{
    DataFolder folder;
    // A pipe with no writer would block a plain read for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("actions.json")).constData(), 0600), 0);
    // Sparse: it takes no room, but says it holds more than the limit.
    {
        QFile big(folder.path("products.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing to one byte past storeFileLimit makes the file report a size above the limit.
        ASSERT_TRUE(big.resize(QSCore::Json::storeFileLimit + 1));
    }

    ActionStore actions(folder.path("actions.json"));
    EXPECT_FALSE(actions.canSave());
    // The message names the reason after the open-failure prefix; the store rejects the file by
    // its type.
    EXPECT_EQ(actions.errorMessage(), actionsOpenFailure + "It is not a regular file.");
    EXPECT_FALSE(actions.save(PostFixtures::action()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path("actions.json")).constData(), &info), 0);
    // The path is still a FIFO, so the refused save did not replace it with a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    ProductStore products(folder.path("products.json"));
    EXPECT_FALSE(products.canSave());
    // The store rejects the file by its reported size, and the message states the limit in bytes.
    EXPECT_EQ(products.errorMessage(), productsOpenFailure + "It is larger than 500,000,000 bytes.");
    EXPECT_FALSE(products.save(Product{QSCore::newUuid(), "n", "", "", ""}));
    // The size is unchanged, so the refused save did not truncate or rewrite the file.
    EXPECT_EQ(QFileInfo(folder.path("products.json")).size(), QSCore::Json::storeFileLimit + 1);
}
