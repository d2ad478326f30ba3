/*
 * Tests the companion import against real SQLite files built by CompanionFolder. They cover
 * reading products and their fields, turning goal and profile rows into a context text, and
 * loading icons from disk. They also cover merging imported data into existing products and
 * copying missing icons into a ProductStore. TessarynImport::read returns a variant holding either
 * a product list or a TessarynImportError, and the two helpers unwrap one side each. Product names
 * start with A, B, C… in the order rows are added, so index i of the result lines up with the i-th
 * case.
 */
#include "companion/tessaryn_import.h"

#include "companion_fixture.h"
#include "core/uuid.h"
#include "data/product_store.h"

#include <QDir>
#include <QImage>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const QUuid inkID = QSCore::parseUuid(u"5B2D6A1E-0C4F-4E7A-9B1D-2F3C4D5E6F70").value();
// inkID written as lowercase hex without dashes, the form stored as text in one productProfile row
// below, which still has to match the Ink product.
const QString inkMatch = "5b2d6a1e0c4f4e7a9b1d2f3c4d5e6f70";

// findAudience is the suggested goal when no audience is known; adoption replaces it once a
// confirmed goal supplies the audience, as the context test shows.
const QString findAudience = "Identify the target audience and the channels that bring interested users.";
const QString adoption = "Increase adoption among the intended audience and identify which channels bring interested users.";

// A failed read records a test failure carrying the error's description and returns an empty list,
// so the caller's size assertion fails instead of indexing past the end.
QList<Product> readProducts(const CompanionFolder& companion)
{
    const auto result = TessarynImport::read(companion.database());
    if (const auto* error = std::get_if<TessarynImportError>(&result)) {
        ADD_FAILURE() << error->description().toStdString();
        return {};
    }
    return std::get<QList<Product>>(result);
}

// Gives the error when the read failed and nullopt when it produced products.
std::optional<TessarynImportError> readError(const QString& database)
{
    const auto result = TessarynImport::read(database);
    if (const auto* error = std::get_if<TessarynImportError>(&result))
        return *error;
    return std::nullopt;
}

} // namespace

// Ids stored as a 16-byte blob (addProduct), as lowercase dashed text and as undashed text all
// parse to the same QUuid. The row added with isSample 1 is left out, which is why four rows give
// three products.
TEST(TessarynImport, IdsInAnyStoredFormBecomeTheSameUuid)
{
    CompanionFolder companion;
    const QUuid dashed = QSCore::newUuid();
    const QUuid undashed = QSCore::newUuid();
    companion.addProduct(inkID, "A blob");
    companion.exec("INSERT INTO product VALUES ('" + QSCore::uuidText(dashed).toLower() + "', 'B dashed', 0, NULL)");
    companion.exec("INSERT INTO product VALUES ('" + QSCore::uuidText(undashed).remove('-') + "', 'C plain', 0, NULL)");
    companion.addProduct(QSCore::newUuid(), "D sample", 1);

    const QList<Product> products = readProducts(companion);
    ASSERT_EQ(products.size(), 3);
    EXPECT_EQ(products[0].id, inkID);
    EXPECT_EQ(products[1].id, dashed);
    EXPECT_EQ(products[2].id, undashed);
}

// Each failure yields one error for the whole read rather than a partial list. SQLite's own
// message is appended after the fixed "could not be read" prefix.
TEST(TessarynImport, FailuresFailTheWholeRead)
{
    CompanionFolder missing(false);
    EXPECT_EQ(readError(missing.database())->description(),
              QString("Tessaryn's database was not found on this computer."));

    // One row whose id is not a UUID fails the read even though the Ink row beside it is valid.
    CompanionFolder hostile;
    hostile.addProduct(inkID, "Ink");
    hostile.exec("INSERT INTO product VALUES ('abc', 'Bad', 0, NULL)");
    EXPECT_EQ(readError(hostile.database())->description(), QString("A Tessaryn product has an unrecognized identifier."));

    CompanionFolder traversal;
    traversal.exec("INSERT INTO product VALUES ('../../../../etc/passwd', 'Bad', 0, NULL)");
    // A path-like id is rejected by the same identifier check as 'abc'.
    EXPECT_EQ(readError(traversal.database()), TessarynImportError::invalidIdentifier());

    CompanionFolder noTable(false);
    noTable.exec("CREATE TABLE other (x)");
    EXPECT_EQ(readError(noTable.database())->description(),
              QString("Tessaryn's products could not be read: no such table: product"));

    // 4096 bytes of 'x' make a file that SQLite opens but rejects as not a database.
    CompanionFolder garbage(false);
    garbage.write("tessaryn.sqlite", QByteArray(4096, 'x'));
    EXPECT_EQ(readError(garbage.database())->description(),
              QString("Tessaryn's products could not be read: file is not a database"));
}

// A 'website' surface is preferred over a 'webApp' surface even when the webApp row comes first. A
// webApp surface is used when there is no website surface, and an iPhone surface gives no website.
// The summary argument is a SQL literal, hence the inner quotes.
TEST(TessarynImport, ProductFieldsWithWebsiteSurfaceAndConfirmedAudience)
{
    CompanionFolder companion;
    const QUuid webAppOnly = QSCore::newUuid();
    const QUuid bare = QSCore::newUuid();
    companion.addProduct(inkID, "Ink", 0, "'A writing app'");
    companion.addProduct(webAppOnly, "Jot");
    companion.addProduct(bare, "Nib");
    companion.exec("INSERT INTO surface VALUES (" + blobLiteral(inkID) + ", 'webApp', 'app.ink.example');"
                   "INSERT INTO surface VALUES (" + blobLiteral(inkID) + ", 'website', 'ink.example');"
                   "INSERT INTO surface VALUES (" + blobLiteral(webAppOnly) + ", 'webApp', 'jot.example');"
                   "INSERT INTO surface VALUES (" + blobLiteral(bare) + ", 'iPhone', 'com.nib');");

    const QList<Product> products = readProducts(companion);
    ASSERT_EQ(products.size(), 3);
    EXPECT_EQ(products[0].website, QString("ink.example"));
    EXPECT_EQ(products[0].details, QString("A writing app"));
    EXPECT_EQ(products[0].goal, QString());
    EXPECT_EQ(products[1].website, QString("jot.example"));
    EXPECT_EQ(products[2].website, QString());
    EXPECT_EQ(products[2].details, QString()); // present though NULL
    // With no goal or profile rows, none of these optional fields are filled. suggestedGoal falls
    // back to findAudience because no audience is known.
    for (const Product& p : products) {
        EXPECT_EQ(p.tessarynContext, std::nullopt);
        EXPECT_EQ(p.suggestedGoal, findAudience);
        EXPECT_EQ(p.weeklyTime, std::nullopt);
        EXPECT_EQ(p.links, std::nullopt);
        EXPECT_EQ(p.tessarynID, std::nullopt);
        EXPECT_EQ(p.iconPNG, std::nullopt);
    }
}

TEST(TessarynImport, GoalAndProfileBecomeTheContext)
{
    CompanionFolder companion;
    companion.addProduct(inkID, "Ink");
    // An older confirmed goal wins over a newer draft; its id is stored as dashed text here.
    companion.exec("INSERT INTO productGoal VALUES ('" + QSCore::uuidText(inkID).toLower()
                   + "', 'Help writers', 'Novelists', '   ', ' Daily use ', 'No ads', 800000000, 1);"
                     "INSERT INTO productGoal VALUES (" + blobLiteral(inkID)
                   + ", 'Draft purpose', 'Draft users', '', '', '', NULL, 2);"
                     "INSERT INTO productProfile VALUES ('" + inkMatch
                   + "', 'Fast notes', '[\"Sync\",\"Export\"]', 'plain words', 'Owner', 3);"
                     "INSERT INTO productProfile VALUES (" + blobLiteral(inkID)
                   + ", 'Owner view', '[]', '[\"Capture\"]', 'owner', 1);");

    const QList<Product> products = readProducts(companion);
    ASSERT_EQ(products.size(), 1);
    const Product& ink = products[0];
    // The confirmed goal (confirmedAt set, version 1) beats the version-2 draft. Its
    // whitespace-only successLooksLike is dropped, while ' Daily use ' is kept as is, giving two
    // spaces after "Direction:". The owner profile beats the version-3 'Owner' row; its empty
    // features array '[]' adds no section, and keyJourneys becomes a dash list.
    EXPECT_EQ(ink.tessarynContext, QString("Tessaryn goal (confirmed)\n\n"
                                           "Purpose: Help writers\n\n"
                                           "Audience: Novelists\n\n"
                                           "Direction:  Daily use \n\n"
                                           "Constraints: No ads\n\n"
                                           "Tessaryn profile (owner-written)\n\n"
                                           "Positioning: Owner view\n\n"
                                           "Key journeys:\n- Capture"));
    EXPECT_EQ(ink.audience, QString("Novelists"));
    EXPECT_EQ(ink.details, QString("Owner view")); // the summary was NULL
    // A known audience switches the suggestion from findAudience to adoption.
    EXPECT_EQ(ink.suggestedGoal, adoption);

    // Without an owner's profile the newest AI draft is used, and "Owner" is not "owner".
    companion.exec("DELETE FROM productProfile WHERE source = 'owner'; DELETE FROM productGoal");
    // value(0) yields a default Product if nothing was read, so the checks fail rather than crash.
    // The draft's keyJourneys 'plain words' is not a JSON array and produces no section, while its
    // features do.
    const Product draft = readProducts(companion).value(0);
    EXPECT_EQ(draft.tessarynContext, QString("Tessaryn profile (AI draft)\n\n"
                                             "Positioning: Fast notes\n\n"
                                             "Features:\n- Sync\n- Export"));
    EXPECT_EQ(draft.audience, QString());
    EXPECT_EQ(draft.suggestedGoal, findAudience);
}

TEST(TessarynImport, DraftGoalAndMissingColumnsAreHandled)
{
    CompanionFolder companion;
    companion.addProduct(inkID, "Ink", 0, "'Summary'");
    companion.exec("INSERT INTO productGoal VALUES (" + blobLiteral(inkID) + ", 'Grow', '', '', '', '', NULL, 1)");
    // A goal with NULL confirmedAt is labelled an unconfirmed draft, and its empty fields are left
    // out, leaving only Purpose.
    EXPECT_EQ(readProducts(companion).value(0).tessarynContext, QString("Tessaryn goal (unconfirmed draft)\n\nPurpose: Grow"));

    // A goal table without longTermDirection is skipped; the profile part still runs.
    CompanionFolder older(false);
    // This productGoal lacks the longTermDirection column the current schema has, so the goal rows
    // below cannot be read in the usual shape.
    older.exec("CREATE TABLE product (id, name, isSample, summary); CREATE TABLE surface (productID, kind, identifier);"
               "CREATE TABLE productGoal (productID, purpose, targetUsers, successLooksLike, constraints, confirmedAt, version);"
               "CREATE TABLE productProfile (productID, positioning, features, keyJourneys, source, version);");
    older.addProduct(inkID, "Ink", 0, "'Summary'");
    older.exec("INSERT INTO productGoal VALUES (" + blobLiteral(inkID) + ", 'Grow', 'Writers', '', '', 1, 1);"
               "INSERT INTO productProfile VALUES (" + blobLiteral(inkID) + ", 'Notes', NULL, NULL, 'ai', 1);");
    // The profile's NULL features and keyJourneys add nothing. details stays the summary because
    // the summary is not NULL.
    const Product ink = readProducts(older).value(0);
    EXPECT_EQ(ink.tessarynContext, QString("Tessaryn profile (AI draft)\n\nPositioning: Notes"));
    EXPECT_EQ(ink.details, QString("Summary"));
}

TEST(TessarynImport, IconsAreRegularFilesOfAtMostFiveMillionBytes)
{
    CompanionFolder companion;
    struct Case {
        const char* name;
        std::function<void(const QUuid&)> plant;
        bool hasIcon;
    };
    // A valid PNG outside the companion folder is the target of the symbolic-link case, so
    // following the link would find a real picture; that case still expects no icon.
    QTemporaryDir outside;
    const QString elsewhere = QDir(outside.path()).filePath("picture.png");
    QFile out(elsewhere);
    out.open(QIODevice::WriteOnly);
    out.write(pngPicture());
    out.close();
    const QString screens = companion.path("Screens/");
    // B and C pad a valid PNG with NUL bytes to exactly 5,000,000 and 5,000,001 bytes, so the
    // limit is inclusive. The link, folder and pipe cases show that only a regular file named icon
    // counts.
    const Case cases[] = {
        {"A picture", [&](const QUuid& id) { companion.writeIcon(id, pngPicture(600, 300)); }, true},
        {"B exactly the limit", [&](const QUuid& id) { companion.writeIcon(id, pngPicture().leftJustified(5'000'000, '\0')); }, true},
        {"C one byte over", [&](const QUuid& id) { companion.writeIcon(id, pngPicture().leftJustified(5'000'001, '\0')); }, false},
        {"D not a picture", [&](const QUuid& id) { companion.writeIcon(id, "text"); }, false},
        {"E a link", [&](const QUuid& id) {
             QDir().mkpath(screens + QSCore::uuidText(id));
             QFile::link(elsewhere, screens + QSCore::uuidText(id) + "/icon");
         }, false},
        {"F a folder", [&](const QUuid& id) { QDir().mkpath(screens + QSCore::uuidText(id) + "/icon"); }, false},
        {"G a pipe", [&](const QUuid& id) {
             QDir().mkpath(screens + QSCore::uuidText(id));
             ::mkfifo(QFile::encodeName(screens + QSCore::uuidText(id) + "/icon").constData(), 0600);
         }, false},
        {"H none", [](const QUuid&) {}, false},
    };
    for (const Case& c : cases) {
        const QUuid id = QSCore::newUuid();
        companion.addProduct(id, c.name);
        c.plant(id);
    }
    const QList<Product> products = readProducts(companion);
    ASSERT_EQ(products.size(), int(std::size(cases)));
    for (qsizetype i = 0; i < products.size(); ++i) {
        EXPECT_EQ(products[i].iconPNG.has_value(), cases[i].hasIcon) << cases[i].name;
    }
    // The 600×300 picture comes back as 256×128: its width is brought to 256 and the 2:1 ratio is
    // kept.
    const QImage icon = QImage::fromData(*products[0].iconPNG, "PNG");
    EXPECT_EQ(icon.size(), QSize(256, 128));
}

TEST(TessarynImport, FillingMissingTakesOnlyWhatIsMissing)
{
    // The whitespace-only website, empty audience and goal, and absent details count as missing.
    // Name, weekly time, icon, links and Tessaryn id are kept although the imported values differ
    // or are absent.
    Product existing{inkID, "Ink", "  ", "", "", std::nullopt, "3 hours", "old context", "old suggestion",
                     QByteArray("mine"), QList<ProductLink>{}, QSCore::newUuid()};
    Product imported{inkID, "Ink (companion)", "ink.example", "Writers", "", "Imported details", std::nullopt,
                     "new context", "new suggestion", QByteArray("theirs"), std::nullopt, std::nullopt};

    Product filled = TessarynImport::fillingMissing(existing, imported);
    Product expected = existing;
    expected.website = "ink.example";
    expected.audience = "Writers";
    expected.details = "Imported details";
    // An imported context and suggestion replace the existing ones even though those are already
    // set.
    expected.tessarynContext = "new context";
    expected.suggestedGoal = "new suggestion";
    EXPECT_EQ(filled, expected);

    existing.goal = "100 signups";
    existing.details = "Mine";
    existing.audience = "Poets";
    // With no imported context and a goal now set, the existing context and suggestion are kept.
    imported.tessarynContext.reset();
    imported.suggestedGoal.reset();
    filled = TessarynImport::fillingMissing(existing, imported);
    EXPECT_EQ(filled.details, QString("Mine"));
    EXPECT_EQ(filled.audience, QString("Poets"));
    EXPECT_EQ(filled.tessarynContext, QString("old context"));
    EXPECT_EQ(filled.suggestedGoal, QString("old suggestion")); // kept while the goal is filled in

    // A whitespace-only goal counts as empty, so the suggestion is taken from the import, which
    // now has none.
    existing.goal = " ";
    EXPECT_EQ(TessarynImport::fillingMissing(existing, imported).suggestedGoal, std::nullopt);
}

TEST(TessarynImport, EditorFillInUsesTheCompanionProductOfTheSameId)
{
    CompanionFolder companion;
    companion.addProduct(inkID, "Ink", 0, "'Summary'");
    companion.exec("INSERT INTO surface VALUES (" + blobLiteral(inkID) + ", 'website', 'ink.example')");

    Product edited{inkID, "Ink", "", "", ""};
    // fillIn returns true when it changed the product. The empty goal is filled from the imported
    // product's suggested goal, findAudience here, since the companion has no audience for Ink.
    EXPECT_TRUE(TessarynImport::fillIn(edited, TessarynImport::readProduct(inkID, companion.database())));
    EXPECT_EQ(edited.website, QString("ink.example"));
    EXPECT_EQ(edited.details, QString("Summary"));
    EXPECT_EQ(edited.goal, findAudience);

    // Another product is changed only through a suggestion it already carries.
    Product other{QSCore::newUuid(), "Other", "", "", ""};
    // readProduct gives nullopt for an id the companion does not have.
    EXPECT_EQ(TessarynImport::readProduct(other.id, companion.database()), std::nullopt);
    // An imported product with a different id is ignored, so nothing changes and fillIn returns
    // false.
    EXPECT_FALSE(TessarynImport::fillIn(other, TessarynImport::readProduct(inkID, companion.database())));
    EXPECT_EQ(other, (Product{other.id, "Other", "", "", ""}));
    other.suggestedGoal = "Kept suggestion";
    EXPECT_EQ(TessarynImport::readProduct(inkID, companion.path("missing.sqlite")), std::nullopt);
    // With no imported product, the product's own suggestedGoal still fills the empty goal, and
    // fillIn reports a change.
    EXPECT_TRUE(TessarynImport::fillIn(other, std::nullopt));
    EXPECT_EQ(other.goal, QString("Kept suggestion"));
}

TEST(TessarynImport, MissingIconsAreImportedIntoTheStore)
{
    CompanionFolder companion(false);
    QTemporaryDir data;
    const QUuid withIcon = QSCore::newUuid();
    const QUuid withoutPicture = QSCore::newUuid();
    ProductStore store(QDir(data.path()).filePath("products.json"));
    ASSERT_TRUE(store.save(Product{inkID, "Ink", "", "", ""}));
    Product kept{withIcon, "Jot", "", "", ""};
    kept.iconPNG = QByteArray("mine");
    ASSERT_TRUE(store.save(kept));
    ASSERT_TRUE(store.save(Product{withoutPicture, "Nib", "", "", ""}));
    companion.writeIcon(inkID, pngPicture());
    companion.writeIcon(withIcon, pngPicture());

    // Only products without an icon receive one. Ink gets the PNG; Jot keeps "mine" although the
    // companion has a picture for it; Nib has no icon file to take.
    TessarynImport::importMissingIcons(store, companion.path());
    ASSERT_TRUE(store.products()[0].iconPNG);
    EXPECT_FALSE(QImage::fromData(*store.products()[0].iconPNG, "PNG").isNull());
    EXPECT_EQ(store.products()[1].iconPNG, QByteArray("mine"));
    EXPECT_EQ(store.products()[2].iconPNG, std::nullopt);

    // A store whose file could not be read is left alone.
    QDir(data.path()).mkpath("locked");
    const QString lockedFile = QDir(data.path()).filePath("locked/products.json");
    QFile damaged(lockedFile);
    damaged.open(QIODevice::WriteOnly);
    damaged.write("not json");
    damaged.close();
    ProductStore locked(lockedFile);
    // "not json" fails to load, so the store reports it cannot save. The unchanged 8-byte file
    // size afterwards shows importMissingIcons wrote nothing to it.
    ASSERT_FALSE(locked.canSave());
    TessarynImport::importMissingIcons(locked, companion.path());
    EXPECT_EQ(QFile(lockedFile).size(), 8);
}
