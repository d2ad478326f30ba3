#pragma once

#include "data/product.h"

#include <QString>
#include <optional>

namespace Quillstar {

// The AI job that turns a product and its chosen channels into a plan.
namespace PlanRequest {

// The one link of a product that AI requests offer and new posts show: the
// website when it normalises to a usable link, else the first usable link,
// else nothing.
std::optional<QString> productLink(const Product& product);

} // namespace PlanRequest

} // namespace Quillstar
