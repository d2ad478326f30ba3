#include "deferred_rebuild.h"

namespace Quillstar {

DeferredRebuild::DeferredRebuild(QObject* owner, std::function<void()> rebuild)
    : m_owner(owner), m_rebuild(std::move(rebuild))
{
}

void DeferredRebuild::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    // Queued on the owner, so the call dies with it (and with this member).
    QMetaObject::invokeMethod(m_owner, [this] {
        m_pending = false;
        m_rebuild();
    }, Qt::QueuedConnection);
}

} // namespace Quillstar
