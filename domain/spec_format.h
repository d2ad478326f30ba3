#pragma once

#include <QString>
#include <array>
#include <optional>

namespace QSCore {

// The outside spec-driven development tools a design brief can be exported for.
enum class SpecFormat { specKit, kiro };
inline constexpr std::array<SpecFormat, 2> allSpecFormats = {SpecFormat::specKit, SpecFormat::kiro};

// The text value, also the format's id.
QString rawValue(SpecFormat format);
std::optional<SpecFormat> specFormat(QStringView rawValue);
QString menuTitle(SpecFormat format);

} // namespace QSCore
