/*
 * Gives store-listing areas their display names and text values, the latter through the EnumText
 * table, and turns a finding into one line of advice.
 */
#include "storefront_review.h"

namespace QSCore {

QString displayName(StorefrontArea area)
{
    switch (area) {
    case StorefrontArea::headline: return QStringLiteral("Headline");
    case StorefrontArea::description: return QStringLiteral("Description");
    case StorefrontArea::visuals: return QStringLiteral("Visuals");
    case StorefrontArea::callToAction: return QStringLiteral("Call to action");
    case StorefrontArea::pricing: return QStringLiteral("Pricing");
    case StorefrontArea::trust: return QStringLiteral("Trust and proof");
    case StorefrontArea::other: return QStringLiteral("Other");
    }
    return {};
}

QString rawValue(StorefrontArea area)
{
    return Json::enumText(area);
}

std::optional<StorefrontArea> storefrontArea(QStringView rawValue)
{
    return Json::enumFromText<StorefrontArea>(rawValue);
}

// With area headline, issue "Too long." and current "A", suggested "B", this gives: Headline: Too
// long. Change "A" to "B". With current empty it gives: Headline: Too long. Add: B. The issue is
// appended as is, so it supplies its own closing punctuation.
QString StorefrontFinding::ideaText() const
{
    const QString head = displayName(area) + QStringLiteral(": ") + issue;
    if (!current.isEmpty())
        return head + QStringLiteral(" Change \"") + current + QStringLiteral("\" to \"") + suggested
               + QStringLiteral("\".");
    return head + QStringLiteral(" Add: ") + suggested;
}

} // namespace QSCore
