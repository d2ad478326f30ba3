/*
 * Keeps the user's product list as one JSON store: the constructor reads the file once, and each
 * change copies the whole list, edits the copy and hands it to persist, which writes it and only
 * then replaces the published list. A locked store refuses every change with a sentence naming the
 * kind of change, and a failed write reports a lead-in naming the operation.
 */
#include "product_store.h"

#include <QSet>

namespace Quillstar {

namespace {

// Lead-ins end with a space because the reason is appended straight after them.
const QString openFailure = QStringLiteral("Your products could not be opened. No changes will be saved. ");
const QString refusedChange = QStringLiteral("Your products could not be opened, so changes cannot be saved.");
const QString refusedImport = QStringLiteral("Your products could not be opened, so imports cannot be saved.");
const QString saveFailure = QStringLiteral("Your changes could not be saved. ");
const QString deleteFailure = QStringLiteral("The product could not be deleted. ");
const QString importFailure = QStringLiteral("The imported products could not be saved. ");

} // namespace

ProductStore::ProductStore(std::optional<QString> file, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent)
{
    load();
}

void ProductStore::load()
{
    // On a missing or unreadable file the list stays empty; only the unreadable case locks the
    // store.
    if (auto products = readFile<QList<Product>>(openFailure))
        m_products = std::move(*products);
}

bool ProductStore::save(const Product& product)
{
    // Checked before copying the list; persist would refuse with the same sentence anyway.
    if (!canSave())
        return refuse(refusedChange);
    QList<Product> next = m_products;
    const auto it = std::find_if(next.begin(), next.end(), [&](const Product& p) { return p.id == product.id; });
    if (it != next.end())
        *it = product;
    else
        next.append(product);
    return persist(m_products, std::move(next), {refusedChange, saveFailure});
}

bool ProductStore::delete_(const QUuid& id)
{
    if (!canSave())
        return refuse(refusedChange);
    QList<Product> next = m_products;
    // Drops every product with that id, so duplicate ids go together.
    next.removeIf([&](const Product& p) { return p.id == id; });
    // Deleting never recreates a data folder that has gone away.
    return persist(m_products, std::move(next), {refusedChange, deleteFailure, false});
}

std::optional<int> ProductStore::importProducts(const QList<Product>& products)
{
    if (!canSave()) {
        refuse(refusedImport);
        return std::nullopt;
    }
    // known also grows with each added product, so an id repeated within the import is added once.
    QSet<QUuid> known;
    for (const Product& p : m_products)
        known.insert(p.id);
    QList<Product> next = m_products;
    int added = 0;
    for (const Product& p : products) {
        if (known.contains(p.id))
            continue;
        known.insert(p.id);
        next.append(p);
        ++added;
    }
    // Nothing new means no write and 0, not nothing, so a locked-free store with no new ids never
    // touches the file.
    if (added == 0)
        return 0;
    // A failed write gives nothing rather than 0, so callers can tell a failure from an import
    // with no new products.
    if (!persist(m_products, std::move(next), {refusedImport, importFailure}))
        return std::nullopt;
    return added;
}

} // namespace Quillstar
