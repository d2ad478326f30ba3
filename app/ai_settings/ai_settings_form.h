#pragma once

#include "agents/connection_check.h"
#include "ai_settings/ai_model_picker_model.h"
#include "domain/connection_key.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

class AISettings;
class AIUsageStore;

// The state and rules of the AI tab of the settings window, without its
// widgets: the research connection with its model, key, fallback, budget and
// prices; the optional separate planning connection with its own; the
// connection test and its result rows; and the status line of Save.
//
// The form edits copies. It reads the settings store when it is made (and
// again for a connection the user switches to), and the store changes only
// when Save succeeds. Any edit forgets an earlier "Saved" and the last test's
// rows. Main thread only; a connection test runs on a worker thread, metered
// like any AI job, and its rows arrive here one by one as the checks finish.
class AISettingsForm : public QObject {
    Q_OBJECT

public:
    // Labels and sentences of the form.
    static constexpr auto connectionHeader = "AI connection";
    static constexpr auto connectionLabel = "Connection";
    static constexpr auto connectionAccessibleName = "AI connection";
    static constexpr auto planningAccessibleName = "Planning connection";
    static constexpr auto apiKeyLabel = "API key";
    static constexpr auto apiKeyPlaceholder = "Leave blank to keep the saved key";
    static constexpr auto fallbackLabel = "Fallback";
    static constexpr auto noneTitle = "None";
    static constexpr auto chooseAITitle = "Choose an AI";
    static constexpr auto plansGroup = "Personal plans";
    static constexpr auto apiAccountsGroup = "API accounts";
    static constexpr auto researchOnlyFooter = "Used for web research.";
    static constexpr auto everythingFooter = "Used for research, plans and drafts.";
    static constexpr auto apiKeyFooter = "The API key is stored in your keyring. You pay the provider directly.";
    static constexpr auto planFooter = "This connection uses the sign-in of the command-line tool installed on this computer.";
    static constexpr auto costHeader = "Estimated cost";
    static constexpr auto inputPriceLabel = "Input price per million tokens (USD)";
    static constexpr auto outputPriceLabel = "Output price per million tokens (USD)";
    static constexpr auto budgetLabel = "Monthly budget (USD)";
    static constexpr auto budgetPlaceholder = "No limit";
    static constexpr auto usedLabel = "Used this month";
    static constexpr auto unpricedUsage = "Includes requests without a price";
    static constexpr auto enterPrices = "Enter prices to estimate";
    static constexpr auto costFooter = "Estimates use the prices you enter. Search fees, other charges and use outside "
                                       "this app are not included, and one request can exceed the budget.";
    static constexpr auto separatePlanningLabel = "Use a different AI for planning";
    static constexpr auto toolPathLabel = "Command-line tool";
    static constexpr auto toolPathClear = "Clear";
    static constexpr auto toolPathFooter =
        "This tool path was set by an import. Clear it to use the tool found on this computer.";
    static constexpr auto testHeader = "Connection test";
    static constexpr auto testTitle = "Test Connection";
    static constexpr auto testPlanningTitle = "Test Planning Connection";
    static constexpr auto testingTitle = "Testing…";
    static constexpr auto startingCheck = "Starting…";
    static constexpr auto testNote = "Sends short test requests. Charges may apply; no product details are sent.";
    static constexpr auto importTitle = "Import AI Settings from Tessaryn…";
    static constexpr auto saveTitle = "Save";
    static constexpr auto savedTitle = "Saved";

    // Refusals of Save and of the connection test.
    static constexpr auto choosePlanning = "Choose an AI for planning or turn off the separate planning option.";
    static constexpr auto invalidNumbers = "Enter valid numbers for the budget and prices.";
    static constexpr auto invalidPlanningNumbers = "Enter valid planning budget and prices.";
    static constexpr auto invalidPlanningBudget = "A planning budget needs a positive amount and both token prices.";
    static constexpr auto invalidBudget = "A token budget needs a positive amount and both token prices.";
    static constexpr auto invalidPrice = "Token prices must be zero or greater.";

    // Seconds each test check may take: a command-line agent starts slowly.
    static constexpr double apiKeyCheckSeconds = 90;
    static constexpr double planCheckSeconds = 180;

    // One entry of a connection chooser: the title shown and the id chosen.
    struct Choice {
        QString title;
        QString id;
        bool operator==(const Choice&) const = default;
    };
    // A chooser's entries: an optional first entry, then two titled groups.
    struct Choices {
        std::optional<Choice> first;
        QList<Choice> plans;
        QList<Choice> apiAccounts;
        bool operator==(const Choices&) const = default;
    };

    AISettingsForm(AISettings& settings, AIUsageStore& usage, QObject* parent = nullptr);
    ~AISettingsForm() override;

    // --- The fields, as the user edits them ---------------------------------
    const QString& selectedID() const { return m_selectedID; }
    const QString& model() const { return m_model; }
    const QString& apiKey() const { return m_apiKey; }
    const QString& fallbackID() const { return m_fallbackID; }
    const QString& budget() const { return m_budget; }
    const QString& inputPrice() const { return m_inputPrice; }
    const QString& outputPrice() const { return m_outputPrice; }
    bool separatePlanning() const { return m_separatePlanning; }
    const QString& planningID() const { return m_planningID; }
    const QString& planningModel() const { return m_planningModel; }
    const QString& planningKey() const { return m_planningKey; }
    const QString& planningBudget() const { return m_planningBudget; }
    const QString& planningInput() const { return m_planningInput; }
    const QString& planningOutput() const { return m_planningOutput; }

    // Choosing another research connection loads its stored values and drops
    // a key typed for the last one; it also leaves the fallback and the
    // planning choice when they name the new connection.
    void setSelectedID(const QString& id);
    void setModel(const QString& model);
    void setApiKey(const QString& key);
    void setFallbackID(const QString& id);
    void setBudget(const QString& text);
    void setInputPrice(const QString& text);
    void setOutputPrice(const QString& text);
    // Turning the switch off clears the planning choice.
    void setSeparatePlanning(bool on);
    // Choosing a planning connection loads its stored values.
    void setPlanningID(const QString& id);
    void setPlanningModel(const QString& model);
    void setPlanningKey(const QString& key);
    void setPlanningBudget(const QString& text);
    void setPlanningInput(const QString& text);
    void setPlanningOutput(const QString& text);

    // --- What the form shows -------------------------------------------------
    // The research connection, when it is one of the research choices.
    std::optional<QSCore::ConnectionKey> selected() const;
    // The planning connection, when one of the seven is chosen.
    std::optional<QSCore::ConnectionKey> planningConnection() const;
    bool selectedUsesKey() const;
    bool planningUsesKey() const;

    Choices connectionChoices() const;
    Choices fallbackChoices() const;
    Choices planningChoices() const;

    // The two footer lines of the connection section.
    QString roleFooter() const;
    QString keyFooter() const;
    // The value of the "Used this month" line.
    QString usageText() const;

    // The saved tool paths of the two connections (set only by imports),
    // shown so that the user can see them and clear them.
    QString researchToolPath() const;
    QString planningToolPath() const;
    void clearResearchToolPath();
    void clearPlanningToolPath();

    // The model pickers, made afresh whenever their connection changes;
    // none while there is no connection to list models for.
    AIModelPickerModel* researchPicker() const { return m_researchPicker; }
    AIModelPickerModel* planningPicker() const { return m_planningPicker; }

    bool testing() const { return m_testing; }
    const QString& currentCheck() const { return m_currentCheck; }
    const QString& checkedConnection() const { return m_checkedConnection; }
    const QList<QSAgents::ConnectionCheck>& checks() const { return m_checks; }
    bool canTest() const;
    bool canTestPlanning() const;
    // Whether the settings window should grow: while a test runs or shows rows.
    bool expanded() const { return m_testing || !m_checks.isEmpty(); }

    const std::optional<QString>& error() const { return m_error; }
    // The last confirmed import's result line; none before the first.
    const std::optional<QString>& importStatus() const { return m_importStatus; }
    bool saved() const { return m_saved; }

    // --- Actions -------------------------------------------------------------
    // Checks the form and stores it; closes the window through `dismiss` on
    // success, shows the refusal in the status line otherwise.
    bool save();
    // Tests the research connection, or the planning connection, exactly as
    // typed (connection, model, key, budget and prices), before anything is
    // saved. Returns at once; the rows arrive as the checks finish.
    void testConnection(bool planning);

    // The companion's AI settings could not be read: the sentence goes to
    // the status line and the last import's line stays.
    void importFailed(const QString& sentence) { fail(sentence); }
    // An import wrote what was missing into the settings: the store's model
    // follows, the models, budgets and prices of both chosen connections are
    // read again (typed keys and the chosen connections stay), and
    // `resultLine` becomes the import's line. Nothing is saved: the import
    // already wrote its values.
    void importApplied(const QString& resultLine);

    // Closes the settings window.
    std::function<void()> dismiss;

signals:
    // Any value of the form changed.
    void changed();
    // A picker was made afresh or removed; the old one is gone.
    void researchPickerChanged();
    void planningPickerChanged();

private:
    // The values whose change counts as an edit.
    QStringList editableValues() const;
    // Runs a change; when it changed what the user edits, "Saved" and the
    // test rows go. Nested changes count once, at the outermost.
    void edit(const std::function<void()>& change);
    void setIfChanged(QString& field, const QString& value);

    void loadResearchValues();
    void loadPlanningValues();
    void rebuildResearchPicker();
    void rebuildPlanningPicker();
    void fail(const QString& sentence);

    void checkStarting(const QString& name);
    void checkFinished(const QSAgents::ConnectionCheck& check);
    void testEnded();

    AISettings& m_settings;
    AIUsageStore& m_usage;

    QString m_selectedID;
    QString m_model;
    QString m_apiKey;
    QString m_fallbackID;
    QString m_budget;
    QString m_inputPrice;
    QString m_outputPrice;
    bool m_separatePlanning = false;
    QString m_planningID;
    QString m_planningModel;
    QString m_planningKey;
    QString m_planningBudget;
    QString m_planningInput;
    QString m_planningOutput;

    bool m_testing = false;
    QString m_currentCheck;
    QString m_checkedConnection;
    QList<QSAgents::ConnectionCheck> m_checks;
    std::optional<QString> m_error;
    std::optional<QString> m_importStatus;
    bool m_saved = false;

    QPointer<AIModelPickerModel> m_researchPicker;
    QPointer<AIModelPickerModel> m_planningPicker;
    int m_editDepth = 0;
};

} // namespace Quillstar
