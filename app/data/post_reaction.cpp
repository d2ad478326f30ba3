/*
 * Builds the fixed list of turn-down reasons anew on each call; the list's order is the order
 * offered.
 */
#include "post_reaction.h"

namespace Quillstar {

QStringList PostReaction::reasons()
{
    return {
        QStringLiteral("Too salesy"),
        QStringLiteral("Hook isn't strong enough"),
        QStringLiteral("Not my audience"),
        QStringLiteral("Wrong tone"),
        QStringLiteral("Too much text"),
        QStringLiteral("Seen it before"),
    };
}

} // namespace Quillstar
