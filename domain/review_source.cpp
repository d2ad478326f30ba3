/*
 * Converts review sources to and from their stored text through the Json enum table, and gives
 * each a label for display.
 */
#include "review_source.h"

namespace QSCore {

std::optional<ReviewSource> reviewSource(QStringView text)
{
    return Json::enumFromText<ReviewSource>(text);
}

QString rawValue(ReviewSource source)
{
    return Json::enumText(source);
}

QString displayName(ReviewSource source)
{
    switch (source) {
    case ReviewSource::appStoreFeed: return QStringLiteral("App Store (public)");
    case ReviewSource::appStoreConnect: return QStringLiteral("App Store Connect");
    case ReviewSource::googlePlay: return QStringLiteral("Google Play");
    }
    // A value outside the three cases gets an empty label.
    return {};
}

} // namespace QSCore
