/*
 * Tests `WorkExport::data`, which turns a data folder into one JSON document: each existing store
 * file is embedded under "data", the pictures that action posts point to are embedded as base64,
 * names that cannot be exported are listed as missing, and keys are sorted at every depth. A store
 * file that cannot be used throws a `WorkExportError`. The `save` tests check that the document is
 * built before the location is asked for and that the write leaves either the whole file or
 * nothing. `DataFolder` writes real files, through the real stores or by hand.
 */
#include "work_export/work_export.h"

#include "work_export/work_export_error.h"
#include "work_export/work_pictures.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "tests/app/work_export/save_and_wait.h"
#include "tests/support/sample_records.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Quillstar {
namespace {

// 2025-01-01T00:00:00Z, as the stores count it.
constexpr QSCore::Date newYear{757382400.0};

// A real data folder: store files written by the real stores or by hand,
// and real picture files.
class DataFolder {
public:
    // EXPECT rather than ASSERT, because a constructor cannot return early from a fatal assertion.
    DataFolder() { EXPECT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(path()).filePath(name); }
    QString picture(const QString& name) const
    {
        return QDir(path()).filePath(QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/') + name);
    }

    // Saved through the real store, so products.json is in the store's own format.
    Product addProduct(const QString& name)
    {
        const Product product = Samples::product(name);
        ProductStore store(file(QString::fromLatin1(ProductStore::fileName)));
        EXPECT_TRUE(store.save(product));
        return product;
    }

    // An action whose post shows the pictures of those names.
    GrowthAction addAction(const QUuid& productID, const QStringList& pictures = {})
    {
        GrowthAction action = Samples::action(productID, QStringLiteral("Post on the forum"),
                                              {.channel = QStringLiteral("Forum"), .createdAt = QSCore::Date{700000000.25}, .week = 2});
        // Without picture names the sample's own post is kept.
        if (!pictures.isEmpty())
            action.post = post(pictures);
        ActionStore store(file(QString::fromLatin1(ActionStore::fileName)));
        EXPECT_TRUE(store.save(action));
        return action;
    }

    // Creates missing parent folders first; a failed ASSERT here returns only from this helper.
    void writeFile(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString target = file(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    QByteArray addPicture(const QString& name) const
    {
        // Bytes that are not text, so that base64 has work to do.
        QByteArray bytes;
        // 3000 bytes that depend on the index and on the name's length, each wrapped into 0..255.
        for (int i = 0; i < 3000; ++i)
            bytes.append(char((i * 37 + name.size()) & 0xFF));
        writeFile(QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/') + name, bytes);
        return bytes;
    }

    // The first name becomes the hook and the rest become slides, so both places are covered; the
    // list must not be empty.
    static SocialPost post(const QStringList& pictures)
    {
        auto slide = [](const QString& picture) {
            PostSlide slide = Samples::slide(QStringLiteral("Ship it"));
            slide.image = PostImage{PostImage::Source::file, picture};
            return slide;
        };
        QList<PostSlide> slides;
        for (const QString& picture : pictures.mid(1))
            slides.append(slide(picture));
        SocialPost post = Samples::post(slides);
        post.hook = slide(pictures.first());
        return post;
    }

private:
    QTemporaryDir m_dir;
};

QJsonObject exportOf(const DataFolder& folder, QSCore::Date date = newYear)
{
    const QByteArray bytes = WorkExport::data(folder.path(), date);
    return QSCore::Json::parse(bytes).toObject();
}

// `QJsonObject` returns its keys sorted, so these lists show which keys are present, not the order
// of the bytes; the round trip of the bytes checks that order.
QStringList keys(const QJsonObject& object)
{
    return object.keys();
}

QStringList strings(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array)
        list.append(value.toString());
    return list;
}

// A store file parsed on its own, to compare with what the export embedded.
QJsonValue parsedFile(const DataFolder& folder, const char* name)
{
    QFile file(folder.file(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QSCore::Json::parse(file.readAll());
}

TEST(WorkExport, DocumentHoldsEveryStoreFileAndTheReferencedPictures)
{
    DataFolder folder;
    const Product product = folder.addProduct(QStringLiteral("Lumen"));
    // One post shows a.jpg twice; another names pictures that cannot be exported.
    folder.addAction(product.id, {QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("a.jpg")});
    // Names that must be refused: one absent, one leaving the picture folder, a colon, a slash,
    // "..", a folder, a pipe and an empty name.
    folder.addAction(product.id, {QStringLiteral("gone.jpg"), QStringLiteral("../secret.txt"), QStringLiteral("c:d.jpg"),
                                  QStringLiteral("sub/a.jpg"), QStringLiteral(".."), QStringLiteral("folder.jpg"),
                                  QStringLiteral("pipe.jpg"), QString()});
    folder.addAction(product.id);
    const QByteArray a = folder.addPicture(QStringLiteral("a.jpg"));
    const QByteArray b = folder.addPicture(QStringLiteral("b.png"));
    folder.addPicture(QStringLiteral("unused.jpg"));
    // "sub/a.jpg" does exist, so listing it as missing shows that a name with a slash is refused,
    // not merely unfound.
    folder.addPicture(QStringLiteral("sub/a.jpg"));
    // Neither a folder nor a pipe under a picture's name is read.
    ASSERT_TRUE(QDir().mkpath(folder.picture(QStringLiteral("folder.jpg"))));
    // A named pipe with mode 0600 under a picture's name; exporting must not read it.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.picture(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    folder.writeFile(QStringLiteral("secret.txt"), "outside the picture folder");
    // These files are written by hand; ai-usage.json is not one of the store files, and the data
    // keys must leave it out.
    folder.writeFile(QStringLiteral("research.json"), R"([{"name": "Forum", "id": "x", "researchedAt": 1.5}])");
    folder.writeFile(QStringLiteral("measurements.json"), R"({"goals": [], "readings": [{"value": 12}]})");
    folder.writeFile(QStringLiteral("ai-usage.json"), R"([{"model": "m"}])");

    // The time is three quarters of a second past the whole second, and "exportedAt" must drop
    // that fraction.
    const QByteArray bytes = WorkExport::data(folder.path(), newYear.addingSeconds(0.75));
    // Keys are sorted at every depth and numbers written in one form: writing
    // the parsed document again gives the same bytes.
    EXPECT_EQ(QSCore::Json::serialize(QSCore::Json::parse(bytes)), bytes);

    const QJsonObject document = QSCore::Json::parse(bytes).toObject();
    // Seven top-level keys, listed sorted.
    EXPECT_EQ(keys(document), QStringList({"data", "dateEncoding", "exportedAt", "format", "missingPostImages", "postImages", "version"}));
    EXPECT_EQ(document.value("format"), QJsonValue("Quillstar work export"));
    EXPECT_EQ(document.value("version"), QJsonValue(2));
    // Checks the bytes themselves: the version is written as a whole number with no decimal point.
    EXPECT_TRUE(bytes.contains("\"version\" : 2\n"));
    EXPECT_EQ(document.value("exportedAt"), QJsonValue("2025-01-01T00:00:00Z"));
    EXPECT_EQ(document.value("dateEncoding"), QJsonValue("Dates in data are seconds since 2001-01-01T00:00:00Z."));

    const QJsonObject data = document.value("data").toObject();
    // No schedules.json was written and ai-usage.json is not a store, so only these four members
    // appear.
    EXPECT_EQ(keys(data), QStringList({"actions", "measurements", "products", "research"}));
    EXPECT_EQ(data.value("products"), parsedFile(folder, "products.json"));
    EXPECT_EQ(data.value("actions"), parsedFile(folder, "actions.json"));
    EXPECT_EQ(data.value("research"), parsedFile(folder, "research.json"));
    EXPECT_EQ(data.value("measurements"), parsedFile(folder, "measurements.json"));
    // Embedded as JSON, not as text, and still decodable as the stores' records.
    EXPECT_EQ(QSCore::Json::decode<QList<Product>>(QSCore::Json::serialize(data.value("products"))), QList<Product>{product});
    // All three actions decode, including the one with no pictures.
    EXPECT_EQ(QSCore::Json::decode<QList<GrowthAction>>(QSCore::Json::serialize(data.value("actions"))).size(), 3);

    const QJsonObject pictures = document.value("postImages").toObject();
    // "a.jpg" appears once though a post shows it twice; "unused.jpg" is left out because no post
    // names it.
    EXPECT_EQ(keys(pictures), QStringList({"a.jpg", "b.png"}));
    EXPECT_EQ(pictures.value("a.jpg").toString().toLatin1(), a.toBase64());
    EXPECT_EQ(QByteArray::fromBase64(pictures.value("b.png").toString().toLatin1()), b);
    // Missing names are listed once each, sorted, with the empty name first.
    EXPECT_EQ(strings(document.value("missingPostImages").toArray()),
              QStringList({"", "..", "../secret.txt", "c:d.jpg", "folder.jpg", "gone.jpg", "pipe.jpg", "sub/a.jpg"}));
}

TEST(WorkExport, OnlyTheStoreFilesThatExistBecomeMembers)
{
    struct Case {
        const char* name;
        QStringList files;
        QStringList expected;
    };
    const Case cases[] = {
        {"empty folder", {}, {}},
        {"products only", {"products.json"}, {"products"}},
        {"measurements without schedules", {"measurements.json"}, {"measurements"}},
        {"all five", {"products.json", "actions.json", "research.json", "measurements.json", "schedules.json"},
         {"actions", "measurements", "products", "research", "schedules"}},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        for (const QString& file : c.files)
            folder.writeFile(file, file == u"measurements.json" ? "{}" : "[]");
        const QJsonObject document = exportOf(folder);
        EXPECT_EQ(keys(document.value("data").toObject()), c.expected) << c.name;
        EXPECT_EQ(document.value("postImages"), QJsonValue(QJsonObject())) << c.name;
        EXPECT_EQ(document.value("missingPostImages"), QJsonValue(QJsonArray())) << c.name;
        // The document keeps all seven keys even when the folder is empty.
        EXPECT_EQ(document.size(), 7) << c.name;
    }
}

// Only actions are searched for picture names: a file name in products or research is neither
// embedded nor reported missing.
TEST(WorkExport, PicturesAreLookedForOnlyInActions)
{
    DataFolder folder;
    folder.addPicture(QStringLiteral("p.jpg"));
    folder.writeFile(QStringLiteral("products.json"), R"([{"fileName": "p.jpg"}])");
    folder.writeFile(QStringLiteral("research.json"), R"([{"fileName": "gone.jpg"}])");
    const QJsonObject document = exportOf(folder);
    EXPECT_EQ(document.value("postImages"), QJsonValue(QJsonObject()));
    EXPECT_EQ(document.value("missingPostImages"), QJsonValue(QJsonArray()));
}

// Different member order, layout and number form (1 against 1.0) must give the same bytes.
TEST(WorkExport, StoreDataIsTheSameWhateverTheStoredMemberOrder)
{
    DataFolder first;
    DataFolder second;
    first.writeFile(QStringLiteral("research.json"), R"([{"a": 1, "b": {"y": 2.5, "x": "t"}}])");
    second.writeFile(QStringLiteral("research.json"), "[\n {\"b\": {\"x\": \"t\", \"y\": 2.5},\n  \"a\": 1.0}\n]");
    EXPECT_EQ(WorkExport::data(first.path(), newYear), WorkExport::data(second.path(), newYear));
}

TEST(WorkExport, ExportTimeIsUtcToTheWholeSecond)
{
    struct Case {
        double seconds;
        const char* expected;
    };
    // Fractions are dropped toward earlier time: 757382400.999 stays in its whole second, and -0.5
    // becomes the second before the epoch, not the epoch itself.
    const Case cases[] = {
        {0, "2001-01-01T00:00:00Z"},
        {757382400.999, "2025-01-01T00:00:00Z"},
        {757382399.5, "2024-12-31T23:59:59Z"},
        {-0.5, "2000-12-31T23:59:59Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkExport::exportedAtText(QSCore::Date{c.seconds}), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(WorkExport, StoreFileThatCannotBeUsedFailsTheWholeExport)
{
    struct Case {
        const char* name;
        const char* file;
        // The content field chooses what takes the file's place.
        QByteArray content; // empty: a folder in the file's place; "fifo": a pipe
        WorkExportError::Case expected;
        const char* sentence;
    };
    const Case cases[] = {
        {"not JSON", "products.json", "products, but not JSON", WorkExportError::Case::notJson,
         "Your work could not be exported, because \u201cproducts.json\u201d is not in the correct format."},
        {"JSON text at the top", "schedules.json", "\"just text\"", WorkExportError::Case::notJson,
         "Your work could not be exported, because \u201cschedules.json\u201d is not in the correct format."},
        {"truncated", "actions.json", "[{\"id\": ", WorkExportError::Case::notJson,
         "Your work could not be exported, because \u201cactions.json\u201d is not in the correct format."},
        {"a folder", "research.json", {}, WorkExportError::Case::unreadableStoreFile,
         "Your work could not be exported, because \u201cresearch.json\u201d could not be read: it is not a file."},
        {"a pipe", "measurements.json", "fifo", WorkExportError::Case::unreadableStoreFile,
         "Your work could not be exported, because \u201cmeasurements.json\u201d could not be read: it is not a file."},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        // A valid store sits beside the broken file; in the first case the broken file overwrites
        // it.
        folder.addProduct(QStringLiteral("Lumen"));
        if (c.content.isEmpty())
            ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(c.file)));
        else if (c.content == "fifo")
            ASSERT_EQ(mkfifo(QFile::encodeName(folder.file(QString::fromLatin1(c.file))).constData(), 0600), 0);
        else
            folder.writeFile(QString::fromLatin1(c.file), c.content);
        // `data` must throw, so reaching the next line is a failure.
        try {
            WorkExport::data(folder.path(), newYear);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const WorkExportError& error) {
            EXPECT_EQ(error.kind(), c.expected) << c.name;
            // The message begins with the case's sentence, may add to it, and ends with a full
            // stop.
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.sentence))) << c.name << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().endsWith(QLatin1Char('.'))) << c.name;
        }
    }
}

TEST(WorkExport, SaveBuildsFirstThenAsksThenWritesAtomically)
{
    DataFolder folder;
    const Product product = folder.addProduct(QStringLiteral("Lumen"));
    folder.addAction(product.id, {QStringLiteral("a.jpg")});
    folder.addPicture(QStringLiteral("a.jpg"));
    QTemporaryDir target;
    const QString path = QDir(target.path()).filePath(QStringLiteral("Quillstar.json"));

    // The document reflects the files as they were before the panel was shown.
    const QByteArray expected = WorkExport::data(folder.path(), newYear);
    // Adds a product while the "panel is open"; the written file must still equal the document
    // built before, proving the build happens before asking.
    const auto chooseAndChange = [&]() -> std::optional<QString> {
        folder.addProduct(QStringLiteral("Added while the panel was open"));
        return path;
    };
    // Nothing reported means the save succeeded.
    EXPECT_EQ(saveAndWait(chooseAndChange, folder.path(), newYear), std::nullopt);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
    written.close();

    // An existing file is replaced whole.
    EXPECT_EQ(saveAndWait([&] { return std::optional<QString>(path); }, folder.path(), newYear.addingSeconds(60)), std::nullopt);
    // Replacing an existing file gives exactly the document built with the later time.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), WorkExport::data(folder.path(), newYear.addingSeconds(60)));
    // Hidden entries are listed too, so a temporary file left beside the target would show up
    // here.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Quillstar.json"}));
}

TEST(WorkExport, SaveCancelledOrFailedLeavesNoFile)
{
    DataFolder folder;
    folder.addProduct(QStringLiteral("Lumen"));
    QTemporaryDir target;
    const QString path = QDir(target.path()).filePath(QStringLiteral("Quillstar.json"));

    // Cancelled: nothing is written and nothing is said.
    EXPECT_EQ(saveAndWait([] { return std::optional<QString>(); }, folder.path(), newYear), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));

    // A place that cannot be written: the reason is said, nothing is left behind.
    const QString nowhere = QDir(target.path()).filePath(QStringLiteral("missing folder/Quillstar.json"));
    // The parent folder does not exist, so the write must fail.
    const auto failure = saveAndWait([&] { return std::optional<QString>(nowhere); }, folder.path(), newYear);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(QStringLiteral("The export could not be saved: "))) << failure->toStdString();
    // The target folder stays empty, hidden entries included, so no partial or temporary file is
    // left.
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // A store file that cannot be read: the panel is never shown.
    folder.writeFile(QStringLiteral("products.json"), "not JSON");
    bool asked = false;
    const auto unreadable = saveAndWait([&] { asked = true; return std::optional<QString>(path); }, folder.path(), newYear);
    // The build fails first, so the chooser is never called.
    EXPECT_FALSE(asked);
    EXPECT_EQ(unreadable, QStringLiteral("Your work could not be exported, because \u201cproducts.json\u201d is not in the correct format."));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace Quillstar
