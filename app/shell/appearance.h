#pragma once

#include "data/info_list.h"

#include <QString>

class QObject;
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

// The look of the running application, set once at start before any window
// opens: the bundled text face at the desktop's size, the desktop's
// appearance (or the development override), and the accent tint, which
// follows the desktop when it changes between light and dark.
void start();

// Reads the variable and applies the override to the running application;
// without one the desktop's own appearance stays.
void applyOverride();

// Gives the whole application the light or dark look, tinted.
void apply(Mode mode);

// Tints the application palette with the accent of its appearance. Only the
// tinted colours are pinned, so the rest still follows the desktop.
void tint();
// Tints again whenever the application palette changes (the desktop switched
// between light and dark), for as long as `owner` lives.
void followPaletteChanges(QObject* owner);

// The family of the bundled text face, when it could be loaded.
std::optional<QString> loadFont();

} // namespace Appearance

} // namespace Quillstar
