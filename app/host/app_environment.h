#pragma once

#include "work_commands.h"

#include <QUrl>
#include <functional>

namespace Quillstar {

class ActionStore;
class AISettings;
class AIUsageStore;
class MeasurementStore;
class PlanStore;
class ProductStore;
class ResearchStore;
class Router;
class ScheduleStore;
class TessarynHandoffStore;
class Updates;
class UserDefaults;
struct ViewTable;

// The application's shared objects as every window and view reaches them:
// the very same instances everywhere, owned by the application object.
// A store that joins the application gets a member here, in start-up order.
struct AppEnvironment {
    ProductStore* store = nullptr;
    ActionStore* actions = nullptr;
    ResearchStore* research = nullptr;
    AISettings* ai = nullptr;
    PlanStore* plans = nullptr;
    MeasurementStore* measurements = nullptr;
    ScheduleStore* schedules = nullptr;
    AIUsageStore* usage = nullptr;
    Router* router = nullptr;
    Updates* updates = nullptr;
    TessarynHandoffStore* handoffs = nullptr;
    UserDefaults* defaults = nullptr;
    // The screens and sheets of every subsystem, by kind.
    const ViewTable* views = nullptr;

    // Commands that the menus and the views both offer, so that each does the
    // same thing wherever it is chosen.
    std::function<void()> showSettings;
    WorkCommands work;

    // The maker's site that feedback goes to.
    QUrl feedbackBase;
};

} // namespace Quillstar
