#pragma once

#include <QString>

namespace Quillstar {

// Why a campaign link could not be built; `description()` is the sentence shown.
enum class CampaignLinkError { invalidURL, missingValues, existingTags };

QString description(CampaignLinkError error);

// Builds links that tell a product's analytics where a visit came from.
namespace CampaignLink {

// The destination with utm_source, utm_medium (when given) and utm_campaign
// appended to its query. Throws CampaignLinkError.
QString make(const QString& destination, const QString& source, const QString& medium, const QString& campaign);

} // namespace CampaignLink

} // namespace Quillstar
