#pragma once

#include "core/date.h"
#include "measurements/manual_outcome.h"

#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <optional>

namespace Quillstar {

// What the "Record Result" sheet holds while the user types.
struct OutcomeEditorForm {
    static constexpr auto title = "Record Result";
    static constexpr auto confirmTitle = "Save";

    QUuid productID;
    QString metric;
    QString value;
    QString channel;
    QString source;
    QSCore::Date start;
    QSCore::Date end;
    QString note;

    // Both dates at midnight today.
    static OutcomeEditorForm make(const QUuid& productID, QSCore::Date now, const QTimeZone& zone);

    bool showsValueHint() const;
    // The channel and the note may stay empty.
    bool canConfirm() const;
    // A result with a new id, recorded now; nothing while the input is not acceptable.
    std::optional<ManualOutcome> outcome(QSCore::Date now) const;
};

} // namespace Quillstar
