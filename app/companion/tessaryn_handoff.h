#pragma once

#include "companion/desktop_entry.h"
#include "companion/tessaryn_handoff_file.h"
#include "companion/tessaryn_product.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The rules around handing an action to the companion application Tessaryn.
namespace TessarynHandoff {

// The companion's desktop entry, by its application id.
inline constexpr auto desktopID = "com.tessaryn.app.desktop";
// The maker's page about the companion.
inline constexpr auto website = "https://tessaryn.com";
inline constexpr auto unmatchedExtension = "unmatched";
inline constexpr auto fileExtension = "json";

// Writes the record as `<action id>.json` into the inbox folder (creating it),
// after removing an `<action id>.unmatched` left from an earlier attempt.
// The reason on failure; the companion never sees half a file.
std::optional<QString> write(const TessarynHandoffFile& file, const QString& inboxFolder);

// Whether the action is offered for hand-off: its own flag when set, else
// whether its title and channel name work a coding agent can do.
bool isDelegatable(const GrowthAction& action);

// The companion product the product corresponds to: the remembered one,
// else the one with the product's own id (an imported product).
std::optional<TessarynProduct> match(const Product& product, const QList<TessarynProduct>& products);
// The one companion product with the same name, trimmed and regardless of
// case; nothing when none or several have it.
std::optional<TessarynProduct> suggestedMatch(const Product& product, const QList<TessarynProduct>& products);

// The installed companion; nothing when it is not installed.
std::optional<DesktopEntry> appEntry();
// Whether the companion can take hand-offs here: with the folder override,
// whether its database is in that folder; otherwise also when it is installed.
bool isAvailable();
// Starts the companion, unless the folder override is in force or it is not
// installed; the launch is not awaited. Whether a launch was started.
bool openTessaryn();

} // namespace TessarynHandoff

} // namespace Quillstar
