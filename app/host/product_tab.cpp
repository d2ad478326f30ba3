/*
 * Maps product tabs to their titles and back, with the title serving as the tab's identity.
 */
#include "product_tab.h"

namespace Quillstar {

QString title(ProductTab tab)
{
    switch (tab) {
    case ProductTab::plan:
        return QStringLiteral("Plan");
    case ProductTab::channels:
        return QStringLiteral("Channels");
    case ProductTab::results:
        return QStringLiteral("Results");
    case ProductTab::details:
        return QStringLiteral("Details");
    }
    return {};
}

std::optional<ProductTab> productTab(QStringView text)
{
    // A linear search over the four tabs; "plan" finds nothing, because the comparison is
    // case-sensitive.
    for (const ProductTab tab : allProductTabs) {
        if (title(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace Quillstar
