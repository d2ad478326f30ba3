/*
 * Writes the builder profile as fixed sentences joined by single spaces, in a set order: team
 * size, platforms, backend, marketing, then the notes.
 */
#include "builder_profile.h"

#include <QStringList>

namespace QSCore {

namespace {

const QString soloSentence = QStringLiteral("Solo builder.");
const QString teamSentence = QStringLiteral("Small team.");
const QString platformsLead = QStringLiteral("Ships on: ");
const QString backendSentence = QStringLiteral("Willing to run a backend.");
const QString noBackendSentence = QStringLiteral("Prefers not to run a backend.");
const QString marketingSentence = QStringLiteral("Willing to pay for marketing.");
const QString organicSentence = QStringLiteral("Relies on organic growth, with no paid marketing.");

} // namespace

QString BuilderProfile::summary() const
{
    QStringList sentences;
    sentences << (isSolo ? soloSentence : teamSentence);
    // Without platforms this sentence is left out; a duplicated platform is named as often as it
    // occurs.
    if (!platforms.isEmpty()) {
        QStringList names;
        for (SurfaceKind kind : platforms)
            names << displayName(kind);
        sentences << platformsLead + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    sentences << (runsBackend ? backendSentence : noBackendSentence);
    sentences << (paysForMarketing ? marketingSentence : organicSentence);
    // Notes are appended as typed, with no period added; a solo profile with nothing else set
    // reads "Solo builder. Prefers not to run a backend. Relies on organic growth, with no paid
    // marketing."
    if (!notes.isEmpty())
        sentences << notes;
    return sentences.join(QLatin1Char(' '));
}

} // namespace QSCore
