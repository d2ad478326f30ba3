/*
 * Tests importing AI connection settings from the companion database. Preview reads every
 * aiConnection row, sorted by id, or fails as a whole with a single error text. Apply writes the
 * previewed values into UserDefaults and, when asked, copies API keys from one secret-store
 * service to another, returning one message per problem. ImportFixture seeds four rows with a mix
 * of values and NULLs and chains preview into apply. The tests also check that a repeated apply
 * changes nothing that already exists.
 */
#include "companion/tessaryn_ai_import.h"

#include "agents/memory_secret_store.h"
#include "companion_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Keys are planted under these two service names: apply reads from theirs and writes to ours.
const QString ours = "com.quillstar.api-key";
const QString theirs = "com.tessaryn.api-key";

// The error is reported as a gtest failure and an empty list is returned, so the calling test
// continues with no rows.
QList<ImportedAIConnection> previewed(const CompanionFolder& companion)
{
    const auto result = TessarynAIImport::preview(companion.database());
    if (const auto* error = std::get_if<TessarynAIImportError>(&result)) {
        ADD_FAILURE() << error->description().toStdString();
        return {};
    }
    return std::get<QList<ImportedAIConnection>>(result);
}

// Yields an empty string when preview succeeds, so tests can compare messages directly.
QString previewError(const QString& database)
{
    const auto result = TessarynAIImport::preview(database);
    const auto* error = std::get_if<TessarynAIImportError>(&result);
    return error ? error->description() : QString();
}

struct ImportFixture {
    CompanionFolder companion;
    QTemporaryDir folder;
    // Depends on folder, which is declared first so the temporary folder exists before the
    // defaults file is placed in it.
    UserDefaults defaults{folder.filePath("defaults.json")};
    std::shared_ptr<QSAgents::MemorySecretStore> secrets = std::make_shared<QSAgents::MemorySecretStore>();

    ImportFixture()
    {
        // Rows are inserted out of id order so the preview's sorting is visible. The last three
        // columns are read as monthly budget, input price and output price, and several rows leave
        // them NULL.
        companion.exec(
            "INSERT INTO aiConnection VALUES ('openAI.apiKey', 'openAI', 'apiKey', 1, 'gpt-5', '', 40, 1.25, 10);"
            "INSERT INTO aiConnection VALUES ('anthropic.plan', 'anthropic', 'plan', 0, '', '/opt/claude', NULL, NULL, NULL);"
            "INSERT INTO aiConnection VALUES ('anthropic.apiKey', 'anthropic', 'apiKey', 0, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO aiConnection VALUES ('gemini.apiKey', 'gemini', 'apiKey', 1, 'gemini-pro', '', NULL, 2, NULL);");
    }

    QStringList apply(bool copyKeys)
    {
        return TessarynAIImport::apply(previewed(companion), copyKeys, defaults, secrets);
    }
};

} // namespace

TEST(TessarynAIImport, PreviewListsTheConnectionsInIdOrder)
{
    ImportFixture f;
    // After sorting by id, the first inserted row lands at index 3.
    const QList<ImportedAIConnection> connections = previewed(f.companion);
    QStringList ids;
    for (const auto& c : connections)
        ids.append(c.id());
    EXPECT_EQ(ids, (QStringList{"anthropic.apiKey", "anthropic.plan", "gemini.apiKey", "openAI.apiKey"}));
    const QSCore::AIConnection& openAI = connections[3].connection;
    EXPECT_TRUE(openAI.isEnabled);
    EXPECT_EQ(openAI.model, QString("gpt-5"));
    EXPECT_EQ(openAI.monthlyBudgetUSD, 40.0);
    EXPECT_EQ(openAI.inputPricePerMTok, 1.25);
    EXPECT_EQ(connections[0].connection.model, QString()); // NULL reads as empty
    EXPECT_EQ(connections[0].connection.monthlyBudgetUSD, std::nullopt);
    EXPECT_EQ(connections[1].connection.executablePath, QString("/opt/claude"));
}

TEST(TessarynAIImport, PreviewFailsAsAWhole)
{
    struct Case {
        const char* row;
    };
    // Each row breaks a different rule: a mode unknown for its provider, an id not formed as
    // provider.mode, a case difference in the id, an unknown provider, and a NULL id. A valid row
    // is inserted first, so one bad row is shown to fail the whole preview.
    const Case unrecognised[] = {
        {"'gemini.plan', 'gemini', 'plan'"},
        {"'anthropic.api', 'anthropic', 'apiKey'"},
        {"'Anthropic.apiKey', 'anthropic', 'apiKey'"},
        {"'mistral.apiKey', 'mistral', 'apiKey'"},
        {"NULL, 'anthropic', 'plan'"},
    };
    for (const Case& c : unrecognised) {
        CompanionFolder companion;
        companion.exec(QString("INSERT INTO aiConnection VALUES ('anthropic.plan', 'anthropic', 'plan', 1, '', '', NULL, NULL, NULL);"
                               "INSERT INTO aiConnection (id, provider, mode) VALUES (%1)").arg(c.row));
        EXPECT_EQ(previewError(companion.database()), QString("A Tessaryn AI connection is not recognized.")) << c.row;
    }

    // A missing database file and a database without the table each produce the fixed prefix
    // followed by the reader's own error text.
    CompanionFolder missing(false);
    EXPECT_EQ(previewError(missing.database()),
              QString("Tessaryn AI settings could not be read: Database not found on this computer."));
    CompanionFolder noTable(false);
    noTable.exec("CREATE TABLE product (id)");
    EXPECT_EQ(previewError(noTable.database()), QString("Tessaryn AI settings could not be read: no such table: aiConnection"));

    // An empty table previews as an empty list, not as an error.
    CompanionFolder empty;
    EXPECT_TRUE(previewed(empty).isEmpty());
}

TEST(TessarynAIImport, ApplyFillsOnlyMissingSettings)
{
    ImportFixture f;
    // Two values are set in advance so the test can show that apply keeps existing keys and fills
    // only absent ones. An empty returned list means no problems.
    f.defaults.set("research.model.openAI.apiKey", QString("gpt-mine"));
    f.defaults.set("research.budget.openAI.apiKey", 5.0);
    EXPECT_EQ(f.apply(false), QStringList());

    EXPECT_EQ(f.defaults.string("research.model.openAI.apiKey"), QString("gpt-mine"));
    EXPECT_EQ(f.defaults.real("research.budget.openAI.apiKey"), 5.0);
    EXPECT_EQ(f.defaults.real("research.inputPrice.openAI.apiKey"), 1.25);
    EXPECT_EQ(f.defaults.real("research.outputPrice.openAI.apiKey"), 10.0);
    EXPECT_EQ(f.defaults.string("research.executablePath.openAI.apiKey"), QString());
    EXPECT_EQ(f.defaults.string("research.model.anthropic.plan"), QString()); // empty text written
    EXPECT_EQ(f.defaults.string("research.executablePath.anthropic.plan"), QString("/opt/claude"));
    // A NULL number leaves its key absent, while empty text is still written as a value.
    EXPECT_FALSE(f.defaults.contains("research.budget.anthropic.plan"));
    EXPECT_FALSE(f.defaults.contains("research.outputPrice.gemini.apiKey"));
    EXPECT_EQ(f.defaults.real("research.inputPrice.gemini.apiKey"), 2.0);
    EXPECT_EQ(f.secrets->count(), 0); // keys untouched without copyKeys

    // A second import writes nothing again.
    const QStringList keys = f.defaults.keys();
    int writes = 0;
    QObject::connect(&f.defaults, &UserDefaults::changed, [&] { ++writes; });
    EXPECT_EQ(f.apply(false), QStringList());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(f.defaults.keys(), keys);
}

TEST(TessarynAIImport, KeysAreCopiedOnlyWhereMissingAndEachFailureIsOneMessage)
{
    ImportFixture f;
    // Our service already holds a key for one provider, another key is valid to copy, and a third
    // is bytes that are not UTF-8 text. Only the third produces a message.
    f.secrets->plant(ours, "openAI", "sk-mine");
    f.secrets->plant(theirs, "openAI", "sk-theirs");
    f.secrets->plant(theirs, "anthropic", "sk-ant");
    f.secrets->plant(theirs, "gemini", "\xff\xfe not text");

    EXPECT_EQ(f.apply(true), (QStringList{"Gemini API: Keyring could not import an API key: The saved key is not UTF-8 text."}));
    EXPECT_EQ(f.secrets->read(ours, "anthropic"), QByteArray("sk-ant"));
    EXPECT_EQ(f.secrets->read(ours, "openAI"), QByteArray("sk-mine"));
    EXPECT_EQ(f.secrets->read(ours, "gemini"), std::nullopt);

    // Again: what was copied is not copied twice; a missing or empty key is said once.
    f.secrets->plant(theirs, "gemini", "");
    f.secrets->plant(ours, "anthropic", "sk-changed-here");
    EXPECT_EQ(f.apply(true), (QStringList{"Gemini API: no saved key found."}));
    EXPECT_EQ(f.secrets->read(ours, "anthropic"), QByteArray("sk-changed-here"));

    // Our own unreadable item is never overwritten, and the next connection still gets its key.
    ImportFixture g;
    // Our entry for the first connection cannot be read as text. Apply reports it, keeps those
    // bytes untouched, and still copies the keys for the later connections.
    g.secrets->plant(ours, "anthropic", "\xc3\x28");
    g.secrets->plant(theirs, "anthropic", "sk-ant");
    g.secrets->plant(theirs, "gemini", "sk-gem");
    g.secrets->plant(theirs, "openAI", "sk-oai");
    EXPECT_EQ(g.apply(true),
              (QStringList{"Claude API: Keyring could not import an API key: The saved key is not UTF-8 text."}));
    EXPECT_EQ(g.secrets->read(ours, "anthropic"), QByteArray("\xc3\x28"));
    EXPECT_EQ(g.secrets->read(ours, "gemini"), QByteArray("sk-gem"));
    EXPECT_EQ(g.secrets->read(ours, "openAI"), QByteArray("sk-oai"));

    // A failed save names the connection.
    ImportFixture h;
    h.secrets->plant(theirs, "openAI", "sk-oai");
    // With saves failing, connections that have no source key report "not found" without reaching
    // a save. Only the connection with a key hits the failure, and the messages keep preview
    // order.
    h.secrets->failWith(QSAgents::APIKeyStoreError{3, "The collection is locked."});
    EXPECT_EQ(h.apply(true), (QStringList{"Claude API: no saved key found.", "Gemini API: no saved key found.",
                                          "OpenAI API: Keyring couldn't save the key: The collection is locked."}));
}
