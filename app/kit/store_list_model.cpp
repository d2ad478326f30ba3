/*
 * Keeps only a row count: each store change calls reload, which wraps the subclass's loadRows in a
 * model reset so every view fetches all rows again.
 */
#include "store_list_model.h"

#include "data/json_store.h"

namespace Quillstar {

StoreListModel::StoreListModel(JsonStore& store, QObject* parent) : QAbstractListModel(parent)
{
    connect(&store, &JsonStore::changed, this, &StoreListModel::reload);
}

int StoreListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

void StoreListModel::reload()
{
    beginResetModel();
    m_rows = loadRows();
    endResetModel();
}

} // namespace Quillstar
