/*
 * Holds the sheet's input and decides when it forms an acceptable ManualOutcome.
 */
#include "outcome_editor_form.h"

#include "measurement_input.h"

namespace Quillstar {

OutcomeEditorForm OutcomeEditorForm::make(const QUuid& productID, QSCore::Date now, const QTimeZone& zone)
{
    // Both dates begin at the start of the day of now in the given zone, so a fresh form spans one
    // day.
    const QSCore::Date today = MeasurementInput::startOfDay(now, zone);
    OutcomeEditorForm form;
    form.productID = productID;
    form.start = today;
    form.end = today;
    return form;
}

bool OutcomeEditorForm::showsValueHint() const
{
    return MeasurementInput::showsValueHint(value);
}

bool OutcomeEditorForm::canConfirm() const
{
    // Requires a number in the value text, a non-blank metric and source, and a period whose start
    // is not after its end.
    return MeasurementInput::value(value) && !MeasurementInput::isBlank(metric) && !MeasurementInput::isBlank(source)
        && start <= end;
}

std::optional<ManualOutcome> OutcomeEditorForm::outcome(QSCore::Date now) const
{
    const auto number = MeasurementInput::value(value);
    // The value is parsed again here, so the stored number is the one that passed the check.
    if (!canConfirm() || !number)
        return std::nullopt;
    ManualOutcome outcome;
    outcome.productID = productID;
    outcome.metric = metric;
    outcome.value = *number;
    outcome.channel = channel;
    outcome.source = source;
    outcome.start = start;
    outcome.end = end;
    outcome.note = note;
    outcome.recordedAt = now;
    return outcome;
}

} // namespace Quillstar
