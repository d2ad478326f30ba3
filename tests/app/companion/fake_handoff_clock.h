/*
 * Provides a test clock that moves only on `advance`: `after` queues work with a due time and an
 * arrival sequence number. `advance` repeatedly picks the earliest entry due by the target,
 * breaking ties by sequence, sets the elapsed time to that entry's due time and runs it. Work runs
 * only if its context object still exists, and the clock then settles at the target.
 */
#pragma once

#include "companion/handoff_clock.h"

#include <QPointer>
#include <QList>

// A clock that moves only when the test says so, running the timed calls
// that fall due on the way, in order.
class FakeHandoffClock final : public Quillstar::HandoffClock {
public:
    // Elapsed milliseconds become fractional seconds added to m_start, so 1500 ms reads as m_start
    // + 1.5.
    QSCore::Date now() const override { return QSCore::Date{m_start + double(m_elapsed.count()) / 1000.0}; }

    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> work) override
    {
        m_pending.append({m_elapsed + delay, m_sequence++, QPointer<QObject>(context), std::move(work)});
    }

    void advance(std::chrono::milliseconds by)
    {
        const auto target = m_elapsed + by;
        for (;;) {
            qsizetype next = -1;
            for (qsizetype i = 0; i < m_pending.size(); ++i) {
                const Pending& p = m_pending[i];
                if (p.due <= target
                    && (next < 0 || p.due < m_pending[next].due
                        || (p.due == m_pending[next].due && p.sequence < m_pending[next].sequence)))
                    next = i;
            }
            if (next < 0)
                break;
            // The entry is removed before it runs, so work it queues can run in this same loop if
            // it falls due by the target. An entry whose context was deleted is still removed, but
            // its work is skipped.
            Pending due = m_pending.takeAt(next);
            m_elapsed = due.due;
            if (due.context)
                due.work();
        }
        m_elapsed = target;
    }

    qsizetype pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        std::chrono::milliseconds due;
        int sequence;
        QPointer<QObject> context;
        std::function<void()> work;
    };

    double m_start = 800'000'000;
    std::chrono::milliseconds m_elapsed{0};
    int m_sequence = 0;
    QList<Pending> m_pending;
};
