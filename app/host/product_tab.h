#pragma once

#include <QString>
#include <array>
#include <optional>

namespace Quillstar {

// The tabs of a product screen. The title is also the tab's identity.
enum class ProductTab { plan, channels, results, details };

// Every tab, in the order the product screen and the menu show them.
inline constexpr std::array<ProductTab, 4> allProductTabs = {
    ProductTab::plan, ProductTab::channels, ProductTab::results, ProductTab::details,
};

QString title(ProductTab tab);

// The tab with exactly that title (case-sensitive); nothing for any other text.
std::optional<ProductTab> productTab(QStringView title);

} // namespace Quillstar
