/*
 * Runs one post-ideas request from a snapshot. `ideas` keeps only the chosen platform ids the
 * table knows, runs the provider, decodes its answer strictly and converts concepts until three
 * usable ones are kept. `startIdeas` wraps that blocking work in a background task that owns the
 * provider pointer and the snapshot.
 */
#include "post_ideas_task.h"

#include "post_ideas.h"
#include "post_ideas_output.h"
#include "social_platforms.h"

namespace Quillstar::PostIdeas {

Ideas ideas(const QSAgents::AgentProvider& provider, const Snapshot& snapshot, const QSCore::CancelToken& cancel)
{
    QList<SocialPlatform> platforms;
    // Unknown ids are dropped silently; if none remain, the request is built with an empty
    // platform list.
    for (const QString& id : snapshot.platformIDs)
        if (const auto platform = SocialPlatforms::platform(id))
            platforms.append(*platform);

    const auto answer = provider.run(
        request(snapshot.product, snapshot.action, snapshot.findings, platforms, snapshot.reactions, snapshot.moreLike), cancel);
    // Cancellation is checked before the error, so a cancelled run reports Cancelled rather than a
    // failure.
    if (answer.isCancelled())
        return QSAgents::Cancelled{};
    if (answer.hasError())
        return answer.error();
    const auto output = Output::decode(answer.value().json);
    if (!output.hasValue())
        return output.error();

    QList<PostConcept> kept;
    // Concepts that fail conversion are skipped and do not count toward the three; any concepts
    // after the third kept one are never converted.
    for (const Output::Concept& proposed : output.value().concepts) {
        if (kept.size() == ideasCount)
            break;
        if (auto idea = proposed.postConcept(snapshot.product))
            kept.append(*std::move(idea));
    }
    if (kept.isEmpty())
        return QSAgents::AgentError::failed(QString::fromUtf8(noUsableIdeas));
    return kept;
}

QSCore::BackgroundTask startIdeas(QObject* receiver, QSAgents::AgentProviderPtr provider, Snapshot snapshot,
                               std::function<void(Ideas)> deliver)
{
    return QSCore::startBackgroundTask(
        receiver,
        [provider = std::move(provider), snapshot = std::move(snapshot)](const QSCore::CancelToken& cancel) {
            return ideas(*provider, snapshot, cancel);
        },
        std::move(deliver));
}

} // namespace Quillstar::PostIdeas
