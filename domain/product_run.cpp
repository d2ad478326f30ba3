/*
 * Gives each run step its position and progress text, and builds a freshly started run.
 */
#include "product_run.h"

namespace QSCore {

int number(RunStep step)
{
    // This relies on the declared order of RunStep, where refresh is 0, so refresh gives 1 and
    // propose gives 6. Reordering the enum changes the numbers.
    return static_cast<int>(step) + 1;
}

QString title(RunStep step)
{
    switch (step) {
    case RunStep::refresh: return QStringLiteral("Refreshing reviews and screens");
    case RunStep::research: return QStringLiteral("Researching against the goal");
    case RunStep::scan: return QStringLiteral("Scanning for changes");
    case RunStep::listen: return QStringLiteral("Grouping user feedback");
    case RunStep::review: return QStringLiteral("Reviewing a key journey");
    case RunStep::propose: return QStringLiteral("Writing recommendations");
    }
    // Reached only for a value outside the enum, which gets empty text.
    return {};
}

// Every field that is not set here keeps its default: status running, no step, empty summary, no
// error, no warning and no finish date.
ProductRun ProductRun::started(const QUuid& id, const QUuid& productID, RunTrigger trigger, Date startedAt)
{
    ProductRun run;
    run.id = id;
    run.productID = productID;
    run.trigger = trigger;
    run.startedAt = startedAt;
    return run;
}

} // namespace QSCore
