#pragma once

#include "data/info_list.h"

#include <QString>
#include <optional>

namespace Quillstar {

// The appearance a development build can be forced into for a run, so both
// looks can be checked without changing the desktop's settings.
namespace Appearance {

enum class Mode { light, dark };

inline constexpr auto environmentVariable = "QSX_APPEARANCE";

// The forced appearance: only when the information list carries the
// development data folder key (any value, even an empty one) and the
// variable is exactly "dark" or "light".
std::optional<Mode> forced(const InfoList& list, const std::optional<QString>& variable);

// Reads the variable and applies the override to the running application;
// without one the desktop's own appearance stays.
void applyOverride();

// Gives the whole application the light or dark look.
void apply(Mode mode);

} // namespace Appearance

} // namespace Quillstar
