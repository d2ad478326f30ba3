/*
 * Tests AIModelPickerModel, which fetches the models a connection offers and keeps a model text,
 * owned by the test, in step with the chosen list entry. Each test builds a Bench with a fake
 * vendor and fake agent tools, wraps the model in a Picker, and calls load, which fetches
 * asynchronously and is waited on by pumping events. API connections ask the vendor's /v1/models
 * with the typed or saved key, while plan connections ask the command-line tool. The checks cover
 * the notes shown when there is no list, how a model text maps to a list entry or the other entry,
 * and how an edited key makes a list stale.
 */
#include "ai_settings/ai_model_picker_model.h"
#include "tests/support/text.h"
#include "tests/support/event_wait.h"
#include "tests/app/ai_settings/ai_settings_view_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using TestSupport::text;
using AISettingsViewTest::Bench;
using QSAgents::ModelOption;
using QSCore::AIProvider;
using QSCore::ConnectionKey;
using QSCore::ConnectionMode;

namespace {

const ConnectionKey claudeAPI{AIProvider::anthropic, ConnectionMode::apiKey};
const ConnectionKey claudePlan{AIProvider::anthropic, ConnectionMode::plan};
const ConnectionKey codexPlan{AIProvider::openAI, ConnectionMode::plan};

// A picker over a model text and a key field of the test's own.
struct Picker {
    // The getter and setter lambdas capture this, so the model reads and writes this Picker's
    // modelText and reads its apiKey; the Picker must stay where it was built.
    Picker(Bench& bench, ConnectionKey key, QString executablePath = {})
        : model(std::make_unique<AIModelPickerModel>(
              bench.settings, key,
              AIModelPickerModel::ModelBinding{[this] { return modelText; }, [this](const QString& m) { modelText = m; }},
              [this] { return apiKey; }, std::move(executablePath)))
    {
    }

    // Fetches the list and waits for the answer.
    void load()
    {
        model->load();
        // load only starts the fetch and the answer comes through the event loop, so events are
        // pumped until loading turns false.
        EXPECT_TRUE(TestSupport::processEventsUntil([this] { return !model->loading(); }));
    }

    QStringList ids() const
    {
        QStringList result;
        for (const ModelOption& option : model->models())
            result.append(option.id);
        return result;
    }

    QString modelText;
    QString apiKey;
    std::unique_ptr<AIModelPickerModel> model;
};

TEST(AIModelPicker, AnAPIConnectionWithoutAnyKeyAsksForOne)
{
    Bench bench;
    Picker picker(bench, claudeAPI);
    picker.load();

    EXPECT_TRUE(picker.model->models().isEmpty());
    EXPECT_EQ(picker.model->note(), text(AIModelPickerModel::enterKeyNote));
    EXPECT_EQ(picker.model->fieldPrompt(), text(AIModelPickerModel::exactModelPrompt));
    EXPECT_EQ(picker.model->emptyEntryTitle(), text(AIModelPickerModel::chooseModelTitle));
    // With neither a typed nor a saved key, no request reaches the vendor at all.
    EXPECT_EQ(bench.vendor.requests().size(), 0);
}

TEST(AIModelPicker, ListsTheModelsOfTheSavedOrTypedKeyUnmetered)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    Picker picker(bench, claudeAPI);
    picker.load();
    EXPECT_EQ(picker.ids(), (QStringList{"claude-test-model", "claude-other-model"}));
    EXPECT_EQ(picker.model->models().first().name, QStringLiteral("Claude Test"));
    EXPECT_FALSE(picker.model->note());

    // A typed key wins over the saved one, trimmed as it will be saved.
    picker.apiKey = QStringLiteral("  sk-typed \n");
    picker.load();
    const auto requests = bench.vendor.requests();
    // One request per load: the first uses the saved key, the second the typed one.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path(), QByteArray("/v1/models"));
    EXPECT_EQ(requests[0].header("x-api-key"), QByteArray("sk-saved"));
    EXPECT_EQ(requests[1].header("x-api-key"), QByteArray("sk-typed"));
    // Listing models is not an AI job.
    EXPECT_TRUE(bench.usage.records().isEmpty());
}

TEST(AIModelPicker, KeepsTheProvidersOrderWithoutRepeatsOrNamelessEntries)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    // The list holds "b" twice and an entry with an empty id; the expected result keeps the first
    // "b" with its first name, drops the nameless entry and keeps the provider's order rather than
    // sorting.
    bench.vendor.setModels(R"({"data":[{"id":"b","display_name":"B first"},{"id":"","display_name":"No id"},)"
                           R"({"id":"a","display_name":"A"},{"id":"b","display_name":"B again"}]})");
    Picker picker(bench, claudeAPI);
    picker.load();
    EXPECT_EQ(picker.model->models(), (QList<ModelOption>{{"b", "B first"}, {"a", "A"}}));
}

TEST(AIModelPicker, APlanConnectionListsTheToolsModels)
{
    Bench bench;
    Picker codex(bench, codexPlan);
    codex.load();
    EXPECT_EQ(codex.model->models(), (QList<ModelOption>{{"gpt-test", "GPT Test"}}));
    EXPECT_EQ(codex.model->emptyEntryTitle(), text(AIModelPickerModel::toolDefaultTitle));
    // The Codex plan's list comes from running the codex tool with "debug", as logged by the fake
    // agents.
    EXPECT_EQ(bench.agents.runs(QStringLiteral("codex")), QStringList{"debug"});

    // An empty models array from the tool gives no entries, a no-models note and the tool-default
    // prompt instead of the exact-model one.
    bench.agents.setCodexModels(R"({"models":[]})");
    Picker empty(bench, codexPlan);
    empty.load();
    EXPECT_TRUE(empty.model->models().isEmpty());
    EXPECT_EQ(empty.model->note(), text(AIModelPickerModel::noModelsNote));
    EXPECT_EQ(empty.model->fieldPrompt(), text(AIModelPickerModel::toolDefaultPrompt));
}

TEST(AIModelPicker, APlanConnectionThatCannotBeBuiltSaysWhy)
{
    Bench bench;
    // With "claude" as the executable path the plan connection can't be built, and the note starts
    // with the reason.
    Picker picker(bench, claudePlan, QStringLiteral("claude"));
    picker.load();
    EXPECT_TRUE(picker.model->models().isEmpty());
    ASSERT_TRUE(picker.model->note());
    EXPECT_TRUE(picker.model->note()->startsWith(QStringLiteral("The command-line tool set for Claude plan")));
}

TEST(AIModelPicker, OnlyTheClaudePlanHasTheCaption)
{
    Bench bench;
    for (const ConnectionKey& key : ConnectionKey::all())
        EXPECT_EQ(Picker(bench, key).model->showsPlanCaption(), key == claudePlan) << key.id().toStdString();
}

// model is the text in the field, custom says whether the other entry is chosen, and selection is
// the entry the list is expected to show.
struct SelectionCase {
    const char* name;
    const char* model;
    bool custom;
    const char* selection;
};

TEST(AIModelPicker, TheListShowsTheModelTheOtherEntryOrTheFirstEntry)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    Picker picker(bench, claudeAPI);
    picker.load();
    const SelectionCase cases[] = {
        {"empty text: the first entry", "", false, ""},
        {"a listed model", "claude-other-model", false, "claude-other-model"},
        {"an unlisted model", "claude-private", false, AIModelPickerModel::otherTag},
        {"case matters", "Claude-Test-Model", false, AIModelPickerModel::otherTag},
        {"the name field is open", "claude-test-model", true, AIModelPickerModel::otherTag},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        picker.modelText = QString::fromUtf8(c.model);
        // An open name field is set by choosing the other tag; otherwise the model text itself is
        // chosen.
        picker.model->setSelection(c.custom ? text(AIModelPickerModel::otherTag) : picker.modelText);
        EXPECT_EQ(picker.model->selection(), QString::fromUtf8(c.selection));
    }
}

TEST(AIModelPicker, ChoosingOtherOpensTheNameFieldAndKeepsTheModel)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    Picker picker(bench, claudeAPI);
    picker.load();
    picker.modelText = QStringLiteral("claude-test-model");

    // Choosing the other entry opens the name field and leaves the model text as it was.
    picker.model->setSelection(text(AIModelPickerModel::otherTag));
    EXPECT_TRUE(picker.model->custom());
    EXPECT_EQ(picker.modelText, QStringLiteral("claude-test-model"));
    // A new list leaves the field open.
    picker.load();
    EXPECT_TRUE(picker.model->custom());

    // Choosing a listed model closes the field and writes its id into the model text; an empty
    // selection clears the text.
    picker.model->setSelection(QStringLiteral("claude-other-model"));
    EXPECT_FALSE(picker.model->custom());
    EXPECT_EQ(picker.modelText, QStringLiteral("claude-other-model"));
    picker.model->setSelection(QString());
    EXPECT_EQ(picker.modelText, QString());
}

TEST(AIModelPicker, AnEditedKeyDropsTheListUntilRefreshed)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    Picker picker(bench, claudeAPI);
    picker.load();
    ASSERT_FALSE(picker.model->models().isEmpty());

    picker.apiKey = QStringLiteral("sk-n");
    // apiKeyChanged drops the list and shows the stale-key note without fetching again, so the
    // vendor still saw only one request.
    picker.model->apiKeyChanged();
    EXPECT_TRUE(picker.model->models().isEmpty());
    EXPECT_EQ(picker.model->note(), text(AIModelPickerModel::staleKeyNote));
    EXPECT_EQ(bench.vendor.count("/v1/models"), 1);
}

TEST(AIModelPicker, AKeyEditedDuringTheFetchMakesItsAnswerStale)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    // The vendor holds its answer until release, so the key can change while the fetch is still on
    // its way.
    bench.vendor.holdModelLists();
    Picker picker(bench, claudeAPI);
    picker.model->load();
    ASSERT_TRUE(picker.model->loading());
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return bench.vendor.count("/v1/models") == 1; }));

    // Pressing refresh again while the list is on its way does nothing.
    picker.model->load();
    // The key changes before the held answer arrives, so that answer belongs to the old key and is
    // discarded with the stale-key note.
    picker.apiKey = QStringLiteral("sk-new");
    bench.vendor.release();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !picker.model->loading(); }));

    EXPECT_TRUE(picker.model->models().isEmpty());
    EXPECT_EQ(picker.model->note(), text(AIModelPickerModel::staleKeyNote));
    // One request in all shows the second load sent nothing.
    EXPECT_EQ(bench.vendor.count("/v1/models"), 1);
}

} // namespace
