/*
 * Runs `WorkExport::save` with a throwaway receiver and processes events until its completion
 * callback runs, then returns the reported failure text, or nothing when the save succeeds or is
 * cancelled; if the callback never runs, the test fails and nothing is returned.
 */
#pragma once

#include "work_export/work_export.h"

#include "tests/support/event_wait.h"

#include <gtest/gtest.h>

namespace Quillstar {

// Runs the export command to its end; what it reports.
inline std::optional<QString> saveAndWait(WorkExport::ChooseLocation chooseLocation, const QString& directory, QSCore::Date now)
{
    QObject receiver;
    std::optional<std::optional<QString>> outcome;
    WorkExport::save(&receiver, std::move(chooseLocation), directory, now,
                     [&outcome](std::optional<QString> failure) { outcome = std::move(failure); });
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(std::nullopt);
}

} // namespace Quillstar
