/*
 * Holds the AI import choice as a set of connection ids over the previewed list, starting with
 * every id selected and key copying on. chosen returns the selected items in list order; the
 * static helpers format the row texts and the line shown after apply.
 */
#include "tessaryn_ai_import_model.h"

namespace Quillstar {

TessarynAIImportModel::TessarynAIImportModel(QList<ImportedAIConnection> items) : m_items(std::move(items))
{
    for (const ImportedAIConnection& item : m_items)
        m_selected.insert(item.id());
}

void TessarynAIImportModel::setSelected(const QString& id, bool selected)
{
    // Any id is accepted, so chosen only returns ids that also belong to an item.
    if (selected)
        m_selected.insert(id);
    else
        m_selected.remove(id);
}

QList<ImportedAIConnection> TessarynAIImportModel::chosen() const
{
    QList<ImportedAIConnection> result;
    for (const ImportedAIConnection& item : m_items)
        if (m_selected.contains(item.id()))
            result.append(item);
    return result;
}

QString TessarynAIImportModel::rowTitle(const ImportedAIConnection& item)
{
    return item.connection.key().title();
}

QString TessarynAIImportModel::rowDetail(const ImportedAIConnection& item)
{
    // An empty model text is shown as "Default model".
    const QString model = item.connection.model.isEmpty() ? QStringLiteral("Default model") : item.connection.model;
    // A connection with model "m1" that is switched off reads "m1 · Disabled in Tessaryn".
    return model + QStringLiteral(" \u00b7 ") + (item.connection.isEnabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"))
           + QStringLiteral(" in Tessaryn");
}

QString TessarynAIImportModel::resultLine(const QStringList& messages)
{
    if (messages.isEmpty())
        return QString::fromUtf8(allKept);
    // Messages are joined by single spaces after the lead-in, e.g. "Settings imported. A: no saved
    // key found. B: no saved key found."
    return QString::fromUtf8(messagesLeadIn) + messages.join(u' ');
}

} // namespace Quillstar
