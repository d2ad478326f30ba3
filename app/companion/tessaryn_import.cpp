/*
 * Locates the companion's folder and files and turns its SQLite database, which is only read, into
 * Product values. read runs one product query. For each row, enrich looks up the latest goal and
 * profile by a normalised id, condenses them into readable context, and derives a suggested goal;
 * icon then loads a thumbnail from the product's picture folder. fillingMissing and fillIn merge
 * such a product into an edited one without overwriting text already there, and importMissingIcons
 * does the same for icons across the store.
 */
#include "tessaryn_import.h"

#include "companion/companion_database.h"
#include "companion/companion_files.h"
#include "core/uuid.h"
#include "data/product_artwork.h"
#include "data/product_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>

namespace Quillstar::TessarynImport {

namespace {

// A blob id becomes hex and a text id is kept as stored. The website prefers a 'website' surface
// over a 'webApp' one, the audience comes only from the newest confirmed goal, and sample products
// are left out.
const QString productQuery = QStringLiteral(
    "SELECT CASE WHEN typeof(p.id) = 'blob' THEN hex(p.id) ELSE p.id END, p.name,\n"
    "  COALESCE((SELECT s.identifier FROM surface s WHERE s.productID = p.id AND s.kind IN ('website', 'webApp') "
    "ORDER BY CASE s.kind WHEN 'website' THEN 0 ELSE 1 END LIMIT 1), ''),\n"
    "  COALESCE((SELECT g.targetUsers FROM productGoal g WHERE g.productID = p.id AND g.confirmedAt IS NOT NULL "
    "ORDER BY g.version DESC LIMIT 1), ''),\n"
    "  p.summary\n"
    "FROM product p WHERE p.isSample = 0 ORDER BY p.name COLLATE NOCASE");

// Matches a blob id, a dashed text id and an undashed text id alike.
const QString productPredicate = QStringLiteral(
    "lower(replace(CASE WHEN typeof(productID) = 'blob' THEN hex(productID) ELSE productID END, '-', '')) = ?");

// Any confirmed goal is preferred to a draft, then the highest version. The sixth column is the
// confirmation time, or an empty string for a draft.
const QString goalQuery = QStringLiteral("SELECT purpose, targetUsers, successLooksLike, longTermDirection, constraints, "
                                         "COALESCE(confirmedAt, '') FROM productGoal WHERE ")
                          + productPredicate
                          + QStringLiteral(" ORDER BY (confirmedAt IS NOT NULL) DESC, version DESC LIMIT 1");

// An owner-written profile is preferred over any other source, then the highest version.
const QString profileQuery = QStringLiteral("SELECT positioning, features, keyJourneys, source FROM productProfile WHERE ")
                             + productPredicate + QStringLiteral(" ORDER BY (source = 'owner') DESC, version DESC LIMIT 1");

// Lists every column the goal query relies on, including version, which is only used for ordering.
// A table missing any of them is skipped instead of failing the read.
const QStringList goalColumns = {QStringLiteral("purpose"),          QStringLiteral("targetUsers"),
                                 QStringLiteral("successLooksLike"), QStringLiteral("longTermDirection"),
                                 QStringLiteral("constraints"),      QStringLiteral("confirmedAt"),
                                 QStringLiteral("version")};
const QStringList profileColumns = {QStringLiteral("positioning"), QStringLiteral("features"),
                                    QStringLiteral("keyJourneys"), QStringLiteral("source"), QStringLiteral("version")};

// Context headings say whether the goal was confirmed and whether the profile came from the owner,
// so a reader knows how far to trust it.
const QString confirmedGoalHeading = QStringLiteral("Tessaryn goal (confirmed)");
const QString draftGoalHeading = QStringLiteral("Tessaryn goal (unconfirmed draft)");
const QString goalLabels[] = {QStringLiteral("Purpose"), QStringLiteral("Audience"), QStringLiteral("Success criteria"),
                              QStringLiteral("Direction"), QStringLiteral("Constraints")};
const QString ownerProfileHeading = QStringLiteral("Tessaryn profile (owner-written)");
const QString draftProfileHeading = QStringLiteral("Tessaryn profile (AI draft)");
const QString positioningLabel = QStringLiteral("Positioning: ");
const QString featuresLabel = QStringLiteral("Features");
const QString keyJourneysLabel = QStringLiteral("Key journeys");
const QString ownerSource = QStringLiteral("owner");
// The first suggestion is used while no audience is known; the second once one is.
const QString findAudienceGoal = QStringLiteral("Identify the target audience and the channels that bring interested users.");
const QString adoptionGoal =
    QStringLiteral("Increase adoption among the intended audience and identify which channels bring interested users.");

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QSet<QString> columns(const CompanionDatabase& database, const QString& table)
{
    QSet<QString> names;
    auto statement = database.prepare(QStringLiteral("PRAGMA table_info(") + table + u')');
    if (!statement.isValid())
        return names;
    while (statement.step() == CompanionDatabase::Statement::Step::row)
        names.insert(statement.text(1));
    return names;
}

bool hasAll(const QSet<QString>& names, const QStringList& wanted)
{
    for (const QString& name : wanted)
        if (!names.contains(name))
            return false;
    return true;
}

// Every column of the first row the statement gives for the product's id.
QStringList row(const CompanionDatabase& database, const QString& sql, const QString& matchText)
{
    // Binds the predicate's single placeholder and reads only the first row. Any failure yields an
    // empty list, which the callers' size checks turn into skipping that section.
    auto statement = database.prepare(sql);
    if (!statement.isValid() || !statement.bindText(matchText))
        return {};
    if (statement.step() != CompanionDatabase::Statement::Step::row)
        return {};
    QStringList values;
    for (int column = 0; column < statement.columnCount(); ++column)
        values.append(statement.text(column));
    return values;
}

// "Features:\n- Sync\n- Export"; nothing unless the text is a JSON array of
// texts with at least one item.
std::optional<QString> listEntry(const QString& label, const QString& json)
{
    // A single non-string item rejects the whole list instead of being dropped. For
    // ["Sync","Export"] the result is three lines: the label with a colon, then one dashed line
    // per item.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray items = document.array();
    if (items.isEmpty())
        return std::nullopt;
    QStringList lines = {label + u':'};
    for (const QJsonValue& item : items) {
        if (!item.isString())
            return std::nullopt;
        lines.append(QStringLiteral("- ") + item.toString());
    }
    return lines.join(u'\n');
}

void enrich(Product& product, const CompanionDatabase& database)
{
    // Dashes are removed and letters lower-cased to match the predicate, which normalises blob hex
    // and dashed or undashed text ids the same way.
    const QString matchText = QSCore::uuidText(product.id).remove(u'-').toLower();
    QStringList entries;

    // The goal section is read only when its table has every expected column; otherwise it is left
    // out of the context.
    if (hasAll(columns(database, QStringLiteral("productGoal")), goalColumns)) {
        const QStringList goal = row(database, goalQuery, matchText);
        // Six values mean a row was found: version is ordered on but not selected, so the count is
        // six, not seven.
        if (goal.size() == 6) {
            entries.append(goal[5].isEmpty() ? draftGoalHeading : confirmedGoalHeading);
            // The labels line up with the first five columns. goal[1] is the audience, which also
            // fills a blank product audience.
            for (int i = 0; i < 5; ++i)
                if (!isBlank(goal[i]))
                    entries.append(goalLabels[i] + QStringLiteral(": ") + goal[i]);
            if (isBlank(product.audience))
                product.audience = goal[1];
        }
    }

    if (hasAll(columns(database, QStringLiteral("productProfile")), profileColumns)) {
        const QStringList profile = row(database, profileQuery, matchText);
        // Four values: positioning, features as JSON, key journeys as JSON, and source.
        if (profile.size() == 4) {
            entries.append(profile[3] == ownerSource ? ownerProfileHeading : draftProfileHeading);
            if (!profile[0].isEmpty())
                entries.append(positioningLabel + profile[0]);
            if (const auto features = listEntry(featuresLabel, profile[1]))
                entries.append(*features);
            if (const auto journeys = listEntry(keyJourneysLabel, profile[2]))
                entries.append(*journeys);
            // Positioning fills details only when they are absent or blank, and the positioning
            // may itself be empty.
            if (!product.details || isBlank(*product.details))
                product.details = profile[0];
        }
    }

    // Entries are separated by blank lines. With neither goal nor profile the context is cleared,
    // not left as an empty string.
    product.tessarynContext = entries.isEmpty() ? std::nullopt : std::optional(entries.join(QStringLiteral("\n\n")));
    // This reads the audience after enrichment, so a confirmed goal's audience turns the
    // suggestion from finding an audience into growing adoption.
    product.suggestedGoal = isBlank(product.audience) ? findAudienceGoal : adoptionGoal;
}

} // namespace

QString folder()
{
    // An override set to an empty string counts as unset, because hasFolderOverride tests for
    // emptiness.
    if (hasFolderOverride())
        return qEnvironmentVariable(folderOverrideVariable);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Tessaryn"));
}

bool hasFolderOverride()
{
    return !qEnvironmentVariableIsEmpty(folderOverrideVariable);
}

QString databaseFile(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(databaseName));
}

QString inboxFolder(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(inboxName));
}

QString productFolder(const QString& folder, const QUuid& productID)
{
    // The id is always our own upper-case form, never text read from a file.
    return QDir(folder).filePath(QString::fromLatin1(screensName) + u'/' + QSCore::uuidText(productID));
}

std::optional<QByteArray> icon(const QString& folder, const QUuid& productID)
{
    // The read is capped at maxIconBytes and limited to regular files. The PNG conversion's result
    // is passed on as is.
    const auto bytes = CompanionFiles::readRegularFile(
        QDir(productFolder(folder, productID)).filePath(QString::fromLatin1(iconName)), maxIconBytes);
    if (!bytes)
        return std::nullopt;
    return ProductArtwork::png(*bytes);
}

ReadResult read(const QString& databaseFile)
{
    // A missing file is its own error kind, separate from a file that exists but will not open.
    if (!QFileInfo::exists(databaseFile))
        return TessarynImportError::missingDatabase();
    auto opened = CompanionDatabase::open(databaseFile);
    if (!opened.database)
        return TessarynImportError::database(opened.errorMessage.value_or(QString::fromUtf8(TessarynImportError::couldNotOpen)));
    const CompanionDatabase& database = *opened.database;
    auto statement = database.prepare(productQuery);
    if (!statement.isValid())
        return TessarynImportError::database(database.errorMessage());

    // Icons are looked up beside the given database file, not through folder(), so a database read
    // from elsewhere takes the icons from its own folder.
    const QString pictures = QFileInfo(databaseFile).absolutePath();
    QList<Product> products;
    for (;;) {
        // Done returns the products collected so far. A step error, like an invalid id below,
        // discards everything already read.
        switch (statement.step()) {
        case CompanionDatabase::Statement::Step::done: return products;
        case CompanionDatabase::Statement::Step::error: return TessarynImportError::database(database.errorMessage());
        case CompanionDatabase::Statement::Step::row: break;
        }
        const auto id = CompanionIdentifier::fromColumn(statement.text(0));
        if (!id)
            return TessarynImportError::invalidIdentifier();
        Product product;
        product.id = *id;
        product.name = statement.text(1);
        product.website = statement.text(2);
        product.audience = statement.text(3);
        product.details = statement.text(4);
        // Enrichment may replace the blank audience or details just read, and it sets the context
        // and suggested goal.
        enrich(product, database);
        product.iconPNG = icon(pictures, product.id);
        products.append(std::move(product));
    }
}

Product fillingMissing(const Product& existing, const Product& imported)
{
    Product result = existing;
    // Blank or absent fields take the imported value. The companion context is the exception: any
    // imported context replaces the existing one.
    if (isBlank(existing.website))
        result.website = imported.website;
    if (isBlank(existing.audience))
        result.audience = imported.audience;
    if (!existing.details || isBlank(*existing.details))
        result.details = imported.details;
    if (imported.tessarynContext)
        result.tessarynContext = imported.tessarynContext;
    if (!existing.iconPNG)
        result.iconPNG = imported.iconPNG;
    // A suggestion is carried over only while the existing goal is blank; the goal itself is never
    // set here.
    if (isBlank(existing.goal))
        result.suggestedGoal = imported.suggestedGoal;
    return result;
}

std::optional<Product> readProduct(const QUuid& id, const QString& databaseFile)
{
    // All products are read and one is picked, so any read error, even a bad row belonging to
    // another product, gives nothing.
    const ReadResult result = read(databaseFile);
    const auto* products = std::get_if<QList<Product>>(&result);
    if (!products)
        return std::nullopt;
    for (const Product& product : *products)
        if (product.id == id)
            return product;
    return std::nullopt;
}

bool fillIn(Product& edited, const std::optional<Product>& companion)
{
    // A companion product with a different id is ignored, so a stale lookup cannot fill another
    // product's fields.
    if (companion && companion->id == edited.id)
        edited = fillingMissing(edited, *companion);
    // Nothing is written when the goal has text or there is no suggestion. A goal of only spaces
    // with a suggestion present receives the suggestion and returns true.
    if (!isBlank(edited.goal) || !edited.suggestedGoal)
        return false;
    edited.goal = *edited.suggestedGoal;
    return true;
}

void importMissingIcons(ProductStore& store, const QString& folder)
{
    if (!store.canSave())
        return;
    // The loop runs over a copy of the product list, so saving products does not affect what is
    // being iterated.
    const QList<Product> snapshot = store.products();
    for (const Product& product : snapshot) {
        if (product.iconPNG)
            continue;
        auto found = icon(folder, product.id);
        if (!found)
            continue;
        Product withIcon = product;
        withIcon.iconPNG = std::move(found);
        // Products saved before a failed save keep their new icons; the rest are not attempted.
        if (!store.save(withIcon))
            return;
    }
}

} // namespace Quillstar::TessarynImport
