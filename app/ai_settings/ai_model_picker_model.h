#pragma once

#include "agents/agent_result.h"
#include "core/background_task.h"
#include "agents/model_option.h"
#include "domain/connection_key.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

class AISettings;

// The state and rules of the model chooser of one connection in the AI
// settings form: the models the connection's provider offers, asked for live
// with the key typed in the form (or the saved key), and a free model name
// for anything the list does not hold.
//
// The model text belongs to the form; the picker reads and writes it through
// the binding it is given and stores nothing. Listing models is not an AI
// job: it is not metered and leaves no usage record. Main thread only; the
// provider is built and asked on a worker thread (the keyring may keep it
// waiting), and a picker that goes away cancels its fetch and never hears
// the answer.
class AIModelPickerModel : public QObject {
    Q_OBJECT

public:
    // The list entry that opens the model name field; never written into the model.
    static constexpr auto otherTag = "__other_model__";
    static constexpr auto otherTitle = "Other…";
    static constexpr auto modelLabel = "Model";
    static constexpr auto modelNameLabel = "Model name";
    static constexpr auto refreshTitle = "Refresh Models";
    static constexpr auto chooseModelTitle = "Choose a model";
    static constexpr auto toolDefaultTitle = "Tool's default";
    static constexpr auto exactModelPrompt = "Exact model name";
    static constexpr auto toolDefaultPrompt = "Tool default";
    static constexpr auto enterKeyNote = "Enter an API key, then refresh models.";
    static constexpr auto staleKeyNote = "Refresh to list models for this key.";
    static constexpr auto noModelsNote = "No models returned. Check the connection or enter a model name.";
    static constexpr auto claudePlanCaption = "Available Claude models depend on your plan.";

    struct ModelBinding {
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };

    // `apiKey` gives the key typed in the form at the moment it is asked;
    // `executablePath` is the connection's saved tool path (empty: the tool
    // is looked up as usual).
    AIModelPickerModel(const AISettings& settings, QSCore::ConnectionKey connection, ModelBinding model,
                       std::function<QString()> apiKey, QString executablePath, QObject* parent = nullptr);
    ~AIModelPickerModel() override;

    const QSCore::ConnectionKey& connection() const { return m_connection; }
    const QString& executablePath() const { return m_executablePath; }
    const QList<QSAgents::ModelOption>& models() const { return m_models; }
    bool loading() const { return m_loading; }
    bool custom() const { return m_custom; }
    const std::optional<QString>& note() const { return m_note; }

    QString modelText() const;
    void setModelText(const QString& text);

    // The value the list shows as chosen: the other-tag while the name field
    // is open or the model is not in the list, otherwise the model text.
    QString selection() const;
    // Choosing the other-tag only opens the name field; any other value
    // becomes the model text.
    void setSelection(const QString& value);

    // The list's first entry ("Choose a model", "Tool's default") and the
    // name field's prompt ("Exact model name", "Tool default").
    QString emptyEntryTitle() const;
    QString fieldPrompt() const;
    // Whether the plan caption of the Claude plan is shown.
    bool showsPlanCaption() const;

    // Fetches the list; does nothing while a fetch is under way.
    void load();
    // The form's key changed: the list made with the old key is dropped
    // until the user refreshes.
    void apiKeyChanged();

signals:
    void changed();

private:
    void deliver(const QSAgents::AgentResult<QList<QSAgents::ModelOption>>& answer,
                 const std::optional<QString>& keyUsed);
    void finish();

    const AISettings& m_settings;
    QSCore::ConnectionKey m_connection;
    ModelBinding m_model;
    std::function<QString()> m_apiKey;
    QString m_executablePath;

    QList<QSAgents::ModelOption> m_models;
    bool m_loading = false;
    bool m_custom = false;
    std::optional<QString> m_note;
    QSCore::BackgroundTask m_task;
};

} // namespace Quillstar
