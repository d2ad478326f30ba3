#include "review_record.h"

namespace QSCore {

namespace {

template <class T>
size_t optionalHash(const std::optional<T>& value, size_t seed)
{
    // An absent value and an empty one must hash apart as they compare apart.
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

size_t qHash(const ReviewRecord& record, size_t seed)
{
    seed = qHashMulti(seed, record.externalID, record.title, record.text, record.reviewedAt.seconds);
    seed = optionalHash(record.rating, seed);
    seed = optionalHash(record.appVersion, seed);
    return optionalHash(record.locale, seed);
}

} // namespace QSCore
