#pragma once

#include "social_platform.h"

#include <QList>
#include <QStringView>
#include <optional>

namespace Quillstar {

// The fixed table of the ten social platforms. Its order is the order of
// every list of platforms the application shows or makes.
namespace SocialPlatforms {

const QList<SocialPlatform>& all();

// The row whose id is exactly `id` (case-sensitive, not trimmed).
std::optional<SocialPlatform> platform(QStringView id);

} // namespace SocialPlatforms

} // namespace Quillstar
