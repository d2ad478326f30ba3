/*
 * Holds the editable state of the AI settings form as text, apart from `AISettings`, until it is
 * saved. Every setter goes through `edit`, which snapshots all editable values before and after a
 * change; only a real difference clears the saved flag and the test results and emits `changed`.
 * Changing the research or planning connection reloads that section's stored values and rebuilds
 * its model picker, which reads and writes the model and key fields through lambdas. `save` checks
 * both sections, then calls `AISettings::save` and `savePlanning` in that order. `testConnection`
 * builds a metered provider from the typed values and runs the checks on a background task, which
 * reports back on the main thread.
 */
#include "ai_settings_form.h"

#include "core/background_task.h"
#include "agents/api_key_text.h"
#include "agents/connection_tester.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "ai_settings/currency_text.h"
#include "data/form_number.h"
#include "ai_settings/metered_provider.h"

#include <cmath>
#include <variant>

namespace Quillstar {

using QSAgents::ConnectionCheck;
using QSCore::ConnectionKey;
using QSCore::ConnectionMode;
using Field = AISettingsKeys::Field;

namespace {

// The form's sentences are decoded as UTF-8.
QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

std::optional<ConnectionKey> findKey(const QList<ConnectionKey>& keys, const QString& id)
{
    for (const ConnectionKey& key : keys)
        if (key.id() == id)
            return key;
    return std::nullopt;
}

// Splits keys into plan and API-account groups in their given order, skipping the id `leftOut`.
// `first` is an optional leading entry.
AISettingsForm::Choices choicesOf(const QList<ConnectionKey>& keys, const QString& leftOut,
                                  std::optional<AISettingsForm::Choice> first)
{
    AISettingsForm::Choices choices{std::move(first), {}, {}};
    for (const ConnectionKey& key : keys) {
        if (key.id() == leftOut)
            continue;
        (key.mode == ConnectionMode::plan ? choices.plans : choices.apiAccounts).append({key.title(), key.id()});
    }
    return choices;
}

bool isPrice(const std::optional<double>& price)
{
    // Callers check that the price is present before calling. NaN and infinity fail
    // `std::isfinite`.
    return std::isfinite(*price) && *price >= 0;
}

// Budget and prices of one section as numbers, or the sentence that refuses them.
struct Numbers {
    std::optional<double> budget;
    std::optional<double> inputPrice;
    std::optional<double> outputPrice;
};

// The connection test's reading of a section: every filled field a number,
// prices not negative, and a budget only positive and with both prices.
std::variant<Numbers, QString> testNumbers(const QString& budget, const QString& input, const QString& output)
{
    const FormNumber::Field fields[] = {FormNumber::field(budget), FormNumber::field(input), FormNumber::field(output)};
    // Text that `FormNumber` marks invalid refuses the section before any range check.
    for (const FormNumber::Field& field : fields)
        if (field.invalid)
            return text(AISettingsForm::invalidNumbers);
    const Numbers numbers{fields[0].value, fields[1].value, fields[2].value};
    // Prices are checked before the budget here, so a budget of -5 with a price of -1 gives
    // `invalidPrice`.
    for (const auto& price : {numbers.inputPrice, numbers.outputPrice})
        if (price && !isPrice(price))
            return text(AISettingsForm::invalidPrice);
    // For example, a budget of 20 with both prices at 0 passes, while a budget of 0 with both
    // prices set gives `invalidBudget`.
    if (numbers.budget
        && (!std::isfinite(*numbers.budget) || *numbers.budget <= 0 || !numbers.inputPrice || !numbers.outputPrice))
        return text(AISettingsForm::invalidBudget);
    return numbers;
}

} // namespace

AISettingsForm::AISettingsForm(AISettings& settings, AIUsageStore& usage, QObject* parent)
    : QObject(parent), m_settings(settings), m_usage(usage)
{
    m_selectedID = settings.selectedID();
    m_model = settings.model();
    m_fallbackID = settings.fallbackID();
    m_budget = FormNumber::text(settings.number(Field::budget, m_selectedID));
    m_inputPrice = FormNumber::text(settings.number(Field::inputPrice, m_selectedID));
    m_outputPrice = FormNumber::text(settings.number(Field::outputPrice, m_selectedID));
    m_planningID = settings.planningID();
    // Separate planning starts on exactly when a planning id is stored.
    m_separatePlanning = !m_planningID.isEmpty();
    // The section values are loaded before the pickers are built, so the pickers' bindings read
    // them from the start.
    loadPlanningValues();
    rebuildResearchPicker();
    rebuildPlanningPicker();
    // Usage changes re-emit `changed`, because `usageText` is computed from the usage records.
    connect(&m_usage, &JsonStore::changed, this, &AISettingsForm::changed);
}

AISettingsForm::~AISettingsForm() = default;

// --- Edits ------------------------------------------------------------------

QStringList AISettingsForm::editableValues() const
{
    // Snapshot of everything the user can edit, the typed keys included. The flag is stored as
    // text so that the whole snapshot compares as one QStringList.
    return {m_selectedID,    m_model,         m_apiKey,         m_fallbackID,    m_budget,
            m_inputPrice,    m_outputPrice,   m_planningID,     m_planningModel, m_planningKey,
            m_planningBudget, m_planningInput, m_planningOutput, m_separatePlanning ? QStringLiteral("true")
                                                                                    : QStringLiteral("false")};
}

void AISettingsForm::edit(const std::function<void()>& change)
{
    // Only the outermost `edit` takes the snapshot. Nested edits, such as `setSelectedID` calling
    // `setPlanningID`, end in one comparison and at most one `changed`.
    const QStringList before = m_editDepth == 0 ? editableValues() : QStringList();
    ++m_editDepth;
    change();
    --m_editDepth;
    if (m_editDepth > 0)
        return;
    // A change that ends where it began, such as typing a character and deleting it, leaves the
    // saved flag and the test results alone.
    if (editableValues() == before)
        return;
    // Any real edit makes the last save and the last test results stale.
    m_saved = false;
    m_checks.clear();
    emit changed();
}

void AISettingsForm::setIfChanged(QString& field, const QString& value)
{
    edit([&] { field = value; });
}

void AISettingsForm::setSelectedID(const QString& id)
{
    // Returns early for the same id, so the picker and any fetch it has running are kept.
    if (id == m_selectedID)
        return;
    edit([&] {
        m_selectedID = id;
        // The fallback may not be the research connection; a matching fallback becomes none.
        if (m_fallbackID == id)
            m_fallbackID.clear();
        // The same goes for planning: it is turned off, and `setPlanningID` rebuilds its picker
        // inside this edit.
        if (m_planningID == id) {
            setPlanningID(QString());
            m_separatePlanning = false;
        }
        // Loads the new connection's stored model and numbers and clears the typed key.
        loadResearchValues();
    });
    // Rebuilt after the edit, so the new picker reads the new model and key.
    rebuildResearchPicker();
}

void AISettingsForm::loadResearchValues()
{
    m_model = m_settings.modelFor(m_selectedID);
    m_apiKey.clear();
    m_budget = FormNumber::text(m_settings.number(Field::budget, m_selectedID));
    m_inputPrice = FormNumber::text(m_settings.number(Field::inputPrice, m_selectedID));
    m_outputPrice = FormNumber::text(m_settings.number(Field::outputPrice, m_selectedID));
}

void AISettingsForm::setModel(const QString& model)
{
    setIfChanged(m_model, model);
}

void AISettingsForm::setApiKey(const QString& key)
{
    // The early return means the picker hears of a key change only when the text really changed;
    // on a change it drops the list made with the old key.
    if (key == m_apiKey)
        return;
    setIfChanged(m_apiKey, key);
    // The picker is null while the research id names no connection.
    if (m_researchPicker)
        m_researchPicker->apiKeyChanged();
}

void AISettingsForm::setFallbackID(const QString& id)
{
    setIfChanged(m_fallbackID, id);
}

void AISettingsForm::setBudget(const QString& text)
{
    setIfChanged(m_budget, text);
}

void AISettingsForm::setInputPrice(const QString& text)
{
    setIfChanged(m_inputPrice, text);
}

void AISettingsForm::setOutputPrice(const QString& text)
{
    setIfChanged(m_outputPrice, text);
}

void AISettingsForm::setSeparatePlanning(bool on)
{
    // Turning separate planning off also clears the planning connection. Turning it on leaves the
    // planning id empty until one is chosen, and `save` refuses that state.
    if (on == m_separatePlanning)
        return;
    edit([&] {
        m_separatePlanning = on;
        if (!on)
            setPlanningID(QString());
    });
}

void AISettingsForm::setPlanningID(const QString& id)
{
    if (id == m_planningID)
        return;
    // Loads the chosen connection's stored values, or the empty id's values when planning is
    // turned off.
    edit([&] {
        m_planningID = id;
        loadPlanningValues();
    });
    rebuildPlanningPicker();
}

void AISettingsForm::loadPlanningValues()
{
    m_planningModel = m_settings.modelFor(m_planningID);
    m_planningKey.clear();
    m_planningBudget = FormNumber::text(m_settings.number(Field::budget, m_planningID));
    m_planningInput = FormNumber::text(m_settings.number(Field::inputPrice, m_planningID));
    m_planningOutput = FormNumber::text(m_settings.number(Field::outputPrice, m_planningID));
}

void AISettingsForm::setPlanningModel(const QString& model)
{
    setIfChanged(m_planningModel, model);
}

void AISettingsForm::setPlanningKey(const QString& key)
{
    if (key == m_planningKey)
        return;
    setIfChanged(m_planningKey, key);
    if (m_planningPicker)
        m_planningPicker->apiKeyChanged();
}

void AISettingsForm::setPlanningBudget(const QString& text)
{
    setIfChanged(m_planningBudget, text);
}

void AISettingsForm::setPlanningInput(const QString& text)
{
    setIfChanged(m_planningInput, text);
}

void AISettingsForm::setPlanningOutput(const QString& text)
{
    setIfChanged(m_planningOutput, text);
}

// --- Pickers ------------------------------------------------------------------

void AISettingsForm::rebuildResearchPicker()
{
    // Deleting the old picker cancels its fetch. The QPointer then reads null, so the picker stays
    // null when no key is selected.
    delete m_researchPicker.data();
    if (const auto key = selected()) {
        // Parented to the form. The model setter goes through `setModel`, so a choice made in the
        // picker counts as a form edit.
        m_researchPicker = new AIModelPickerModel(
            m_settings, *key, {[this] { return m_model; }, [this](const QString& model) { setModel(model); }},
            [this] { return m_apiKey; }, m_settings.executablePathFor(key->id()), this);
    }
    emit researchPickerChanged();
}

void AISettingsForm::rebuildPlanningPicker()
{
    delete m_planningPicker.data();
    if (const auto key = planningConnection()) {
        m_planningPicker = new AIModelPickerModel(
            m_settings, *key,
            {[this] { return m_planningModel; }, [this](const QString& model) { setPlanningModel(model); }},
            [this] { return m_planningKey; }, m_settings.executablePathFor(key->id()), this);
    }
    emit planningPickerChanged();
}

// --- What the form shows ------------------------------------------------------

std::optional<ConnectionKey> AISettingsForm::selected() const
{
    return findKey(AISettings::choices(), m_selectedID);
}

std::optional<ConnectionKey> AISettingsForm::planningConnection() const
{
    // An empty planning id means there is no separate planning connection.
    if (m_planningID.isEmpty())
        return std::nullopt;
    return findKey(ConnectionKey::all(), m_planningID);
}

bool AISettingsForm::selectedUsesKey() const
{
    const auto key = selected();
    return key && key->mode == ConnectionMode::apiKey;
}

bool AISettingsForm::planningUsesKey() const
{
    const auto key = planningConnection();
    return key && key->mode == ConnectionMode::apiKey;
}

AISettingsForm::Choices AISettingsForm::connectionChoices() const
{
    return choicesOf(AISettings::choices(), QString(), std::nullopt);
}

AISettingsForm::Choices AISettingsForm::fallbackChoices() const
{
    // Leaves out the research connection and starts with a "none" entry whose id is empty.
    return choicesOf(AISettings::choices(), m_selectedID, Choice{text(noneTitle), QString()});
}

AISettingsForm::Choices AISettingsForm::planningChoices() const
{
    // Offers every connection except the research one, after a prompt entry with an empty id.
    return choicesOf(ConnectionKey::all(), m_selectedID, Choice{text(chooseAITitle), QString()});
}

QString AISettingsForm::roleFooter() const
{
    return text(m_separatePlanning ? researchOnlyFooter : everythingFooter);
}

QString AISettingsForm::keyFooter() const
{
    return text(selectedUsesKey() ? apiKeyFooter : planFooter);
}

QString AISettingsForm::usageText() const
{
    // Usage is counted in the current calendar month of the usage store's clock.
    const QSCore::Date now = m_usage.clock().now();
    const QSCore::Calendar calendar = m_usage.clock().calendar();
    const QSCore::Calendar::Month month = calendar.month(now);
    // One record this month without an estimated cost would leave the total incomplete, so the
    // unpriced sentence takes the place of a dollar figure.
    for (const AIUsageRecord& record : m_usage.records())
        if (record.connectionID == m_selectedID && month.contains(record.date) && !record.estimatedTokenCost)
            return text(unpricedUsage);
    // Judged from the typed price text, not the stored numbers; either blank field asks for
    // prices.
    if (m_inputPrice.isEmpty() || m_outputPrice.isEmpty())
        return text(enterPrices);
    return CurrencyText::usd(m_usage.estimatedCost(m_selectedID, now, calendar));
}

QString AISettingsForm::researchToolPath() const
{
    // Empty while the research id names no connection.
    return selected() ? m_settings.executablePathFor(m_selectedID) : QString();
}

QString AISettingsForm::planningToolPath() const
{
    return planningConnection() ? m_settings.executablePathFor(m_planningID) : QString();
}

void AISettingsForm::clearResearchToolPath()
{
    // Rebuilt so the picker gets the now-empty path. `changed` is emitted here because
    // `clearExecutablePath` emits nothing when no path was stored.
    m_settings.clearExecutablePath(m_selectedID);
    rebuildResearchPicker();
    emit changed();
}

void AISettingsForm::clearPlanningToolPath()
{
    // The planning picker is rebuilt the same way, so it gets the empty path.
    m_settings.clearExecutablePath(m_planningID);
    rebuildPlanningPicker();
    emit changed();
}

bool AISettingsForm::canTest() const
{
    const auto key = selected();
    // Only one test runs at a time.
    if (m_testing || !key)
        return false;
    // A plan connection can be tested without a model; an API-key connection needs a model that is
    // not blank.
    return key->mode == ConnectionMode::plan || !m_model.trimmed().isEmpty();
}

bool AISettingsForm::canTestPlanning() const
{
    if (m_testing)
        return false;
    // A missing planning connection does not block this; `testConnection` returns early in that
    // case.
    return !planningUsesKey() || !m_planningModel.trimmed().isEmpty();
}

// --- Save ---------------------------------------------------------------------

void AISettingsForm::importApplied(const QString& resultLine)
{
    // The import wrote the stored settings directly. `AISettings` refreshes its cached model
    // first, then the fields are refreshed in one edit. Ids and typed keys are kept, and the
    // import counts as an unsaved change only when some field differs.
    m_settings.reloadModel();
    const QString researchModel = m_settings.modelFor(m_selectedID);
    const QString planningModel = m_settings.modelFor(m_planningID);
    edit([&] {
        m_model = researchModel;
        m_budget = FormNumber::text(m_settings.number(Field::budget, m_selectedID));
        m_inputPrice = FormNumber::text(m_settings.number(Field::inputPrice, m_selectedID));
        m_outputPrice = FormNumber::text(m_settings.number(Field::outputPrice, m_selectedID));
        m_planningModel = planningModel;
        m_planningBudget = FormNumber::text(m_settings.number(Field::budget, m_planningID));
        m_planningInput = FormNumber::text(m_settings.number(Field::inputPrice, m_planningID));
        m_planningOutput = FormNumber::text(m_settings.number(Field::outputPrice, m_planningID));
    });
    // Set after the edit, so the status shows alongside the refreshed fields.
    m_importStatus = resultLine;
    emit changed();
}

void AISettingsForm::fail(const QString& sentence)
{
    // `m_error` stays until a successful save or the start of a test clears it.
    m_error = sentence;
    m_saved = false;
    emit changed();
}

bool AISettingsForm::save()
{
    // Separate planning turned on with no connection chosen is refused before anything else.
    if (m_separatePlanning && m_planningID.isEmpty()) {
        fail(text(choosePlanning));
        return false;
    }
    // Any unreadable research field refuses the save. The range checks for research numbers are
    // left to `AISettings::save`.
    const FormNumber::Field research[] = {FormNumber::field(m_budget), FormNumber::field(m_inputPrice),
                                          FormNumber::field(m_outputPrice)};
    for (const FormNumber::Field& field : research) {
        if (field.invalid) {
            fail(text(invalidNumbers));
            return false;
        }
    }
    const FormNumber::Field planning[] = {FormNumber::field(m_planningBudget), FormNumber::field(m_planningInput),
                                          FormNumber::field(m_planningOutput)};
    for (const FormNumber::Field& field : planning) {
        if (field.invalid) {
            fail(text(invalidPlanningNumbers));
            return false;
        }
    }
    const auto& [planningBudget, planningInput, planningOutput] = planning;
    // Planning numbers are range-checked here, budget first and then prices, before anything is
    // stored.
    if (planningBudget.value
        && (!std::isfinite(*planningBudget.value) || *planningBudget.value <= 0 || !planningInput.value
            || !planningOutput.value)) {
        fail(text(invalidPlanningBudget));
        return false;
    }
    for (const auto& price : {planningInput.value, planningOutput.value}) {
        if (price && !isPrice(price)) {
            fail(text(invalidPrice));
            return false;
        }
    }

    // Research is saved first, so if planning is then refused, the research values are already
    // stored.
    const AISettings::Entry researchEntry{m_selectedID,      m_model,           m_apiKey,
                                          research[0].value, research[1].value, research[2].value};
    if (const auto refusal = m_settings.save(researchEntry, m_fallbackID)) {
        fail(refusal->description());
        return false;
    }
    // An empty planning id, with separate planning off, turns planning off in `AISettings`.
    const AISettings::Entry planningEntry{m_planningID,         m_planningModel,     m_planningKey,
                                          planningBudget.value, planningInput.value, planningOutput.value};
    if (const auto refusal = m_settings.savePlanning(planningEntry)) {
        fail(refusal->description());
        return false;
    }

    // The keys are stored: the fields go back to "keep the saved key".
    setApiKey(QString());
    setPlanningKey(QString());
    m_error.reset();
    // Set after the key fields are cleared, because those two edits reset `m_saved` and the test
    // results.
    m_saved = true;
    emit changed();
    // `dismiss` is optional; the form closes only when it is set.
    if (dismiss)
        dismiss();
    return true;
}

// --- Connection test ----------------------------------------------------------

void AISettingsForm::testConnection(bool planning)
{
    const QString id = planning ? m_planningID : m_selectedID;
    const auto key = findKey(planning ? ConnectionKey::all() : AISettings::choices(), id);
    // Planning may use any connection, while research must be one of the choices. The empty-id
    // check covers the case where planning is off.
    if (!key || id.isEmpty())
        return;

    // Tests the numbers as typed, not the stored ones.
    const auto numbers = planning ? testNumbers(m_planningBudget, m_planningInput, m_planningOutput)
                                  : testNumbers(m_budget, m_inputPrice, m_outputPrice);
    // A refusal only shows its sentence; no test starts and the saved flag stays as it was.
    if (const QString* refusal = std::get_if<QString>(&numbers)) {
        m_error = *refusal;
        emit changed();
        return;
    }
    const Numbers& values = std::get<Numbers>(numbers);
    // Built from the typed model and numbers, with the stored tool path.
    const QSCore::AIConnection connection =
        QSCore::AIConnection::forKey(*key, true, planning ? m_planningModel : m_model, m_settings.executablePathFor(id),
                                     values.budget, values.inputPrice, values.outputPrice);
    // A typed key is trimmed the way `save` stores it and tested in place of the saved key; a
    // blank field passes nothing.
    const QString typedKey = QSAgents::APIKeyText::trimmed(planning ? m_planningKey : m_apiKey);
    auto made = m_settings.makeProvider(connection, typedKey.isEmpty() ? std::nullopt : std::optional(typedKey), true);
    if (!made.hasValue()) {
        // A failed result that carries no error clears the message.
        m_error = made.hasError() ? made.error().description() : QString();
        emit changed();
        return;
    }

    // `m_testing` disables both test buttons until `testEnded`.
    m_testing = true;
    m_checks.clear();
    m_error.reset();
    m_checkedConnection = key->title();
    emit changed();

    // Metered like any job: the test passes the budget gate of the connection
    // as typed, and leaves usage records.
    const auto provider = std::make_shared<const MeteredProvider>(std::move(made).value(), m_usage);
    // The time limit depends on whether the connection uses an API key or a plan.
    const double seconds = key->mode == ConnectionMode::apiKey ? apiKeyCheckSeconds : planCheckSeconds;
    // Nothing cancels a test: a check stopped half-way would still cost, and
    // on an API key leave an unpriced record that pauses a budget for the
    // month. A form that went away simply hears nothing more.
    QPointer<AISettingsForm> form(this);
    QSCore::startBackgroundTask(
        this,
        [provider, seconds, form](const QSCore::CancelToken& cancel) {
            return QSAgents::ConnectionTester::run(
                *provider, seconds, cancel,
                [form](const QString& name) {
                    // Progress arrives on the worker thread. Each report is handed to the main
                    // thread and dropped if the form no longer exists.
                    QSCore::runOnMainThread([&] {
                        if (form)
                            form->checkStarting(name);
                    });
                },
                [form](const ConnectionCheck& check) {
                    QSCore::runOnMainThread([&] {
                        if (form)
                            form->checkFinished(check);
                    });
                });
        },
        [this](const QList<ConnectionCheck>&) { testEnded(); });
}

void AISettingsForm::checkStarting(const QString& name)
{
    // The name of the check under way; `testEnded` clears it.
    m_currentCheck = name;
    emit changed();
}

void AISettingsForm::checkFinished(const ConnectionCheck& check)
{
    // Checks are appended in the order they finish.
    m_checks.append(check);
    emit changed();
}

void AISettingsForm::testEnded()
{
    // Allows a new test and clears the running check's name.
    m_testing = false;
    m_currentCheck.clear();
    emit changed();
}

} // namespace Quillstar
