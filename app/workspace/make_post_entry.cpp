/*
 * Picks the actions that could become a new social post: unfinished, without a post yet, and
 * naming one of the known platforms in their channel or title. The result comes back in
 * open-action order.
 */
#include "make_post_entry.h"

#include "action_order.h"
#include "posts/social_platforms.h"

#include <algorithm>

namespace Quillstar::MakePostEntry {

bool namesPlatform(const GrowthAction& action)
{
    const QList<SocialPlatform>& platforms = SocialPlatforms::all();
    // A match on either field of any single platform is enough.
    return std::any_of(platforms.begin(), platforms.end(), [&](const SocialPlatform& platform) {
        return platform.matches(action.channel) || platform.matches(action.title);
    });
}

QList<GrowthAction> candidates(const QList<GrowthAction>& actions)
{
    QList<GrowthAction> kept;
    for (const GrowthAction& action : actions) {
        if (!action.isComplete && !action.post && namesPlatform(action))
            kept.append(action);
    }
    return ActionOrder::open(std::move(kept));
}

} // namespace Quillstar::MakePostEntry
