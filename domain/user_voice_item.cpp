/*
 * Builds a new user-voice item from a fetched review record.
 */
#include "user_voice_item.h"

#include "core/uuid.h"

namespace QSCore {

UserVoiceItem UserVoiceItem::make(const QUuid& productID, const QUuid& surfaceID, ReviewSource source,
                                  const ReviewRecord& record)
{
    // Values follow the struct's member order; the two trailing nullopts leave themeID and
    // triagedAt unset, so the item starts untriaged.
    return {newUuid(),         productID,         surfaceID,         source,
            record.externalID, record.rating,     record.title,      record.text,
            record.reviewedAt, record.appVersion, record.locale,     std::nullopt,
            std::nullopt};
}

} // namespace QSCore
