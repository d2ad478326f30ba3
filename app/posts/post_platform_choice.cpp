/*
 * Finds which platforms a product's plan names. `planned` pools each action's channel and title
 * with the name, kind and link of every planned finding, then keeps each platform that any pooled
 * text matches. `defaults` adds the platforms matched by one action's own channel or title. Both
 * walk `SocialPlatforms::all()` once, so ids follow the table's order and never repeat.
 */
#include "post_platform_choice.h"

#include "social_platforms.h"

#include <algorithm>

namespace Quillstar::PostPlatformChoice {

namespace {

bool namedIn(const SocialPlatform& platform, const QList<QString>& texts)
{
    // One matching text is enough; the matching rule itself is the platform's own `matches`.
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return platform.matches(text); });
}

} // namespace

QList<QString> planned(const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings)
{
    QList<QString> texts;
    for (const GrowthAction& action : actions)
        texts.append(action.channel);
    for (const GrowthAction& action : actions)
        texts.append(action.title);
    for (const ResearchFinding& finding : findings) {
        // Only findings whose status is `planned` contribute; findings with any other status are
        // ignored.
        if (finding.status == ResearchStatus::planned)
            texts << finding.name << finding.kind << finding.sourceURL;
    }
    QList<QString> ids;
    for (const SocialPlatform& platform : SocialPlatforms::all())
        if (namedIn(platform, texts))
            ids.append(platform.id);
    return ids;
}

QList<QString> defaults(const GrowthAction& action, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings)
{
    const QList<QString> plan = planned(actions, findings);
    QList<QString> ids;
    for (const SocialPlatform& platform : SocialPlatforms::all()) {
        // A platform counts as the action's own when either the channel or the title matches it.
        const bool own = platform.matches(action.channel) || platform.matches(action.title);
        if (own || plan.contains(platform.id))
            ids.append(platform.id);
    }
    return ids;
}

} // namespace Quillstar::PostPlatformChoice
