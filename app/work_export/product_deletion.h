#pragma once

#include "work_store_set.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

class UserDefaults;

// Deleting a product with everything that belongs to it.
namespace ProductDeletion {

inline constexpr auto deleteButton = "Delete Product";
inline constexpr auto message = "Its actions, channels, goals, results and research schedule are deleted too. "
                                "This cannot be undone. Export your work first if you want a copy.";
// The user-defaults key that remembers a product's Search Console property
// is this followed by the product's id.
inline constexpr auto searchPropertyPrefix = "search.property.";

// "Delete " + the product's name + "?"; "Delete product?" while none is held.
QString confirmationTitle(const std::optional<QString>& productName);

// Removes the product's schedule, actions, findings and measurements, then
// the product, then its remembered Search Console property. Stops at the
// first store that fails, which keeps its sentence; the product goes last,
// so it stays listed and deleting it again repeats the whole sequence.
// True when everything was removed.
bool run(const QUuid& productID, const WorkStoreSet& stores, UserDefaults& defaults);

} // namespace ProductDeletion

} // namespace Quillstar
