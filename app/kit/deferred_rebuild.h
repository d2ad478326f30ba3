#pragma once

#include <QObject>
#include <functional>

namespace Quillstar {

// Runs a view's rebuild once, from the event loop, however often it is asked
// for before then. A view rebuilds from its stores' `changed` signals, which
// can fire inside the handler of one of the view's own controls (a ticked box
// completes an action, which changes the store at once); rebuilding there
// would delete the control whose handler is running. The rebuild is dropped
// when `owner` is destroyed first.
class DeferredRebuild {
public:
    DeferredRebuild(QObject* owner, std::function<void()> rebuild);
    DeferredRebuild(const DeferredRebuild&) = delete;
    DeferredRebuild& operator=(const DeferredRebuild&) = delete;

    void schedule();
    bool pending() const { return m_pending; }

private:
    QObject* m_owner;
    std::function<void()> m_rebuild;
    bool m_pending = false;
};

} // namespace Quillstar
