#pragma once

#include "companion/tessaryn_ai_import.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Quillstar {

// The AI settings import sheet's choices, apart from drawing: which of the
// companion's connections to copy, and whether to copy their saved keys.
class TessarynAIImportModel {
public:
    static constexpr auto title = "Import AI settings";
    static constexpr auto introduction =
        "Choose connections to copy from Tessaryn. Existing settings and keys here are kept.";
    static constexpr auto copyKeysTitle = "Copy saved API keys from the keyring";
    // Shown while keys are to be copied; the desktop keyring asks once, to unlock.
    static constexpr auto keyringPrompt = "The keyring may ask for your login password before the keys are copied.";
    static constexpr auto copiedWhenMissing =
        "Models, custom command paths, token prices and budgets are copied when missing. Budgets track each app "
        "separately. Active connections stay unchanged; review any paused research schedules after importing.";
    static constexpr auto nothingFound = "No saved AI connections found.";
    static constexpr auto importTitle = "Import";
    static constexpr auto allKept = "AI settings imported. Existing settings and keys were kept.";
    static constexpr auto messagesLeadIn = "Settings imported. ";

    // Every connection starts chosen, and keys are copied.
    explicit TessarynAIImportModel(QList<ImportedAIConnection> items);

    const QList<ImportedAIConnection>& items() const { return m_items; }
    bool isSelected(const QString& id) const { return m_selected.contains(id); }
    void setSelected(const QString& id, bool selected);
    bool copyKeys() const { return m_copyKeys; }
    void setCopyKeys(bool copyKeys) { m_copyKeys = copyKeys; }

    bool canImport() const { return !m_selected.isEmpty(); }
    // The chosen connections in the list's order.
    QList<ImportedAIConnection> chosen() const;

    // "Claude API".
    static QString rowTitle(const ImportedAIConnection& item);
    // "Default model · Enabled in Tessaryn".
    static QString rowDetail(const ImportedAIConnection& item);
    // The settings form's line after an import, from the messages of `apply`.
    static QString resultLine(const QStringList& messages);

private:
    QList<ImportedAIConnection> m_items;
    QSet<QString> m_selected;
    bool m_copyKeys = true;
};

} // namespace Quillstar
