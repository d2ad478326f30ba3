/*
 * Reads the companion's database and inbox folder and never reports an error. products() lists the
 * non-sample products by name, and statuses() maps each handed-over action's UUID to a hand-off
 * status. Both open the database only when its file exists, and any row that cannot be parsed is
 * skipped. statuses() first takes statuses from recommendations whose external id carries the
 * hand-off prefix, then fills the remaining ids from inbox file names, so a database row always
 * wins over a file for the same id.
 */
#include "tessaryn_reader.h"

#include "companion/companion_database.h"
#include "core/uuid.h"

#include <QDir>
#include <QFileInfo>

namespace Quillstar::TessarynReader {

namespace {

// hex(id) turns the stored id into text that CompanionIdentifier::fromColumn can parse. NOCASE
// orders the names without regard to ASCII letter case.
const QString productsQuery =
    QStringLiteral("SELECT hex(id), name FROM product WHERE isSample = 0 ORDER BY name COLLATE NOCASE");

// The prefix is a constant, so the statement never varies.
const QString statusesQuery =
    QStringLiteral("SELECT r.externalID, r.status,\n"
                   "  r.briefLineageID IS NOT NULL,\n"
                   "  (SELECT COUNT(*) FROM briefHandoff h WHERE h.lineageID = r.briefLineageID),\n"
                   "  (SELECT COUNT(*) FROM briefHandoff h WHERE h.lineageID = r.briefLineageID AND (h.startedAt IS NOT "
                   "NULL OR h.isDone = 1)),\n"
                   "  (SELECT COUNT(*) FROM briefHandoff h WHERE h.lineageID = r.briefLineageID AND h.isDone = 1)\n"
                   "FROM recommendation r WHERE r.externalID LIKE '")
    + QString::fromLatin1(externalIDPrefix) + QStringLiteral("%'");

// Checking that the file exists first means a missing file is never passed to open(). An absent
// file gives no database.
std::optional<CompanionDatabase> openExisting(const QString& databaseFile)
{
    if (!QFileInfo::exists(databaseFile))
        return std::nullopt;
    return std::move(CompanionDatabase::open(databaseFile).database);
}

// The numbers after the status text are whether a brief lineage exists, how many hand-offs it has,
// how many of them were started or done, and how many are done. For example, accepted with 3
// hand-offs, 1 started and 0 done gives withAgent. Accepted with no lineage and no hand-offs gives
// accepted. Any unknown text gives awaiting.
TessarynHandoffStatus statusOf(const QString& text, qint64 hasLineage, qint64 total, qint64 started, qint64 done)
{
    if (text == u"parked")
        return TessarynHandoffStatus::parked;
    if (text == u"declined")
        return TessarynHandoffStatus::declined;
    if (text != u"accepted")
        return TessarynHandoffStatus::awaiting;
    // A lineage with zero hand-offs never counts as finished, because the total must be positive.
    if (total > 0 && done == total)
        return TessarynHandoffStatus::finished;
    // With nothing handed off yet, having a lineage is what tells briefWritten apart from plain
    // accepted.
    if (total < 1 && started < 1)
        return hasLineage < 1 ? TessarynHandoffStatus::accepted : TessarynHandoffStatus::briefWritten;
    // briefReady means hand-offs exist but none of them has started or finished.
    return started < 1 ? TessarynHandoffStatus::briefReady : TessarynHandoffStatus::withAgent;
}

} // namespace

QList<TessarynProduct> products(const QString& databaseFile)
{
    QList<TessarynProduct> result;
    const auto database = openExisting(databaseFile);
    if (!database)
        return result;
    auto statement = database->prepare(productsQuery);
    if (!statement.isValid())
        return result;
    while (statement.step() == CompanionDatabase::Statement::Step::row) {
        // hex() of anything but a 16-byte value is never 32 digits long, and
        // no other text reads as a UUID, so such rows are left out here.
        const auto id = CompanionIdentifier::fromColumn(statement.text(0));
        if (id)
            result.append({*id, statement.text(1)});
    }
    return result;
}

QHash<QUuid, TessarynHandoffStatus> statuses(const QString& databaseFile, const QString& inboxFolder)
{
    QHash<QUuid, TessarynHandoffStatus> result;
    if (const auto database = openExisting(databaseFile)) {
        auto statement = database->prepare(statusesQuery);
        const qsizetype prefixLength = qsizetype(std::char_traits<char>::length(externalIDPrefix));
        // isValid is tested on each pass, so a statement that failed to prepare yields no rows,
        // and the inbox scan below still runs.
        while (statement.isValid() && statement.step() == CompanionDatabase::Statement::Step::row) {
            // Cutting the prefix by its length (10 characters for "quillstar:") leaves the UUID
            // text. Ids that do not parse are skipped.
            const auto id = QSCore::parseUuid(QStringView(statement.text(0)).mid(prefixLength));
            if (!id)
                continue;
            result.insert(*id, statusOf(statement.text(1), statement.integer(2), statement.integer(3),
                                        statement.integer(4), statement.integer(5)));
        }
    }

    // Hidden and system entries are included. Order does not matter, because each id is decided
    // only once.
    const QStringList names =
        QDir(inboxFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // A name with no dot, or one that starts with a dot such as ".json", has no id part and is
        // skipped.
        if (dot <= 0)
            continue;
        // lastIndexOf splits off only the final extension, so for "x.y.json" the text "x.y" is
        // tested as the UUID.
        const auto id = QSCore::parseUuid(QStringView(name).left(dot));
        // An id that already has a database status keeps it.
        if (!id || result.contains(*id))
            continue;
        const QStringView extension = QStringView(name).mid(dot + 1);
        // Files with any other extension leave the id unlisted.
        if (extension == u"json")
            result.insert(*id, TessarynHandoffStatus::waiting);
        else if (extension == u"unmatched")
            result.insert(*id, TessarynHandoffStatus::unmatched);
    }
    return result;
}

} // namespace Quillstar::TessarynReader
