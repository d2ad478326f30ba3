#include "plan_request.h"

namespace Quillstar::PlanRequest {

std::optional<QString> productLink(const Product& product)
{
    if (auto website = ProductLink::normalized(product.website))
        return website;
    const QList<ProductLink> links = product.usableLinks();
    if (!links.isEmpty())
        return links.first().url;
    return std::nullopt;
}

} // namespace Quillstar::PlanRequest
