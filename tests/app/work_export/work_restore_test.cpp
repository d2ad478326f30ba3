/*
 * These tests check the synchronous export, import and restore path. WorkExport produces a JSON
 * document. WorkImport::read and readFile check it and build a WorkArchive, or throw a
 * WorkImportError carrying a sentence for the user. WorkRestore::additions uses WorkAdditions::of
 * to pick what is new and tied to a known product, and confirmationMessage describes that choice.
 * restore writes each carried picture under a new name through WorkPictures, rewrites the
 * references to match, then saves the stores. The helpers build a valid document and spoil one
 * field at a time with with, withData and withPicture, or make pictures a decoder must refuse.
 * Other tests check that a failure leaves behind no picture that no saved action shows.
 */
#include "work_export/work_additions.h"
#include "work_export/work_export.h"
#include "work_export/work_export_error.h"
#include "work_export/work_import.h"
#include "work_export/work_import_error.h"
#include "work_export/work_picture_restore.h"
#include "work_export/work_pictures.h"
#include "work_export/work_restore.h"

#include "core/json_codec.h"
#include "tests/app/data/post_fixtures.h"
#include "tests/app/work_export/save_and_wait.h"
#include "tests/app/work_export/work_folder_fixture.h"
#include "tests/slide_render/large_pictures.h"
#include "tests/support/sample_records.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace Quillstar;

namespace {

// Passed as the export time to WorkExport::data and used as the schedule's confirmation time.
constexpr QSCore::Date newYear{757382400.0}; // 2025-01-01T00:00:00Z

// A post whose hook and slides show the pictures of those names, in order.
SocialPost postShowing(const QStringList& pictures)
{
    // The first picture goes to the hook and the rest to slides 0, 1 and so on. The list must not
    // be empty, since first() is taken.
    QList<PostSlide> slides;
    for (const QString& picture : pictures) {
        PostSlide slide = PostFixtures::slide(QStringLiteral("Ship it"));
        slide.image = PostImage{PostImage::Source::file, picture};
        slides.append(slide);
    }
    SocialPost post = PostFixtures::post(slides.mid(1));
    post.hook = slides.first();
    return post;
}

GrowthAction action(const QUuid& productID, const QStringList& pictures = {})
{
    // With no pictures the sample post is left as Samples gives it.
    GrowthAction a = Samples::action(productID, QStringLiteral("Post on the forum"));
    if (!pictures.isEmpty())
        a.post = postShowing(pictures);
    return a;
}

SearchReport searchReport(const QUuid& productID)
{
    // A new id on each call, so two reports are never duplicates of each other.
    return {.id = QSCore::newUuid(), .productID = productID, .property = QStringLiteral("sc-domain:example.com"),
            .account = QStringLiteral("reader@example.iam.gserviceaccount.com"), .start = QStringLiteral("2025-01-01"),
            .end = QStringLiteral("2025-01-28"), .fetchedAt = newYear, .days = {}};
}

ProductSchedule schedule(const QUuid& productID)
{
    // The schedule is enabled and carries a lastError, so the restore visibly switches it off and
    // clears the error.
    ProductSchedule s;
    s.productID = productID;
    s.weekdays = {2, 5};
    s.hour = 9;
    s.enabled = true;
    s.confirmedAt = newYear;
    s.connectionID = QStringLiteral("anthropic.apiKey");
    s.model = QStringLiteral("claude-sonnet-4-5");
    s.lastError = QStringLiteral("The last run failed.");
    return s;
}

// Every store file and picture of a folder, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const WorkFolder& folder)
{
    // Keys are store file names and picture names, so two snapshots compare every byte a restore
    // could write.
    QMap<QString, QByteArray> files;
    for (const WorkStore& store : workStores)
        files.insert(QString::fromLatin1(store.fileName), folder.read(QString::fromLatin1(store.fileName)));
    for (const QString& name : folder.pictureNames())
        files.insert(name, folder.read(QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/') + name));
    return files;
}

QString pictureOf(const GrowthAction& action, qsizetype slide = -1)
{
    // A negative slide selects the hook; any other value indexes the slides. The action must have
    // a post.
    const PostSlide& s = slide < 0 ? action.post->hook : action.post->slides.at(slide);
    // Gives an empty string when the slide has no image or the image has no file name.
    return s.image ? s.image->fileName.value_or(QString()) : QString();
}

TEST(WorkRestore, AnExportOfOneFolderAddsItsWorkToAnotherAndOnlyOnce)
{
    WorkFolder source;
    const Product lumen = Samples::product(QStringLiteral("Lumen"));
    const Product kayak = Samples::product(QStringLiteral("Kayak"));
    ASSERT_TRUE(source.products->save(lumen));
    ASSERT_TRUE(source.products->save(kayak));
    // addPicture returns the bytes it wrote, which are later compared with the restored files.
    const QByteArray shared = source.addPicture(QStringLiteral("shared.png"), qRgb(200, 40, 10));
    const QByteArray hook = source.addPicture(QStringLiteral("hook.jpg"), qRgb(10, 40, 200));
    const GrowthAction twoPictures = action(lumen.id, {QStringLiteral("hook.jpg"), QStringLiteral("shared.png")});
    const GrowthAction sharing = action(lumen.id, {QStringLiteral("shared.png")});
    // gone.png is never added to the source folder, so the archive has no bytes for it.
    const GrowthAction lost = action(kayak.id, {QStringLiteral("gone.png")}); // exported as missing
    for (const GrowthAction& a : {twoPictures, sharing, lost})
        ASSERT_TRUE(source.actions->save(a));
    ASSERT_TRUE(source.research().save(Samples::finding(lumen.id, QStringLiteral("Indie Hackers"))));
    const MeasuredGoal signups = Samples::goal(lumen.id);
    ASSERT_TRUE(source.measurements->addGoal(signups));
    ASSERT_TRUE(source.measurements->addReading(Samples::reading(signups, 5)));
    ASSERT_TRUE(source.measurements->addOutcome(Samples::outcome(kayak.id, QStringLiteral("Visits"), 3)));
    ASSERT_TRUE(source.measurements->addReport(searchReport(lumen.id)));
    ASSERT_TRUE(source.schedules().save(schedule(lumen.id)));

    const QString exportFile = source.file(QStringLiteral("Quillstar.json"));
    WorkExport::write(WorkExport::data(source.path(), newYear), exportFile);
    const WorkArchive archive = WorkImport::readFile(exportFile);
    // Only the two pictures the folder holds are carried.
    EXPECT_EQ(archive.postImages.keys(), (QStringList{QStringLiteral("hook.jpg"), QStringLiteral("shared.png")}));
    EXPECT_EQ(archive.postImages.value(QStringLiteral("shared.png")), shared);
    EXPECT_EQ(archive.measurements, source.measurements->data());
    EXPECT_EQ(archive.schedules, source.schedules().schedules());

    // The other computer has work of its own and a picture of the same name.
    WorkFolder target;
    const Product own = Samples::product(QStringLiteral("Own"));
    ASSERT_TRUE(target.products->save(own));
    ASSERT_TRUE(target.actions->save(action(own.id)));
    // The same name as a carried picture but different bytes, to show that the restore never
    // overwrites.
    const QByteArray ownPicture = target.addPicture(QStringLiteral("shared.png"), qRgb(0, 255, 0));

    const WorkAdditions additions = WorkRestore::additions(archive, target.stores());
    // Results count readings plus outcomes: one reading plus one outcome gives 2. The one finding
    // counts as the channel. Schedules add only the closing sentence.
    EXPECT_EQ(WorkRestore::confirmationMessage(additions, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("2 products, 3 actions, 1 channel, 1 goal, 2 results, and 1 search report will be added. "
                             "Everything already on this computer is kept as it is. "
                             "Restored research schedules are switched off."));

    const auto outcome = WorkRestore::restore(archive, target.stores(), target.pictureFolder());
    EXPECT_EQ(outcome, (WorkRestore::Outcome{std::nullopt, lumen.id}));

    // Reloads from disk, so the checks below see what was written rather than what is held in
    // memory.
    target.reopen();
    ASSERT_EQ(target.products->products().size(), 3);
    // The target's own product stays first, and restored ones follow in archive order.
    EXPECT_EQ(target.products->products()[0], own);
    EXPECT_EQ(target.products->products()[1], lumen);
    ASSERT_EQ(target.actions->actions().size(), 4);
    // Index 0 is the target's own action. The restored ones follow in export order.
    const GrowthAction& restoredTwo = target.actions->actions()[1];
    const GrowthAction& restoredSharing = target.actions->actions()[2];
    EXPECT_EQ(restoredTwo.id, twoPictures.id);

    // One new file per picture, shared by both actions; the old one untouched.
    const QString newShared = pictureOf(restoredTwo, 0);
    const QString newHook = pictureOf(restoredTwo);
    EXPECT_EQ(pictureOf(restoredSharing), newShared);
    // A new name, because the target already has a different shared.png.
    EXPECT_NE(newShared, QStringLiteral("shared.png"));
    EXPECT_TRUE(newShared.endsWith(u".png"));
    EXPECT_TRUE(newHook.endsWith(u".jpg"));
    // A new name is a UUID followed by the original extension. chopped(4) drops ".png".
    EXPECT_TRUE(QSCore::parseUuid(newShared.chopped(4)));
    // Sorted to match the order pictureNames gives.
    QStringList expectedNames{newHook, newShared, QStringLiteral("shared.png")};
    expectedNames.sort();
    EXPECT_EQ(target.pictureNames(), expectedNames);
    const QString pictures = QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/');
    EXPECT_EQ(target.read(pictures + newShared), shared);
    EXPECT_EQ(target.read(pictures + newHook), hook);
    EXPECT_EQ(target.read(pictures + QStringLiteral("shared.png")), ownPicture);
    // A picture the export did not carry keeps its reference.
    EXPECT_EQ(pictureOf(target.actions->actions()[3]), QStringLiteral("gone.png"));
    // Everything else of the restored action is as it was exported.
    GrowthAction renamedBack = restoredTwo;
    // Putting the original post back shows that only the picture references changed.
    renamedBack.post = twoPictures.post;
    EXPECT_EQ(renamedBack, twoPictures);

    EXPECT_EQ(target.research().findings(), source.research().findings());
    EXPECT_EQ(target.measurements->data(), source.measurements->data());
    ASSERT_EQ(target.schedules().schedules().size(), 1);
    // A restored schedule is switched off and its last error is cleared.
    ProductSchedule switchedOff = schedule(lumen.id);
    switchedOff.enabled = false;
    switchedOff.lastError.reset();
    EXPECT_EQ(target.schedules().schedules()[0], switchedOff);

    // The same export again: nothing new, nothing written.
    const auto before = snapshot(target);
    // Everything is now present, so additions is empty and restore writes nothing.
    EXPECT_TRUE(WorkRestore::additions(archive, target.stores()).isEmpty());
    EXPECT_EQ(WorkRestore::restore(archive, target.stores(), target.pictureFolder()),
              (WorkRestore::Outcome{QStringLiteral("Everything in this export is already on this computer."), std::nullopt}));
    EXPECT_EQ(snapshot(target), before);
}

TEST(WorkRestore, AdditionsKeepOnlyWhatIsNewAndBelongsToAKnownProduct)
{
    const Product here = Samples::product(QStringLiteral("Here"));
    const Product incoming = Samples::product(QStringLiteral("Incoming"));
    // An id that neither the archive nor the stores give to any product.
    const QUuid nowhere = QSCore::newUuid();
    const MeasuredGoal hereGoal = Samples::goal(here.id);
    const MeasuredGoal incomingGoal = Samples::goal(incoming.id);
    const MeasuredGoal strayGoal = Samples::goal(nowhere);
    const GoalReading storedReading = Samples::reading(hereGoal, 5);
    const GoalReading ofHereGoal = Samples::reading(hereGoal, 5);
    const GoalReading ofIncomingGoal = Samples::reading(incomingGoal, 5);
    const GoalReading ofStrayGoal = Samples::reading(strayGoal, 5);
    const GrowthAction storedAction = action(here.id);
    const GrowthAction newAction = action(here.id);
    const GrowthAction strayAction = action(nowhere);
    // It shares strayAction's id but belongs to incoming. It is still added, so dropping the stray
    // action does not reserve its id.
    GrowthAction sameIDOtherProduct = strayAction; // not claimed by the stray one
    sameIDOtherProduct.productID = incoming.id;
    const ResearchFinding newFinding = Samples::finding(incoming.id, QStringLiteral("Indie Hackers"));

    WorkArchive archive;
    // Same id as incoming, so only the first copy is kept.
    Product renamedCopy = incoming;
    renamedCopy.name = QStringLiteral("Second copy");
    archive.products = {here, incoming, renamedCopy};
    // storedAction is already stored and strayAction has no known product. newAction appears twice
    // and is kept once.
    archive.actions = {storedAction, strayAction, newAction, sameIDOtherProduct, newAction};
    archive.research = {newFinding, Samples::finding(nowhere, QStringLiteral("Indie Hackers"))};
    // storedReading is already stored and is left out. ofHereGoal is a separate reading of the
    // same goal and is kept. The stray goal, its reading and the outcome for nowhere are dropped.
    archive.measurements = {.goals = {hereGoal, incomingGoal, strayGoal},
                            .readings = {storedReading, ofHereGoal, ofIncomingGoal, ofStrayGoal},
                            .outcomes = {Samples::outcome(nowhere, QStringLiteral("Visits"), 3)},
                            .searchReports = {searchReport(incoming.id)}};
    const ProductSchedule forIncoming = schedule(incoming.id);
    archive.schedules = {schedule(here.id), forIncoming, forIncoming};

    // The stored side holds product here, storedAction, no findings, and hereGoal with
    // storedReading.
    const WorkAdditions additions = WorkAdditions::of(archive, {here}, {storedAction}, {},
                                                      {.goals = {hereGoal}, .readings = {storedReading}});
    EXPECT_EQ(additions.products, QList<Product>{incoming});
    EXPECT_EQ(additions.actions, (QList<GrowthAction>{newAction, sameIDOtherProduct}));
    EXPECT_EQ(additions.findings, QList<ResearchFinding>{newFinding});
    // hereGoal is stored and strayGoal has no known product, which leaves incomingGoal.
    EXPECT_EQ(additions.measurements.goals, QList<MeasuredGoal>{incomingGoal});
    EXPECT_EQ(additions.measurements.readings, (QList<GoalReading>{ofHereGoal, ofIncomingGoal}));
    EXPECT_TRUE(additions.measurements.outcomes.isEmpty());
    EXPECT_EQ(additions.measurements.searchReports.size(), 1);
    // Only schedules for products being added are kept, so here's schedule is dropped. The
    // repeated forIncoming stays twice.
    EXPECT_EQ(additions.schedules(archive), (QList<ProductSchedule>{forIncoming, forIncoming}));

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Items are joined with commas and a final "and", with a comma before it in English. In German
    // the joining word is "und" with no comma before it, while the item texts stay as they are.
    EXPECT_EQ(additions.description(english),
              QStringLiteral("1 product, 2 actions, 1 channel, 1 goal, 2 results, and 1 search report"));
    EXPECT_EQ(additions.description(QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("1 product, 2 actions, 1 channel, 1 goal, 2 results und 1 search report"));
    // With two items there is no comma: "1 product and 1 action".
    EXPECT_EQ((WorkAdditions{.products = {incoming}, .actions = {newAction}}).description(english),
              QStringLiteral("1 product and 1 action"));
    EXPECT_EQ(WorkAdditions{}.description(english), QStringLiteral("Nothing new"));
    EXPECT_TRUE(WorkAdditions{}.isEmpty());
    // A search report alone makes the additions non-empty.
    EXPECT_FALSE((WorkAdditions{.measurements = {.searchReports = {searchReport(here.id)}}}).isEmpty());
}

// A valid export document to spoil.
QJsonObject document()
{
    // Each call makes new ids. The one action shows a.png, and postImages carries its bytes, so
    // the document reads cleanly.
    const Product p = Samples::product(QStringLiteral("Lumen"));
    const GrowthAction a = action(p.id, {QStringLiteral("a.png")});
    return QJsonObject{
        {QStringLiteral("format"), QStringLiteral("Quillstar work export")},
        {QStringLiteral("version"), 2},
        {QStringLiteral("exportedAt"), QStringLiteral("2025-01-01T00:00:00Z")},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("products"), QSCore::Json::write(QList<Product>{p})},
                     {QStringLiteral("actions"), QSCore::Json::write(QList<GrowthAction>{a})}}},
        {QStringLiteral("postImages"),
         QJsonObject{{QStringLiteral("a.png"), QString::fromLatin1(WorkFolder::picture(qRgb(1, 2, 3)).toBase64())}}},
        {QStringLiteral("missingPostImages"), QJsonArray{}},
    };
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // Following the PNG chunk layout, the length counts only the data, while the CRC covers the
    // type and the data together.
    const QByteArray body = QByteArray(type, 4) + data;
    const auto bigEndian = [](quint32 value) {
        const quint32 big = qToBigEndian(value);
        return QByteArray(reinterpret_cast<const char*>(&big), 4);
    };
    return bigEndian(quint32(data.size())) + body
        + bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// The first half of a phone's photo, as a download that stopped leaves it:
// its EXIF data still holds a whole thumbnail.
QByteArray phonePhotoCutShort()
{
    QFile file(QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QStringLiteral("phone.jpg")));
    // Keeps the first half of the file's bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll().left(file.size() / 2) : QByteArray();
}

// A valid 20,000 × 20,000 colour PNG of 1.6 MB, which the decoder would
// take seconds to read. Its rows are all black, so each compresses alone (a
// full flush after it) into the same bytes, which stand once per row.
QByteArray hugePicture()
{
    constexpr quint32 side = 20000;
    // One byte for the row filter, then 3 bytes per pixel: 20000 × 3 + 1 = 60,001 bytes per row.
    // 20,000 rows make about 1.2 GB unpacked.
    const QByteArray row(qsizetype(side) * 3 + 1, '\0'); // no filter, black pixels
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const auto compressRow = [&] {
        QByteArray out(qsizetype(deflateBound(&stream, uLong(row.size()))), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = uInt(row.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        // A full flush resets the compressor's state, so every later row compresses to the same
        // bytes as the second one.
        deflate(&stream, Z_FULL_FLUSH);
        out.truncate(out.size() - qsizetype(stream.avail_out));
        return out;
    };
    QByteArray data = compressRow(); // the stream's header and the first row
    const QByteArray next = compressRow();
    deflateEnd(&stream);
    // Each row's checksum is worked out once. adler32_combine then folds in one more row per pass,
    // so the 1.2 GB is never hashed as a whole.
    const uLong rowCheck = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(row.constData()), uInt(row.size()));
    uLong check = rowCheck;
    // The first row is already in data; the remaining 19,999 rows append the same compressed
    // bytes.
    for (quint32 y = 1; y < side; ++y) {
        data += next;
        check = adler32_combine(check, rowCheck, z_off_t(row.size()));
    }
    data += QByteArray("\x03\x00", 2); // an empty last block
    const quint32 bigCheck = qToBigEndian(quint32(check));
    // The zlib stream ends with its Adler-32 checksum in big-endian order.
    data.append(reinterpret_cast<const char*>(&bigCheck), 4);

    QByteArray header;
    // Width, then height, both 20,000.
    for (const quint32 size : {side, side}) {
        const quint32 big = qToBigEndian(size);
        header.append(reinterpret_cast<const char*>(&big), 4);
    }
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, colour, deflate, no filter, no interlace
    // The IHDR, IDAT and IEND chunks in the order the format requires.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) + pngChunk("IEND", {});
}

QByteArray bytes(const QJsonValue& value)
{
    return QSCore::Json::serialize(value, QSCore::Json::Format::Compact);
}

QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    // An undefined value removes the key, which is how a test drops a field.
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

QJsonObject withData(const QString& key, const QJsonValue& value)
{
    const QJsonObject top = document();
    // Replaces or removes one entry inside "data" and keeps the rest of the document.
    return with(top, QStringLiteral("data"), with(top.value(QStringLiteral("data")).toObject(), key, value));
}

QJsonObject withPicture(const QString& name, const QJsonValue& value)
{
    const QJsonObject top = document();
    // Adds, replaces or removes one picture in "postImages".
    return with(top, QStringLiteral("postImages"), with(top.value(QStringLiteral("postImages")).toObject(), name, value));
}

TEST(WorkImport, RefusesWhatIsNotAReadableExportWithItsSentence)
{
    const QString notAnExport = QStringLiteral("This file is not a Quillstar work export.");
    const QString newer = QStringLiteral("This export was made by a newer version of Quillstar.");
    const QString pictures = QStringLiteral("The post pictures in this export could not be read, so nothing was restored.");
    auto unreadable = [](const char* part) {
        return QStringLiteral("The %1 in this export could not be read, so nothing was restored.").arg(QLatin1StringView(part));
    };
    const QString base64 = QString::fromLatin1(WorkFolder::picture(qRgb(1, 2, 3)).toBase64());
    QString wrapped = base64;
    // Base64 broken by a line break at character 20 must be refused.
    wrapped.insert(20, QLatin1Char('\n'));
    // A reference with a colon, paired below with an empty postImages.
    GrowthAction colon = action(QSCore::newUuid(), {QStringLiteral("a:b.png")});
    const auto top = document();

    const struct Case {
        const char* name;
        QByteArray bytes;
        QString sentence;
    } cases[] = {
        {"notJSON", "{\"format\":", notAnExport},
        {"array", bytes(QJsonArray{top}), notAnExport},
        {"noFormat", bytes(with(top, QStringLiteral("format"), QJsonValue::Undefined)), notAnExport},
        {"otherFormat", bytes(with(top, QStringLiteral("format"), QStringLiteral("Tessaryn export"))), notAnExport},
        {"fractionalVersion", bytes(with(top, QStringLiteral("version"), 2.5)), notAnExport},
        {"versionAsText", bytes(with(top, QStringLiteral("version"), QStringLiteral("2"))), notAnExport},
        {"hugeVersion", bytes(with(top, QStringLiteral("version"), 1e300)), notAnExport},
        {"dataAsList", bytes(with(top, QStringLiteral("data"), QJsonArray{})), notAnExport},
        {"version3", bytes(with(top, QStringLiteral("version"), 3)), newer},
        {"version0", bytes(with(top, QStringLiteral("version"), 0)), newer},
        {"picturesAsList", bytes(with(top, QStringLiteral("postImages"), QJsonArray{})), pictures},
        {"pictureAsNumber", bytes(withPicture(QStringLiteral("b.png"), 3)), pictures},
        {"slashInName", bytes(withPicture(QStringLiteral("../b.png"), base64)), pictures},
        {"backslashInName", bytes(withPicture(QStringLiteral("b\\c.png"), base64)), pictures},
        {"dotDot", bytes(withPicture(QStringLiteral(".."), base64)), pictures},
        {"emptyName", bytes(withPicture(QString(), base64)), pictures},
        {"lineBreakInBase64", bytes(withPicture(QStringLiteral("b.png"), wrapped)), pictures},
        {"notAPicture", bytes(withPicture(QStringLiteral("b.png"), QString::fromLatin1(QByteArray("GIF89a not really").toBase64()))), pictures},
        {"photoCutShort", bytes(withPicture(QStringLiteral("b.jpg"), QString::fromLatin1(phonePhotoCutShort().toBase64()))), pictures},
        // Refused from its header: more pixels than the decoder takes.
        {"pictureLargerThanTheDecoderTakes", bytes(withPicture(QStringLiteral("b.png"), QString::fromLatin1(hugePicture().toBase64()))),
         pictures},
        // Refused from its header: a format decoded whole that would need
        // more than the decoder's memory budget.
        {"pictureOverTheMemoryBudget",
         bytes(withPicture(QStringLiteral("b.bmp"),
                           QString::fromLatin1(LargePictures::runLengthBmp(LargePictures::overWhole).toBase64()))),
         pictures},
        {"referenceWithColon", bytes(with(withData(QStringLiteral("actions"), QSCore::Json::write(QList<GrowthAction>{colon})),
                                          QStringLiteral("postImages"), QJsonObject{})), pictures},
        {"researchAsNumber", bytes(withData(QStringLiteral("research"), 4)), unreadable("research")},
        {"productsAsObject", bytes(withData(QStringLiteral("products"), QJsonObject{})), unreadable("products")},
        {"badGoal", bytes(withData(QStringLiteral("measurements"), QJsonObject{{QStringLiteral("goals"), QJsonArray{1}}})),
         unreadable("measurements")},
        {"schedulesAsText", bytes(withData(QStringLiteral("schedules"), QStringLiteral("[]"))), unreadable("schedules")},
    };
    // Each case must throw. If read returns, ADD_FAILURE marks the case, and SCOPED_TRACE names
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WorkImport::read(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const WorkImportError& error) {
            EXPECT_EQ(error.message(), c.sentence);
        }
    }
}

TEST(WorkImport, ReadsOldAndLenientExports)
{
    // Version 1 had no pictures; a measurements section may lack its lists.
    QJsonObject old = with(document(), QStringLiteral("version"), 1.0);
    old.remove(QStringLiteral("postImages"));
    old.remove(QStringLiteral("missingPostImages"));
    old = with(old, QStringLiteral("data"),
               with(old.value(QStringLiteral("data")).toObject(), QStringLiteral("measurements"),
                    QJsonObject{{QStringLiteral("goals"), QJsonValue::Null}}));
    const WorkArchive archive = WorkImport::read(bytes(old));
    EXPECT_EQ(archive.products.size(), 1);
    EXPECT_EQ(archive.actions.size(), 1);
    EXPECT_TRUE(archive.postImages.isEmpty());
    EXPECT_EQ(archive.measurements, MeasurementData{});
    EXPECT_TRUE(archive.schedules.isEmpty());
}

// A PNG of a few kilobytes that unpacks to more than the decoder's memory
// budget is checked shrunk, row by row, and kept as it came.
TEST(WorkImport, AcceptsAPictureLargerThanTheBudgetCheckedShrunk)
{
    const QByteArray large = LargePictures::greyPng(LargePictures::overWhole);
    // The picture is accepted and its bytes are kept exactly.
    const WorkArchive archive = WorkImport::read(bytes(withPicture(QStringLiteral("b.png"), QString::fromLatin1(large.toBase64()))));
    EXPECT_EQ(archive.postImages.value(QStringLiteral("b.png")), large);
}

TEST(WorkImport, AFileLargerThanAnExportIsRefusedUnread)
{
    WorkFolder folder;
    const QString path = folder.file(QStringLiteral("huge.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(bytes(document())));
        // One byte past the limit makes the file refused as not an export. The same error kind
        // results without the file being read.
        ASSERT_TRUE(file.resize(WorkExport::maximumSize + 1)); // sparse: costs no disk
    }
    try {
        WorkImport::readFile(path);
        ADD_FAILURE() << "read";
    } catch (const WorkImportError& error) {
        EXPECT_EQ(error.kind(), WorkImportError::Case::notAnExport);
    }
    try {
        // A missing file gives a fileError whose message starts with the restore sentence.
        WorkImport::readFile(folder.file(QStringLiteral("absent.json")));
        ADD_FAILURE() << "read";
    } catch (const WorkImportError& error) {
        EXPECT_EQ(error.kind(), WorkImportError::Case::fileError);
        EXPECT_TRUE(error.message().startsWith(u"The export could not be restored: ")) << error.message().toStdString();
    }
}

TEST(WorkExport, StopsBeforeWritingAnExportTooLargeToRestore)
{
    WorkFolder folder;
    const Product p = Samples::product(QStringLiteral("Lumen"));
    ASSERT_TRUE(folder.products->save(p));
    ASSERT_TRUE(folder.actions->save(action(p.id, {QStringLiteral("huge.png")})));
    folder.write(QStringLiteral("PostImages/huge.png"), "x");
    // In base64 the picture alone is past the limit.
    ASSERT_TRUE(QFile::resize(folder.file(QStringLiteral("PostImages/huge.png")), WorkExport::maximumSize / 4 * 3 + 3));
    bool asked = false;
    // The lambda picks the output file. asked staying false shows that the size is checked before
    // asking.
    const auto sentence = saveAndWait([&] { asked = true; return std::optional(folder.file(QStringLiteral("out.json"))); },
                                           folder.path(), newYear);
    EXPECT_EQ(sentence, QStringLiteral("Your work could not be exported, because it is larger than 500 MB with its post pictures."));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("out.json"))));
}

TEST(WorkPictureRestore, AFailedPictureRemovesThoseWrittenBeforeIt)
{
    WorkFolder folder;
    const QByteArray png = WorkFolder::picture(qRgb(9, 9, 9));
    // Names pass the rule, but this extension makes a file name too long for the file system.
    const QString tooLong = QStringLiteral("c.") + QString(300, QLatin1Char('x'));
    WorkArchive archive;
    archive.postImages = {{QStringLiteral("a.png"), png}, {QStringLiteral("b.png"), png}, {tooLong, png}};
    const GrowthAction a = action(QSCore::newUuid(), {QStringLiteral("a.png"), QStringLiteral("b.png"), tooLong});
    try {
        // a.png and b.png are written before the third one fails. The throw must leave none of
        // them.
        WorkPictures::restore(archive, {a}, folder.pictureFolder());
        ADD_FAILURE() << "restored";
    } catch (const WorkImportError& error) {
        EXPECT_EQ(error.kind(), WorkImportError::Case::fileError);
    }
    EXPECT_TRUE(folder.pictureNames().isEmpty());

    // A reference that is not a bare name stops the restore before any file call.
    const GrowthAction bad = action(QSCore::newUuid(), {QStringLiteral("a.png"), QStringLiteral("sub/b.png")});
    const QString untouched = folder.file(QStringLiteral("untouched"));
    try {
        // Checked before any file call: the folder is never created.
        WorkPictures::restore(archive, {bad}, untouched);
        ADD_FAILURE() << "restored";
    } catch (const WorkImportError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The picture references in this export could not be read, so nothing was restored."));
    }
    EXPECT_FALSE(QFileInfo::exists(untouched));
}

TEST(WorkRestore, AStoreThatFailsLeavesNoPictureThatNoAddedActionShows)
{
    WorkFolder source;
    const Product lumen = Samples::product(QStringLiteral("Lumen"));
    ASSERT_TRUE(source.products->save(lumen));
    source.addPicture(QStringLiteral("hook.jpg"), qRgb(10, 40, 200));
    source.addPicture(QStringLiteral("shared.png"), qRgb(200, 40, 10));
    ASSERT_TRUE(source.actions->save(action(lumen.id, {QStringLiteral("hook.jpg"), QStringLiteral("shared.png")})));
    ASSERT_TRUE(source.actions->save(action(lumen.id, {QStringLiteral("shared.png")})));
    ASSERT_TRUE(source.research().save(Samples::finding(lumen.id, QStringLiteral("Indie Hackers"))));
    const WorkArchive archive = WorkImport::read(WorkExport::data(source.path(), newYear));

    const struct Case {
        const char* failing; // the store whose file cannot be written
        qsizetype pictures;  // left in the picture folder
    } cases[] = {
        {ProductStore::fileName, 0},
        {ActionStore::fileName, 0},
        {ResearchStore::fileName, 2}, // after the actions: theirs stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        WorkFolder target;
        // A folder where the store's file goes: its write cannot replace it.
        ASSERT_TRUE(QDir().mkpath(target.file(QString::fromLatin1(c.failing))));
        // A failed store write gives a default Outcome.
        EXPECT_EQ(WorkRestore::restore(archive, target.stores(), target.pictureFolder()), WorkRestore::Outcome{});
        EXPECT_EQ(target.pictureNames().size(), c.pictures);
        const QStringList names = target.pictureNames();
        // The pictures left are exactly those the saved actions refer to.
        EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), WorkPictures::references(target.actions->actions()));
    }
}

TEST(WorkPictureRestore, ReplacingRenamesFileNamesAtAnyDepthOnly)
{
    // Only string values of "fileName" keys are renamed, at any depth. The "other" key, names not
    // in the map, and the numeric fileName stay as they are.
    const QJsonValue value = QSCore::Json::parse(
        R"({"fileName":"a.png","list":[{"fileName":"b.png","other":"a.png"},{"fileName":"keep.png"}],"n":{"fileName":3}})");
    const QJsonValue replaced = WorkPictures::replacing(value, {{QStringLiteral("a.png"), QStringLiteral("A.png")},
                                                                {QStringLiteral("b.png"), QStringLiteral("B.png")}});
    EXPECT_EQ(replaced, QSCore::Json::parse(
        R"({"fileName":"A.png","list":[{"fileName":"B.png","other":"a.png"},{"fileName":"keep.png"}],"n":{"fileName":3}})"));
}

} // namespace
