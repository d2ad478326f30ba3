#pragma once

namespace Quillstar {

class ActionStore;
class MeasurementStore;
class ProductStore;
class ResearchStore;
class ScheduleStore;

// The stores that hold a product's work, for the flows that change them all
// in one go: deleting a product and restoring an export.
struct WorkStoreSet {
    ProductStore& products;
    ActionStore& actions;
    ResearchStore& research;
    MeasurementStore& measurements;
    ScheduleStore& schedules;
};

} // namespace Quillstar
