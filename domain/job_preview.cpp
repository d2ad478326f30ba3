/*
 * Renders a job preview as short lines for display: the first destination's connection title and
 * model, then the fallback destination when there is one.
 */
#include "job_preview.h"

#include <QStringList>

namespace QSCore {

namespace {

constexpr auto noConnectionReady = "No AI connection is ready. Check AI Usage.";

} // namespace

QString JobPreview::description() const
{
    if (destinations.isEmpty())
        return problem.value_or(QString::fromLatin1(noConnectionReady));

    const JobDestination& first = destinations.first();
    QStringList lines = {
        QStringLiteral("AI: ") + first.connection.key().title(),
        QStringLiteral("Model: ") + first.modelDescription(),
    };
    // Only the second destination is named; a third or later destination never appears in the
    // text.
    if (destinations.size() > 1) {
        const JobDestination& second = destinations.at(1);
        lines.append(QStringLiteral("If that fails: ") + second.connection.key().title() + QStringLiteral(", ")
                     + second.modelDescription());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace QSCore
