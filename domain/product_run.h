/*
 * Declares the record of one research run of a product, together with enums for its trigger,
 * status and steps. ProductRun::started builds the opening state. The current step, outcome texts
 * and finish date are separate fields that stay empty until they are set. The fields function
 * passes every member to the JSON codec under its own name, and the EnumText tables pair each enum
 * value with its stored text.
 */
#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// The default trigger in ProductRun is manual.
enum class RunTrigger { scheduled, manual };
enum class RunStatus { running, succeeded, failed, interrupted };

// The steps of a run, in the order they run.
enum class RunStep { refresh, research, scan, listen, review, propose };

// The step's position, 1 for refresh to 6 for propose.
int number(RunStep step);
// The progress text of the step.
QString title(RunStep step);

// One run of a product's research.
struct ProductRun {
    QUuid id;
    QUuid productID;
    RunTrigger trigger = RunTrigger::manual;
    RunStatus status = RunStatus::running;
    // Unset means that no step has been entered yet.
    std::optional<RunStep> currentStep;
    QString summary;
    // errorMessage and warning are separate optionals, so a run can carry either, both or neither.
    std::optional<QString> errorMessage;
    std::optional<QString> warning;
    Date startedAt;
    // Unset while the run has not finished.
    std::optional<Date> finishedAt;

    // A run that has just begun: running, no step yet, nothing to say.
    static ProductRun started(const QUuid& id, const QUuid& productID, RunTrigger trigger, Date startedAt);

    // The defaulted comparison compares every member, including the optionals.
    bool operator==(const ProductRun&) const = default;
    static constexpr const char* jsonName = "ProductRun";
    // Each member is passed to `f` once under its own name. A member without a line here is never
    // handed to the codec.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("trigger", r.trigger);
        f("status", r.status);
        f("currentStep", r.currentStep);
        f("summary", r.summary);
        f("errorMessage", r.errorMessage);
        f("warning", r.warning);
        f("startedAt", r.startedAt);
        f("finishedAt", r.finishedAt);
    }
};

} // namespace QSCore

// These texts, not the enum's numbers, pair with each trigger; changing a text changes the JSON
// spelling.
template <>
struct QSCore::Json::EnumText<QSCore::RunTrigger> {
    static constexpr std::pair<QSCore::RunTrigger, const char*> items[] = {
        {QSCore::RunTrigger::scheduled, "scheduled"},
        {QSCore::RunTrigger::manual, "manual"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::RunStatus> {
    static constexpr std::pair<QSCore::RunStatus, const char*> items[] = {
        {QSCore::RunStatus::running, "running"},
        {QSCore::RunStatus::succeeded, "succeeded"},
        {QSCore::RunStatus::failed, "failed"},
        {QSCore::RunStatus::interrupted, "interrupted"},
    };
};

// The pairs are listed in the same order as the RunStep declaration.
template <>
struct QSCore::Json::EnumText<QSCore::RunStep> {
    static constexpr std::pair<QSCore::RunStep, const char*> items[] = {
        {QSCore::RunStep::refresh, "refresh"}, {QSCore::RunStep::research, "research"},
        {QSCore::RunStep::scan, "scan"},       {QSCore::RunStep::listen, "listen"},
        {QSCore::RunStep::review, "review"},   {QSCore::RunStep::propose, "propose"},
    };
};
