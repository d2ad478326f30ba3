#include "finding_source.h"

#include "core/web_url.h"

namespace QSCore {

std::optional<QString> FindingSource::webURL() const
{
    return QSCore::webURL(url);
}

} // namespace QSCore
