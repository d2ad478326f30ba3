#pragma once

#include "json_store.h"
#include "product.h"

namespace Quillstar {

// The user's products, kept in products.json.
class ProductStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "products.json";

    explicit ProductStore(std::optional<QString> file = std::nullopt, QObject* parent = nullptr);

    const QList<Product>& products() const { return m_products; }

    // Replaces the product with the same id in place, or appends it.
    bool save(const Product& product);
    // Removes the product with that id; rewrites the file even when none matched.
    bool delete_(const QUuid& id);
    // Adds the products whose ids are new; the number added, nothing on failure.
    std::optional<int> importProducts(const QList<Product>& products);

private:
    void load();

    QList<Product> m_products;
};

} // namespace Quillstar
