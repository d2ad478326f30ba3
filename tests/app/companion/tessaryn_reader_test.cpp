/*
 * Tests where the companion folder is found and the reader's two queries. One lists products; the
 * other gives a handoff status per action, combining recommendation rows, brief handoffs and files
 * in the inbox folder. Unlike the import, the reader answers an unreadable database with empty
 * results instead of an error.
 */
#include "companion/tessaryn_import.h"
#include "companion/tessaryn_reader.h"

#include "companion_fixture.h"
#include "core/uuid.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const QUuid inkID = QSCore::parseUuid(u"5B2D6A1E-0C4F-4E7A-9B1D-2F3C4D5E6F70").value();
const QUuid quillID = QSCore::parseUuid(u"0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9").value();

} // namespace

// QSX_TESSARYN_DIR is used only when set to a non-empty value; otherwise the folder is "Tessaryn"
// under XDG_DATA_HOME. Each ScopedEnvironment applies to its own block, with nullopt standing for
// an unset variable.
TEST(TessarynFolder, OverrideWhenSetAndNotEmptyElseTheUsersDataFolder)
{
    QTemporaryDir data;
    ScopedEnvironment home("XDG_DATA_HOME", data.path());
    const QString standard = QDir(data.path()).filePath("Tessaryn");
    {
        ScopedEnvironment unset("QSX_TESSARYN_DIR", std::nullopt);
        EXPECT_EQ(TessarynImport::folder(), standard);
        EXPECT_FALSE(TessarynImport::hasFolderOverride());
    }
    {
        ScopedEnvironment empty("QSX_TESSARYN_DIR", QString());
        EXPECT_EQ(TessarynImport::folder(), standard);
        EXPECT_FALSE(TessarynImport::hasFolderOverride());
    }
    {
        ScopedEnvironment set("QSX_TESSARYN_DIR", QString("/srv/companion"));
        EXPECT_EQ(TessarynImport::folder(), QString("/srv/companion"));
        EXPECT_EQ(TessarynImport::databaseFile(), QString("/srv/companion/tessaryn.sqlite"));
        EXPECT_EQ(TessarynImport::inboxFolder(), QString("/srv/companion/Inbox"));
        // The product folder is the id's uppercase dashed form under Screens.
        EXPECT_EQ(TessarynImport::productFolder("/srv/companion", inkID),
                  QString("/srv/companion/Screens/5B2D6A1E-0C4F-4E7A-9B1D-2F3C4D5E6F70"));
    }
    // Asking for the default folder path does not create the folder.
    EXPECT_FALSE(QFileInfo::exists(standard)); // never created
}

TEST(TessarynReader, ListsRealProductsWithBlobIdsByNameRegardlessOfCase)
{
    CompanionFolder companion;
    companion.addProduct(inkID, "ink");
    companion.addProduct(quillID, "Quill");
    companion.addProduct(QSCore::newUuid(), "Apple sample", 1);
    companion.exec("INSERT INTO product VALUES ('" + QSCore::uuidText(QSCore::newUuid()) + "', 'Text id', 0, NULL)");
    companion.exec("INSERT INTO product VALUES (X'00112233', 'Short blob', 0, NULL)");
    const QUuid nameless = QSCore::newUuid();
    companion.exec("INSERT INTO product VALUES (" + blobLiteral(nameless) + ", NULL, 0, NULL)");

    // Only 16-byte blob ids are listed: the text id and the 4-byte blob are dropped, and the
    // sample is left out. A NULL name becomes an empty string. Ordering ignores case, so the empty
    // name comes first and "ink" precedes "Quill".
    const QList<TessarynProduct> expected = {{nameless, ""}, {inkID, "ink"}, {quillID, "Quill"}};
    EXPECT_EQ(TessarynReader::products(companion.database()), expected);
}

// A missing file, a database without a product table and a file that is not a database each give
// an empty list.
TEST(TessarynReader, AnythingUnreadableGivesNoProducts)
{
    CompanionFolder noDatabase(false);
    EXPECT_TRUE(TessarynReader::products(noDatabase.database()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(noDatabase.database())); // the read-only open never creates it

    CompanionFolder noTable(false);
    noTable.exec("CREATE TABLE other (x)");
    EXPECT_TRUE(TessarynReader::products(noTable.database()).isEmpty());

    CompanionFolder notADatabase(false);
    notADatabase.write("tessaryn.sqlite", "This is not a database file at all, only text.");
    EXPECT_TRUE(TessarynReader::products(notADatabase.database()).isEmpty());
}

TEST(TessarynReader, StatusesFollowTheRecommendationAndItsBriefHandoffs)
{
    struct Case {
        const char* status;
        bool lineage;
        QList<std::pair<bool, bool>> handoffs; // started, done
        TessarynHandoffStatus expected;
    };
    // The recommendation status decides first. "parked" and "declined" win even over finished
    // handoffs, and matching is case-sensitive, so "Parked" is awaiting like "" and "proposed".
    // For "accepted": no lineage gives accepted, and a lineage with no handoffs gives
    // briefWritten. Handoffs none started or done give briefReady, any started or done gives
    // withAgent, and every one done gives finished.
    const Case cases[] = {
        {"parked", true, {{true, true}}, TessarynHandoffStatus::parked},
        {"declined", false, {}, TessarynHandoffStatus::declined},
        {"Parked", false, {}, TessarynHandoffStatus::awaiting},
        {"", false, {}, TessarynHandoffStatus::awaiting},
        {"proposed", false, {}, TessarynHandoffStatus::awaiting},
        {"accepted", false, {}, TessarynHandoffStatus::accepted},
        {"accepted", true, {}, TessarynHandoffStatus::briefWritten},
        {"accepted", true, {{false, false}, {false, false}}, TessarynHandoffStatus::briefReady},
        {"accepted", true, {{true, false}, {false, false}}, TessarynHandoffStatus::withAgent},
        {"accepted", true, {{false, true}, {false, false}}, TessarynHandoffStatus::withAgent},
        {"accepted", true, {{true, true}, {false, true}}, TessarynHandoffStatus::finished},
    };
    CompanionFolder companion;
    QHash<QUuid, TessarynHandoffStatus> expected;
    int lineageNumber = 0;
    for (const Case& c : cases) {
        const QUuid action = QSCore::newUuid();
        // Each case gets its own lineage blob literal of 32 hex digits. Number 1, for example,
        // gives X' with 31 zeros and a 1, so handoffs attach to one recommendation only.
        const QString lineage = QStringLiteral("X'%1'").arg(++lineageNumber, 32, 16, QChar('0'));
        companion.addRecommendation("quillstar:" + QSCore::uuidText(action), c.status, c.lineage ? lineage : "NULL");
        for (const auto& [started, done] : c.handoffs)
            companion.addBriefHandoff(lineage, started, done);
        expected.insert(action, c.expected);
    }
    // Not ours, or not an action id after the prefix: ignored.
    companion.addRecommendation("other:" + QSCore::uuidText(QSCore::newUuid()), "parked");
    companion.addRecommendation("quillstar:../../Screens/x", "parked");
    companion.addRecommendation("quillstar:{" + QSCore::uuidText(QSCore::newUuid()) + "}", "parked");

    // Only rows whose external id is "quillstar:" followed by a plain UUID text appear, keyed by
    // that action id.
    EXPECT_EQ(TessarynReader::statuses(companion.database(), companion.inbox()), expected);
}

TEST(TessarynReader, InboxFilesCountOnlyForActionsTheDatabaseDoesNotKnow)
{
    CompanionFolder companion;
    const QUuid filed = QSCore::newUuid();
    const QUuid waiting = QSCore::newUuid();
    const QUuid unmatched = QSCore::newUuid();
    const QUuid temporary = QSCore::newUuid();
    companion.addRecommendation("quillstar:" + QSCore::uuidText(filed), "declined");
    companion.write("Inbox/" + QSCore::uuidText(filed) + ".json", "{}");
    companion.write("Inbox/" + QSCore::uuidText(waiting).toLower() + ".json", "{}");
    companion.write("Inbox/" + QSCore::uuidText(unmatched) + ".unmatched", "");
    companion.write("Inbox/" + QSCore::uuidText(temporary) + ".json.1f2e.tmp", "{}");
    companion.write("Inbox/" + QSCore::uuidText(temporary) + ".JSON", "{}");
    companion.write("Inbox/notes.json", "{}");

    // filed has both a declined row and an inbox file, and the row wins. A .json file named in
    // lowercase still parses to waiting, and .unmatched means unmatched. Temporary names, an
    // uppercase .JSON extension and a name that is not a UUID are ignored.
    const QHash<QUuid, TessarynHandoffStatus> expected = {
        {filed, TessarynHandoffStatus::declined},
        {waiting, TessarynHandoffStatus::waiting},
        {unmatched, TessarynHandoffStatus::unmatched},
    };
    EXPECT_EQ(TessarynReader::statuses(companion.database(), companion.inbox()), expected);

    // Without a database the inbox still speaks; without an inbox nothing does.
    QFile::remove(companion.database());
    EXPECT_EQ(TessarynReader::statuses(companion.database(), companion.inbox()).value(filed),
              TessarynHandoffStatus::waiting);
    // Here both the database and the inbox folder are absent.
    EXPECT_TRUE(TessarynReader::statuses(companion.database(), companion.path("missing")).isEmpty());
}

TEST(TessarynReader, AFolderNamedLikeAUriIsStillAPlainPath)
{
    // SQLite here reads names that start with "file:" as URIs; ours never are.
    CompanionFolder companion(false);
    QDir(companion.path()).mkpath("file:a%20b");
    const QString saved = QDir::currentPath();
    // The working folder is changed so the relative "file:a%20b/..." path resolves inside the
    // companion folder; it is restored after the check.
    ASSERT_TRUE(QDir::setCurrent(companion.path()));
    {
        CompanionFolder source;
        source.addProduct(inkID, "Ink");
        ASSERT_TRUE(QFile::copy(source.database(), companion.path("file:a%20b/tessaryn.sqlite")));
    }
    EXPECT_EQ(TessarynReader::products("file:a%20b/tessaryn.sqlite"), (QList<TessarynProduct>{{inkID, "Ink"}}));
    QDir::setCurrent(saved);
}
