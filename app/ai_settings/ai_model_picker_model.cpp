/*
 * Holds the model choice of one connection for the settings form and fetches the provider's model
 * list in the background. The model text lives behind the binding's getter and setter; this object
 * adds the fetched list, the other-entry choice, a note and the loading flag, emitting changed
 * after each change. load fetches with the key typed at that moment, and deliver keeps the list
 * only if that key is still the one typed.
 */
#include "ai_model_picker_model.h"

#include "agents/api_key_text.h"
#include "ai_settings/ai_settings.h"

#include <QSet>

namespace Quillstar {

using QSAgents::ModelOption;
using QSCore::ConnectionMode;

namespace {

QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

// The key as the form's fields give it: nothing typed means the saved key.
std::optional<QString> typedKey(const std::function<QString()>& apiKey)
{
    const QString key = QSAgents::APIKeyText::trimmed(apiKey ? apiKey() : QString());
    return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
}

// The provider's order, without entries that have no id and without repeats.
QList<ModelOption> usable(const QList<ModelOption>& answer)
{
    QList<ModelOption> models;
    QSet<QString> seen;
    for (const ModelOption& option : answer) {
        if (option.id.isEmpty() || seen.contains(option.id))
            continue;
        seen.insert(option.id);
        models.append(option);
    }
    return models;
}

} // namespace

AIModelPickerModel::AIModelPickerModel(const AISettings& settings, QSCore::ConnectionKey connection,
                                       ModelBinding model, std::function<QString()> apiKey, QString executablePath,
                                       QObject* parent)
    : QObject(parent), m_settings(settings), m_connection(connection), m_model(std::move(model)),
      m_apiKey(std::move(apiKey)), m_executablePath(std::move(executablePath))
{
}

AIModelPickerModel::~AIModelPickerModel()
{
    // The fetch's completion captures this object; deliver also checks this cancelled state first.
    m_task.cancel();
}

QString AIModelPickerModel::modelText() const
{
    return m_model.get ? m_model.get() : QString();
}

void AIModelPickerModel::setModelText(const QString& text)
{
    if (m_model.set)
        m_model.set(text);
    emit changed();
}

QString AIModelPickerModel::selection() const
{
    const QString other = text(otherTag);
    // Once the other entry is picked it stays chosen even if the typed name matches a listed id.
    // Otherwise, with models a and b: text a gives a, text c gives the other tag, no text gives
    // the empty first entry.
    if (m_custom)
        return other;
    const QString model = modelText();
    if (model.isEmpty())
        return model;
    for (const ModelOption& option : m_models)
        if (option.id == model)
            return model;
    return other;
}

void AIModelPickerModel::setSelection(const QString& value)
{
    // Picking the other entry leaves the model text alone, so the name field starts from the
    // current name; any other pick, the empty entry included, writes its id.
    m_custom = value == text(otherTag);
    if (!m_custom && m_model.set)
        m_model.set(value);
    emit changed();
}

QString AIModelPickerModel::emptyEntryTitle() const
{
    return text(m_connection.mode == ConnectionMode::apiKey ? chooseModelTitle : toolDefaultTitle);
}

QString AIModelPickerModel::fieldPrompt() const
{
    return text(m_connection.mode == ConnectionMode::apiKey ? exactModelPrompt : toolDefaultPrompt);
}

bool AIModelPickerModel::showsPlanCaption() const
{
    return m_connection == QSCore::ConnectionKey{QSCore::AIProvider::anthropic, ConnectionMode::plan};
}

void AIModelPickerModel::apiKeyChanged()
{
    // A list fetched with the old key no longer holds, so it is dropped and the name field
    // replaces it until the next fetch.
    m_models.clear();
    m_note = text(staleKeyNote);
    emit changed();
}

void AIModelPickerModel::load()
{
    if (m_loading)
        return;
    m_loading = true;
    // changed goes out before the work starts, so the view shows the wheel and disables refresh.
    m_note.reset();
    emit changed();

    // Read now and handed to deliver, which compares it with the key typed when the answer
    // arrives.
    const std::optional<QString> key = typedKey(m_apiKey);
    const QSCore::AIConnection connection = QSCore::AIConnection::forKey(
        m_connection, true, modelText(), m_executablePath, std::nullopt, std::nullopt, std::nullopt);
    using Answer = QSAgents::AgentResult<QList<ModelOption>>;
    m_task = QSCore::startBackgroundTask(
        this,
        [factory = m_settings.providerFactory(), connection, key](const QSCore::CancelToken& cancel) -> Answer {
            auto made = factory(connection, key, false);
            if (made.hasError())
                return made.error();
            if (!made.hasValue())
                return QSAgents::Cancelled{};
            return made.value()->availableModels(cancel);
        },
        [this, key](const Answer& answer) { deliver(answer, key); });
}

void AIModelPickerModel::deliver(const QSAgents::AgentResult<QList<ModelOption>>& answer,
                                 const std::optional<QString>& keyUsed)
{
    // A cancelled fetch only clears the loading flag; the list and note stay as they were.
    if (m_task.isCancelled() || answer.isCancelled()) {
        finish();
        return;
    }
    // No provider: the list stays empty and the name field usable.
    if (answer.hasError()) {
        m_models.clear();
        // An API key connection always shows the enter-key note; other modes show the error's own
        // description.
        m_note = m_connection.mode == ConnectionMode::apiKey ? text(enterKeyNote) : answer.error().description();
        finish();
        return;
    }
    // A key edited while the list was on its way makes the list stale.
    if (typedKey(m_apiKey) != keyUsed) {
        m_note = text(staleKeyNote);
        finish();
        return;
    }
    m_models = usable(answer.value());
    // A list with no usable entry gets a note, and the view then shows the name field instead.
    if (m_models.isEmpty())
        m_note = text(noModelsNote);
    finish();
}

void AIModelPickerModel::finish()
{
    m_loading = false;
    emit changed();
}

} // namespace Quillstar
