#pragma once

#include "data/product.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

namespace Quillstar {

// The choice of companion products to import, apart from drawing. A product
// whose id is already stored counts as added and can never be chosen.
class ImportSheetModel {
public:
    static constexpr auto title = "Import from Tessaryn";
    static constexpr auto confirmTitle = "Import";
    static constexpr auto introduction = "Products you have already added stay as they are.";
    static constexpr auto emptyTitle = "No products found in Tessaryn";
    static constexpr auto selectAllTitle = "Select All";
    static constexpr auto deselectAllTitle = "Deselect All";
    static constexpr auto alreadyAdded = "Already added";

    // Every candidate not yet added starts chosen.
    ImportSheetModel(QList<Product> candidates, QSet<QUuid> existingIDs);

    const QList<Product>& candidates() const { return m_candidates; }
    bool isAlreadyAdded(const QUuid& id) const { return m_existingIDs.contains(id); }
    bool isSelected(const QUuid& id) const { return m_selected.contains(id); }
    const QSet<QUuid>& eligibleIDs() const { return m_eligibleIDs; }

    // Ticks or unticks a candidate; an added one stays unticked.
    void setSelected(const QUuid& id, bool selected);
    void selectAll() { m_selected = m_eligibleIDs; }
    void deselectAll() { m_selected.clear(); }

    bool canSelectAll() const { return !m_eligibleIDs.isEmpty() && m_selected != m_eligibleIDs; }
    bool canDeselectAll() const { return !m_selected.isEmpty(); }
    bool canImport() const { return !m_selected.isEmpty(); }
    // "3 selected".
    QString countText() const;
    // The ticked candidates in the candidates' order.
    QList<Product> chosen() const;

private:
    QList<Product> m_candidates;
    QSet<QUuid> m_existingIDs;
    QSet<QUuid> m_eligibleIDs;
    QSet<QUuid> m_selected;
};

} // namespace Quillstar
