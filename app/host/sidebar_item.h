#pragma once

#include <QHashFunctions>
#include <QUuid>
#include <optional>

namespace Quillstar {

// An entry of the main window's sidebar: the overview or one product.
struct SidebarItem {
    std::optional<QUuid> productID; // absent for the overview

    static SidebarItem overview() { return {}; }
    static SidebarItem product(const QUuid& id) { return {id}; }

    bool isOverview() const { return !productID.has_value(); }

    bool operator==(const SidebarItem&) const = default;
};

inline size_t qHash(const SidebarItem& item, size_t seed = 0)
{
    return item.productID ? qHashMulti(seed, 1, *item.productID) : qHashMulti(seed, 0);
}

} // namespace Quillstar
