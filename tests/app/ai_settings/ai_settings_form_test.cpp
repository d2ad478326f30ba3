#include "ai_settings/ai_settings_form.h"
#include "tests/support/text.h"
#include "tests/support/event_wait.h"
#include "tests/app/ai_settings/ai_settings_view_fixture.h"

#include <QLocale>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Quillstar;
using TestSupport::text;
using AISettingsTest::at;
using AISettingsViewTest::Bench;
using QSAgents::ConnectionCheck;
using Choice = AISettingsForm::Choice;

namespace {

const QString claudeAPI = QStringLiteral("anthropic.apiKey");
const QString claudePlan = QStringLiteral("anthropic.plan");
const QString codexPlan = QStringLiteral("openAI.plan");
const QString openAIAPI = QStringLiteral("openAI.apiKey");
const QString deepSeekAPI = QStringLiteral("deepSeek.apiKey");
const QString kimiAPI = QStringLiteral("kimi.apiKey");

// Runs a connection test of the form and waits until it has ended; gives
// what the form showed on the way: the running check's name at each change,
// and how many rows there were.
struct Progress {
    QStringList currentChecks;
    QList<qsizetype> rowCounts;
};

Progress runTest(AISettingsForm& form, bool planning)
{
    Progress progress;
    QObject::connect(&form, &AISettingsForm::changed, &form, [&] {
        if (!form.currentCheck().isEmpty()
            && (progress.currentChecks.isEmpty() || progress.currentChecks.last() != form.currentCheck()))
            progress.currentChecks.append(form.currentCheck());
        if (progress.rowCounts.isEmpty() || progress.rowCounts.last() != form.checks().size())
            progress.rowCounts.append(form.checks().size());
    });
    form.testConnection(planning);
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return !form.testing(); }));
    QObject::disconnect(&form, &AISettingsForm::changed, &form, nullptr);
    return progress;
}

QStringList rows(const AISettingsForm& form)
{
    QStringList result;
    for (const ConnectionCheck& check : form.checks())
        result.append((check.passed ? QStringLiteral("passed ") : QStringLiteral("failed ")) + check.name);
    return result;
}

// Saves settings through the store, as the form did when it was last open.
void store(Bench& bench, const AISettings::Entry& research, const QString& fallback = {},
           const AISettings::Entry& planning = {})
{
    ASSERT_FALSE(bench.settings.save(research, fallback));
    ASSERT_FALSE(bench.settings.savePlanning(planning));
}

// --- Filling and reactions ----------------------------------------------------

TEST(AISettingsForm, StartsWithTheStoredValuesAsText)
{
    Bench bench;
    store(bench, {claudeAPI, QStringLiteral("claude-test-model"), {}, 20.0, 1e-5, 3.25}, codexPlan,
          {deepSeekAPI, QStringLiteral("deepseek-chat"), {}, std::nullopt, 0.5, std::nullopt});
    AISettingsForm form(bench.settings, bench.usage);

    EXPECT_EQ(form.selectedID(), claudeAPI);
    EXPECT_EQ(form.model(), QStringLiteral("claude-test-model"));
    EXPECT_EQ(form.apiKey(), QString());
    EXPECT_EQ(form.budget(), QStringLiteral("20.0"));
    EXPECT_EQ(form.inputPrice(), QStringLiteral("1e-05"));
    EXPECT_EQ(form.outputPrice(), QStringLiteral("3.25"));
    EXPECT_EQ(form.fallbackID(), codexPlan);
    EXPECT_TRUE(form.separatePlanning());
    EXPECT_EQ(form.planningID(), deepSeekAPI);
    EXPECT_EQ(form.planningModel(), QStringLiteral("deepseek-chat"));
    EXPECT_EQ(form.planningBudget(), QString());
    EXPECT_EQ(form.planningInput(), QStringLiteral("0.5"));
    EXPECT_TRUE(form.planningUsesKey());
    EXPECT_FALSE(form.saved());
    EXPECT_FALSE(form.error());
    ASSERT_TRUE(form.researchPicker());
    EXPECT_EQ(form.researchPicker()->connection().id(), claudeAPI);
    ASSERT_TRUE(form.planningPicker());
    EXPECT_EQ(form.planningPicker()->connection().id(), deepSeekAPI);
}

TEST(AISettingsForm, TheChoosersOfferTheirConnectionsInGroups)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    const Choice claudePlanChoice{QStringLiteral("Claude plan"), claudePlan};
    const Choice codexChoice{QStringLiteral("OpenAI plan"), codexPlan};
    const Choice claudeAPIChoice{QStringLiteral("Claude API"), claudeAPI};
    const Choice openAIChoice{QStringLiteral("OpenAI API"), openAIAPI};
    const Choice geminiChoice{QStringLiteral("Gemini API"), QStringLiteral("gemini.apiKey")};
    const Choice deepSeekChoice{QStringLiteral("DeepSeek API"), deepSeekAPI};
    const Choice kimiChoice{QStringLiteral("Kimi API"), kimiAPI};

    EXPECT_EQ(form.connectionChoices(),
              (AISettingsForm::Choices{std::nullopt, {claudePlanChoice, codexChoice}, {claudeAPIChoice, openAIChoice, geminiChoice}}));
    EXPECT_EQ(form.fallbackChoices(), (AISettingsForm::Choices{Choice{QStringLiteral("None"), {}},
                                                                {codexChoice},
                                                                {claudeAPIChoice, openAIChoice, geminiChoice}}));
    EXPECT_EQ(form.planningChoices(),
              (AISettingsForm::Choices{Choice{QStringLiteral("Choose an AI"), {}},
                                       {codexChoice},
                                       {claudeAPIChoice, openAIChoice, geminiChoice, deepSeekChoice, kimiChoice}}));

    form.setSelectedID(claudeAPI);
    EXPECT_EQ(form.fallbackChoices().plans, (QList<Choice>{claudePlanChoice, codexChoice}));
    EXPECT_EQ(form.fallbackChoices().apiAccounts, (QList<Choice>{openAIChoice, geminiChoice}));
}

TEST(AISettingsForm, ChoosingTheFallbackOrPlanningConnectionForResearchClearsThatRole)
{
    Bench bench;
    store(bench, {claudePlan, {}, {}, {}, {}, {}}, claudeAPI, {codexPlan, QStringLiteral("gpt-test"), {}, {}, {}, {}});
    AISettingsForm form(bench.settings, bench.usage);

    form.setSelectedID(claudeAPI);
    EXPECT_EQ(form.fallbackID(), QString());
    EXPECT_TRUE(form.separatePlanning());

    form.setSelectedID(codexPlan);
    EXPECT_EQ(form.planningID(), QString());
    EXPECT_FALSE(form.separatePlanning());
    EXPECT_EQ(form.planningModel(), QString());
    EXPECT_FALSE(form.planningPicker());
    EXPECT_EQ(form.roleFooter(), text(AISettingsForm::everythingFooter));
}

TEST(AISettingsForm, SwitchingConnectionsDropsATypedKeyAndReloadsTheStoredValues)
{
    Bench bench;
    store(bench, {claudeAPI, QStringLiteral("claude-test-model"), {}, 5.0, 3.0, 15.0});
    store(bench, {claudePlan, QStringLiteral("opus"), {}, {}, {}, {}});
    AISettingsForm form(bench.settings, bench.usage);
    EXPECT_EQ(form.model(), QStringLiteral("opus"));
    EXPECT_FALSE(form.selectedUsesKey());
    EXPECT_EQ(form.keyFooter(), text(AISettingsForm::planFooter));

    form.setSelectedID(claudeAPI);
    EXPECT_TRUE(form.selectedUsesKey());
    EXPECT_EQ(form.keyFooter(), text(AISettingsForm::apiKeyFooter));
    form.setApiKey(QStringLiteral("sk-typed"));
    form.setModel(QStringLiteral("edited"));
    form.setBudget(QStringLiteral("99"));
    // The picker of the first visit must not survive the switch: its list and
    // typed key belong to the connection as it was then.
    const QPointer<AIModelPickerModel> firstPicker = form.researchPicker();
    ASSERT_TRUE(firstPicker);

    form.setSelectedID(claudePlan);
    form.setSelectedID(claudeAPI);
    EXPECT_EQ(form.apiKey(), QString());
    EXPECT_EQ(form.model(), QStringLiteral("claude-test-model"));
    EXPECT_EQ(form.budget(), QStringLiteral("5.0"));
    EXPECT_EQ(form.inputPrice(), QStringLiteral("3.0"));
    EXPECT_EQ(form.outputPrice(), QStringLiteral("15.0"));
    EXPECT_FALSE(firstPicker);
    ASSERT_TRUE(form.researchPicker());
    EXPECT_EQ(form.researchPicker()->connection().id(), claudeAPI);
}

TEST(AISettingsForm, AResearchIDOutsideTheChoicesHasNoPickerAndCannotBeTested)
{
    Bench bench;
    bench.defaults.set(QStringLiteral("research.connection"), kimiAPI);
    auto settings = bench.reread();
    AISettingsForm form(*settings, bench.usage);
    EXPECT_FALSE(form.selected());
    EXPECT_FALSE(form.selectedUsesKey());
    EXPECT_FALSE(form.researchPicker());
    EXPECT_FALSE(form.canTest());
    form.testConnection(false);
    EXPECT_FALSE(form.testing());
    EXPECT_FALSE(form.error());
}

TEST(AISettingsForm, TurningSeparatePlanningOffClearsItsConnection)
{
    Bench bench;
    store(bench, {claudePlan, {}, {}, {}, {}, {}}, {}, {deepSeekAPI, QStringLiteral("deepseek-chat"), {}, {}, 1.0, 2.0});
    AISettingsForm form(bench.settings, bench.usage);
    form.setPlanningKey(QStringLiteral("sk-deep"));

    form.setSeparatePlanning(false);
    EXPECT_EQ(form.planningID(), QString());
    EXPECT_EQ(form.planningKey(), QString());
    EXPECT_EQ(form.planningInput(), QString());
    EXPECT_FALSE(form.planningPicker());
    EXPECT_EQ(form.roleFooter(), text(AISettingsForm::everythingFooter));

    // On again, nothing is chosen until the user chooses.
    form.setSeparatePlanning(true);
    EXPECT_EQ(form.planningID(), QString());
    EXPECT_EQ(form.roleFooter(), text(AISettingsForm::researchOnlyFooter));
    EXPECT_TRUE(form.canTestPlanning());
    form.setPlanningID(codexPlan);
    EXPECT_FALSE(form.planningUsesKey());
    EXPECT_TRUE(form.canTestPlanning());
    form.setPlanningID(deepSeekAPI);
    EXPECT_TRUE(form.planningUsesKey());
    EXPECT_EQ(form.planningModel(), QStringLiteral("deepseek-chat"));
    EXPECT_EQ(form.planningInput(), QStringLiteral("1.0"));
    form.setPlanningModel(QStringLiteral("  "));
    EXPECT_FALSE(form.canTestPlanning());
}

TEST(AISettingsForm, TheTestButtonNeedsAModelOnlyForAnAPIKey)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    EXPECT_TRUE(form.canTest()); // Claude plan, no model: the tool's default
    form.setSelectedID(claudeAPI);
    EXPECT_FALSE(form.canTest());
    form.setModel(QStringLiteral(" \n"));
    EXPECT_FALSE(form.canTest());
    form.setModel(QStringLiteral("claude-test-model"));
    EXPECT_TRUE(form.canTest());
}

// --- Usage line -------------------------------------------------------------------

struct UsageCase {
    const char* name;
    QList<AIUsageRecord> records;
    const char* inputPrice;
    const char* outputPrice;
    const char* text;
};

TEST(AISettingsForm, TheUsageLineAddsUpThisMonthOrSaysWhyItCannot)
{
    const QSCore::Date thisMonth = at("2025-03-02T08:00:00Z");
    const QSCore::Date lastMonth = at("2025-02-27T08:00:00Z");
    const auto record = [](const QString& id, QSCore::Date date, std::optional<double> cost) {
        return AISettingsTest::usageRecord(id, date, cost);
    };
    const UsageCase cases[] = {
        {"no prices", {}, "", "3", "Enter prices to estimate"},
        {"prices, nothing used", {}, "3", "15", "$0.00"},
        {"this month's records of this connection",
         {record(claudeAPI, thisMonth, 1.25), record(claudeAPI, thisMonth, 0.5), record(openAIAPI, thisMonth, 7.0),
          record(claudeAPI, lastMonth, 9.0)},
         "3", "15", "$1.75"},
        {"prices are not read as numbers", {record(claudeAPI, thisMonth, 1.0)}, "x", "y", "$1.00"},
        {"an unpriced record this month", {record(claudeAPI, thisMonth, 1.0), record(claudeAPI, thisMonth, std::nullopt)},
         "3", "15", "Includes requests without a price"},
        {"an unpriced record even without prices", {record(claudeAPI, thisMonth, std::nullopt)}, "", "",
         "Includes requests without a price"},
        {"an unpriced record last month", {record(claudeAPI, lastMonth, std::nullopt)}, "3", "15", "$0.00"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(QSCore::Json::encode(c.records));
        store(bench, {claudeAPI, {}, {}, {}, {}, {}});
        AISettingsForm form(bench.settings, bench.usage);
        form.setInputPrice(QString::fromLatin1(c.inputPrice));
        form.setOutputPrice(QString::fromLatin1(c.outputPrice));
        EXPECT_EQ(form.usageText(), QString::fromUtf8(c.text));
    }
    QLocale::setDefault(saved);
}

// --- Save -------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    std::function<void(AISettingsForm&)> edit;
    const char* error; // nothing: saved
};

TEST(AISettingsForm, SaveChecksTheNumbersBeforeAnythingIsStored)
{
    const auto research = [](const char* budget, const char* input, const char* output) {
        return [=](AISettingsForm& form) {
            form.setSelectedID(claudeAPI);
            form.setModel(QStringLiteral("claude-test-model"));
            form.setBudget(QString::fromUtf8(budget));
            form.setInputPrice(QString::fromUtf8(input));
            form.setOutputPrice(QString::fromUtf8(output));
        };
    };
    const auto planning = [](const char* budget, const char* input, const char* output) {
        return [=](AISettingsForm& form) {
            form.setSeparatePlanning(true);
            form.setPlanningID(deepSeekAPI);
            form.setPlanningBudget(QString::fromUtf8(budget));
            form.setPlanningInput(QString::fromUtf8(input));
            form.setPlanningOutput(QString::fromUtf8(output));
        };
    };
    const SaveCase cases[] = {
        {"separate planning without a connection", [](AISettingsForm& form) { form.setSeparatePlanning(true); },
         AISettingsForm::choosePlanning},
        {"a decimal comma", research("", "1,5", ""), AISettingsForm::invalidNumbers},
        {"a leading space", research(" 5", "3", "15"), AISettingsForm::invalidNumbers},
        {"a trailing space", research("", "", "15 "), AISettingsForm::invalidNumbers},
        {"a planning budget that is no number", planning("abc", "3", "15"), AISettingsForm::invalidPlanningNumbers},
        {"a planning budget of zero", planning("0", "3", "15"), AISettingsForm::invalidPlanningBudget},
        {"a planning budget with one price", planning("10", "3", ""), AISettingsForm::invalidPlanningBudget},
        {"a planning budget of nan", planning("nan", "3", "15"), AISettingsForm::invalidPlanningBudget},
        {"a negative planning price", planning("", "3", "-1"), AISettingsForm::invalidPrice},
        {"an infinite planning price", planning("", "inf", "1"), AISettingsForm::invalidPrice},
        {"a research budget of zero, refused by the store", research("0", "3", "15"), AISettingsForm::invalidBudget},
        {"a negative research price, refused by the store", research("", "-2", ""), AISettingsForm::invalidPrice},
        {"a key with a second line",
         [](AISettingsForm& form) {
             form.setSelectedID(claudeAPI);
             form.setApiKey(QStringLiteral("sk-one\nsk-two"));
         },
         "The API key contains a line break or another control character. Copy the key again and paste it as one line."},
        {"prices written the C way", research("", "2.5", "1e-3"), nullptr},
        {"planning prices without a budget", planning("", "3", "15"), nullptr},
        {"a planning price of minus zero", planning("", "-0", "0"), nullptr},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        AISettingsForm form(bench.settings, bench.usage);
        int dismissed = 0;
        form.dismiss = [&] { ++dismissed; };
        c.edit(form);
        const bool saved = form.save();
        EXPECT_EQ(saved, c.error == nullptr);
        EXPECT_EQ(form.saved(), saved);
        EXPECT_EQ(dismissed, saved ? 1 : 0);
        EXPECT_EQ(form.error(), c.error ? std::optional(QString::fromUtf8(c.error)) : std::nullopt);
        if (!saved) {
            EXPECT_FALSE(bench.defaults.contains(QStringLiteral("research.connection")));
            EXPECT_FALSE(bench.defaults.contains(QStringLiteral("planning.connection")));
            EXPECT_EQ(bench.secrets->count(), 0);
        }
    }
}

TEST(AISettingsForm, SaveStoresBothConnectionsAndClosesTheWindow)
{
    Bench bench;
    bench.saveKey("deepSeek", "sk-old-deep");
    AISettingsForm form(bench.settings, bench.usage);
    int dismissed = 0;
    form.dismiss = [&] { ++dismissed; };
    form.setSelectedID(claudeAPI);
    form.setApiKey(QStringLiteral("  sk-ant-typed\n"));
    form.setModel(QStringLiteral("claude-test-model"));
    form.setInputPrice(QStringLiteral("3"));
    form.setOutputPrice(QStringLiteral("15"));
    form.setBudget(QStringLiteral("20"));
    form.setFallbackID(codexPlan);
    form.setSeparatePlanning(true);
    form.setPlanningID(deepSeekAPI);
    form.setPlanningModel(QStringLiteral("deepseek-chat"));

    ASSERT_TRUE(form.save());
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(form.saved());
    EXPECT_FALSE(form.error());
    EXPECT_EQ(form.apiKey(), QString());
    EXPECT_EQ(form.planningKey(), QString());
    // The typed key is saved as the test sends it; the blank planning key keeps the saved one.
    EXPECT_EQ(bench.savedKey("anthropic"), QStringLiteral("sk-ant-typed"));
    EXPECT_EQ(bench.savedKey("deepSeek"), QStringLiteral("sk-old-deep"));

    const auto next = bench.reread();
    EXPECT_EQ(next->selectedID(), claudeAPI);
    EXPECT_EQ(next->model(), QStringLiteral("claude-test-model"));
    EXPECT_EQ(next->fallbackID(), codexPlan);
    EXPECT_EQ(next->planningID(), deepSeekAPI);
    EXPECT_EQ(next->modelFor(deepSeekAPI), QStringLiteral("deepseek-chat"));
    EXPECT_EQ(next->number(AISettingsKeys::Field::budget, claudeAPI), 20.0);
    EXPECT_EQ(next->number(AISettingsKeys::Field::outputPrice, claudeAPI), 15.0);

    // Turned off, planning follows the research route again.
    form.setSeparatePlanning(false);
    ASSERT_TRUE(form.save());
    EXPECT_EQ(bench.reread()->planningID(), QString());
    EXPECT_EQ(bench.defaults.string(QStringLiteral("planning.connection")), QString());
}

TEST(AISettingsForm, APlanningFailureAfterTheResearchSaveKeepsTheTypedKeys)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    form.setSelectedID(codexPlan);
    form.setSeparatePlanning(true);
    form.setPlanningID(deepSeekAPI);
    form.setPlanningKey(QStringLiteral("sk-deep"));
    bench.secrets->failWith(QSAgents::APIKeyStoreError{7, QStringLiteral("Cannot create an item in a locked collection")});

    EXPECT_FALSE(form.save());
    EXPECT_EQ(form.error(), QStringLiteral("Keyring couldn't save the key: Cannot create an item in a locked collection"));
    EXPECT_FALSE(form.saved());
    EXPECT_EQ(form.planningKey(), QStringLiteral("sk-deep"));
    EXPECT_EQ(bench.reread()->selectedID(), codexPlan);
    EXPECT_EQ(bench.reread()->planningID(), QString());
}

TEST(AISettingsForm, EditsForgetSavedAndTheTestRowsButNotTheError)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    runTest(form, false);
    ASSERT_EQ(form.checks().size(), 1);
    ASSERT_TRUE(form.save());
    ASSERT_TRUE(form.saved());

    const std::function<void()> edits[] = {
        [&] { form.setModel(QStringLiteral("opus")); },
        [&] { form.setFallbackID(codexPlan); },
        [&] { form.setSeparatePlanning(true); },
        [&] { form.setPlanningID(kimiAPI); },
        [&] { form.setPlanningOutput(QStringLiteral("1")); },
        [&] { form.setApiKey(QStringLiteral("k")); },
        [&] { form.setSelectedID(claudeAPI); },
    };
    for (const auto& edit : edits) {
        runTest(form, false);
        form.setBudget(QStringLiteral("x"));
        EXPECT_FALSE(form.save());
        form.setBudget({});
        ASSERT_TRUE(form.error());
        // Rows and "Saved" of the last action; an edit takes them away and leaves the error.
        edit();
        EXPECT_TRUE(form.checks().isEmpty());
        EXPECT_FALSE(form.saved());
        EXPECT_TRUE(form.error());
    }
}

// --- Connection test ----------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* budget;
    const char* input;
    const char* output;
    const char* model;
    const char* error;
};

TEST(AISettingsForm, ATestOfInvalidNumbersOrAnUnbuildableConnectionNeverStarts)
{
    const RefusalCase cases[] = {
        {"a budget that is no number", "abc", "", "", "m", AISettingsForm::invalidNumbers},
        {"a budget with a leading space", " 5", "3", "15", "m", AISettingsForm::invalidNumbers},
        {"prices come before the budget", "0", "-1", "", "m", AISettingsForm::invalidPrice},
        {"a budget of zero", "0", "3", "15", "m", AISettingsForm::invalidBudget},
        {"a budget with one price", "5", "3", "", "m", AISettingsForm::invalidBudget},
        {"an infinite price", "", "inf", "", "m", AISettingsForm::invalidPrice},
        {"a model of spaces", "", "", "", "  ", "Enter a model in AI settings."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.saveKey("anthropic", "sk-saved");
        AISettingsForm form(bench.settings, bench.usage);
        runTest(form, false); // rows of an earlier test of the Claude plan
        ASSERT_EQ(form.checks().size(), 1);
        form.setSelectedID(claudeAPI);
        form.setModel(QString::fromUtf8(c.model));
        form.setBudget(QString::fromUtf8(c.budget));
        form.setInputPrice(QString::fromUtf8(c.input));
        form.setOutputPrice(QString::fromUtf8(c.output));
        const QList<ConnectionCheck> before = form.checks();

        form.testConnection(false);
        EXPECT_FALSE(form.testing());
        EXPECT_EQ(form.error(), QString::fromUtf8(c.error));
        EXPECT_EQ(form.checks(), before);
        EXPECT_EQ(form.checkedConnection(), QStringLiteral("Claude plan"));
        EXPECT_EQ(bench.vendor.count("/v1/messages"), 0);
    }
}

TEST(AISettingsForm, AnAPIKeyTestWithoutAnyKeyAsksForOne)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    form.setSelectedID(claudeAPI);
    form.setModel(QStringLiteral("claude-test-model"));
    form.setApiKey(QStringLiteral("   "));
    form.testConnection(false);
    EXPECT_EQ(form.error(), QStringLiteral("Add an API key in AI settings."));
    EXPECT_FALSE(form.testing());
}

TEST(AISettingsForm, TestsAnAPIKeyConnectionAsTypedWithMeteredRequests)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    AISettingsForm form(bench.settings, bench.usage);
    form.setSelectedID(claudeAPI);
    form.setModel(QStringLiteral("claude-test-model"));
    form.setApiKey(QStringLiteral(" sk-typed "));
    // Minus zero is a price of zero.
    form.setInputPrice(QStringLiteral("-0"));
    form.setOutputPrice(QStringLiteral("15"));

    const Progress progress = runTest(form, false);

    EXPECT_EQ(rows(form), (QStringList{"passed Structured reply", "passed Web search", "passed Reading screenshots"}));
    EXPECT_TRUE(form.checks().first().detail.endsWith(QStringLiteral(", claude-test-model")));
    EXPECT_EQ(progress.currentChecks, (QStringList{"Structured reply", "Web search", "Reading screenshots"}));
    EXPECT_EQ(progress.rowCounts, (QList<qsizetype>{0, 1, 2, 3}));
    EXPECT_EQ(form.checkedConnection(), QStringLiteral("Claude API"));
    EXPECT_EQ(form.currentCheck(), QString());
    EXPECT_FALSE(form.error());

    const auto requests = bench.vendor.requests();
    ASSERT_EQ(requests.size(), 3);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path(), QByteArray("/v1/messages"));
        EXPECT_EQ(request.header("x-api-key"), QByteArray("sk-typed"));
    }
    // Nothing was saved by testing.
    EXPECT_EQ(bench.savedKey("anthropic"), QStringLiteral("sk-saved"));
    EXPECT_FALSE(bench.defaults.contains(QStringLiteral("research.connection")));

    // Each request left a record priced with the typed prices.
    ASSERT_EQ(bench.usage.records().size(), 3);
    for (const AIUsageRecord& record : bench.usage.records()) {
        EXPECT_EQ(record.connectionID, claudeAPI);
        EXPECT_EQ(record.inputTokens, 1200);
        EXPECT_EQ(record.outputTokens, 300);
        ASSERT_TRUE(record.estimatedTokenCost);
        EXPECT_DOUBLE_EQ(*record.estimatedTokenCost, 300 * 15.0 / 1e6);
    }
    EXPECT_TRUE(bench.usage.budgetedInFlight().isEmpty());
}

TEST(AISettingsForm, AFailedAPIRequestIsARowAndAnUnpricedRecord)
{
    Bench bench;
    bench.saveKey("anthropic", "sk-saved");
    bench.vendor.answerNextJobs(
        {TestSupport::HttpAnswer::json(R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})", 401)});
    AISettingsForm form(bench.settings, bench.usage);
    form.setSelectedID(claudeAPI);
    form.setModel(QStringLiteral("claude-test-model"));

    runTest(form, false);

    // A reply that fails with an error ends the test.
    EXPECT_EQ(rows(form), QStringList{"failed Structured reply"});
    EXPECT_FALSE(form.checks().first().detail.isEmpty());
    EXPECT_FALSE(form.error());
    ASSERT_EQ(bench.usage.records().size(), 1);
    EXPECT_FALSE(bench.usage.records().first().estimatedTokenCost);
    EXPECT_EQ(bench.usage.records().first().model, QStringLiteral("claude-test-model"));
}

TEST(AISettingsForm, ABudgetUsedUpThisMonthFailsTheFirstCheckWithoutARecord)
{
    Bench bench(QSCore::Json::encode(QList<AIUsageRecord>{AISettingsTest::usageRecord(claudeAPI, at("2025-03-01T10:00:00Z"), 2.0)}));
    bench.saveKey("anthropic", "sk-saved");
    AISettingsForm form(bench.settings, bench.usage);
    form.setSelectedID(claudeAPI);
    form.setModel(QStringLiteral("claude-test-model"));
    form.setBudget(QStringLiteral("1"));
    form.setInputPrice(QStringLiteral("3"));
    form.setOutputPrice(QStringLiteral("15"));

    runTest(form, false);

    ASSERT_EQ(rows(form), QStringList{"failed Structured reply"});
    EXPECT_EQ(form.checks().first().detail, QStringLiteral("The estimated monthly token budget has been reached for Claude API."));
    EXPECT_EQ(bench.usage.records().size(), 1);
    EXPECT_EQ(bench.vendor.count("/v1/messages"), 0);
}

TEST(AISettingsForm, TestsAPlanConnectionThroughItsToolWithAnUnpricedRecord)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    ASSERT_EQ(form.selectedID(), claudePlan);
    ASSERT_EQ(form.model(), QString());

    const Progress progress = runTest(form, false);

    EXPECT_EQ(rows(form), QStringList{"passed Structured reply"});
    EXPECT_EQ(progress.currentChecks, QStringList{"Structured reply"});
    EXPECT_EQ(form.checkedConnection(), QStringLiteral("Claude plan"));
    EXPECT_EQ(bench.agents.runs(QStringLiteral("claude")), QStringList{"-p"});
    ASSERT_EQ(bench.usage.records().size(), 1);
    const AIUsageRecord record = bench.usage.records().first();
    EXPECT_EQ(record.connectionID, claudePlan);
    EXPECT_EQ(record.model, QStringLiteral("claude-sonnet"));
    EXPECT_EQ(record.inputTokens, 40);
    EXPECT_FALSE(record.estimatedTokenCost);
}

TEST(AISettingsForm, AFailedPlanCheckIsARowAndLeavesNoRecord)
{
    Bench bench;
    bench.agents.signOutClaude();
    AISettingsForm form(bench.settings, bench.usage);
    runTest(form, false);
    EXPECT_EQ(rows(form), QStringList{"failed Structured reply"});
    EXPECT_TRUE(bench.usage.records().isEmpty());
}

TEST(AISettingsForm, ThePlanningTestUsesThePlanningSection)
{
    Bench bench;
    AISettingsForm form(bench.settings, bench.usage);
    form.setSeparatePlanning(true);
    // No planning connection yet: nothing happens.
    form.testConnection(true);
    EXPECT_FALSE(form.testing());
    EXPECT_FALSE(form.error());

    form.setPlanningID(codexPlan);
    form.setPlanningModel(QStringLiteral("gpt-test"));
    runTest(form, true);
    EXPECT_EQ(rows(form), QStringList{"passed Structured reply"});
    EXPECT_EQ(form.checkedConnection(), QStringLiteral("OpenAI plan"));
    EXPECT_EQ(bench.agents.runs(QStringLiteral("codex")).last(), QStringLiteral("exec"));
    EXPECT_TRUE(bench.agents.runs(QStringLiteral("claude")).isEmpty());
    ASSERT_EQ(bench.usage.records().size(), 1);
    EXPECT_EQ(bench.usage.records().first().connectionID, codexPlan);

    form.setPlanningID(deepSeekAPI);
    form.setPlanningModel(QStringLiteral("deepseek-chat"));
    form.setPlanningBudget(QStringLiteral("0"));
    form.testConnection(true);
    EXPECT_EQ(form.error(), text(AISettingsForm::invalidBudget));
}

TEST(AISettingsForm, AnImportedToolPathIsShownUsedAndCanBeCleared)
{
    Bench bench;
    bench.defaults.set(QStringLiteral("research.executablePath.anthropic.plan"), bench.agents.elsewherePath());
    auto settings = bench.reread();
    AISettingsForm form(*settings, bench.usage);
    EXPECT_EQ(form.researchToolPath(), bench.agents.elsewherePath());
    EXPECT_EQ(form.researchPicker()->executablePath(), bench.agents.elsewherePath());

    runTest(form, false);
    EXPECT_EQ(rows(form), QStringList{"passed Structured reply"});
    // The imported copy ran, not the one in the home folder.
    EXPECT_EQ(bench.agents.runs(QStringLiteral("imported")), QStringList{"-p"});
    EXPECT_TRUE(bench.agents.runs(QStringLiteral("claude")).isEmpty());

    form.clearResearchToolPath();
    EXPECT_EQ(form.researchToolPath(), QString());
    EXPECT_FALSE(bench.defaults.contains(QStringLiteral("research.executablePath.anthropic.plan")));
    EXPECT_EQ(form.researchPicker()->executablePath(), QString());
}

TEST(AISettingsForm, AnUnusableImportedToolPathStopsTheTestWithItsReason)
{
    Bench bench;
    bench.defaults.set(QStringLiteral("research.executablePath.anthropic.plan"), QStringLiteral("claude --evil"));
    auto settings = bench.reread();
    AISettingsForm form(*settings, bench.usage);
    form.testConnection(false);
    ASSERT_TRUE(form.error());
    EXPECT_TRUE(form.error()->startsWith(QStringLiteral("The command-line tool set for Claude plan")));
    EXPECT_TRUE(bench.agents.runs(QStringLiteral("claude")).isEmpty());
}

} // namespace
