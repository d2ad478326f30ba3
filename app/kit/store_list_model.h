#pragma once

#include <QAbstractListModel>

namespace Quillstar {

class JsonStore;

// The base of a list model that shows one store's records (actions, findings,
// library records): a subclass keeps a copy of the rows it shows, refreshes it
// in `reload()` and answers `data()` from it. The rows are reloaded whenever
// the store publishes a change, so a long list is read from the store once
// per change, never once per row drawn.
class StoreListModel : public QAbstractListModel {
    Q_OBJECT

public:
    int rowCount(const QModelIndex& parent = {}) const final;

protected:
    // Call `reload()` from the subclass's constructor to fill the first rows.
    explicit StoreListModel(JsonStore& store, QObject* parent = nullptr);

    // Copies the rows from the store; returns how many there are.
    virtual int loadRows() = 0;
    // Replaces every row with a fresh copy from the store.
    void reload();

private:
    int m_rows = 0;
};

} // namespace Quillstar
