/*
 * Keeps the import choice as sets of ids. Candidates whose id is not among the existing ids are
 * eligible, and the selection is always a subset of the eligible set because only eligible ids are
 * ever inserted.
 */
#include "import_sheet_model.h"

namespace Quillstar {

ImportSheetModel::ImportSheetModel(QList<Product> candidates, QSet<QUuid> existingIDs)
    : m_candidates(std::move(candidates)), m_existingIDs(std::move(existingIDs))
{
    // Candidates that share an id collapse into one entry of the eligible set.
    for (const Product& candidate : m_candidates)
        if (!m_existingIDs.contains(candidate.id))
            m_eligibleIDs.insert(candidate.id);
    m_selected = m_eligibleIDs;
}

void ImportSheetModel::setSelected(const QUuid& id, bool selected)
{
    if (!selected)
        m_selected.remove(id);
    else if (m_eligibleIDs.contains(id))
        m_selected.insert(id);
}

QString ImportSheetModel::countText() const
{
    // Counts selected ids, so two candidates sharing an id count once.
    return QString::number(m_selected.size()) + QStringLiteral(" selected");
}

QList<Product> ImportSheetModel::chosen() const
{
    QList<Product> result;
    // Walks the candidates rather than the set so the result keeps their order.
    for (const Product& candidate : m_candidates)
        if (m_selected.contains(candidate.id))
            result.append(candidate);
    return result;
}

} // namespace Quillstar
