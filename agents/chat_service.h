#pragma once

#include "domain/ai_provider.h"

#include <QString>
#include <optional>

namespace QSAgents {

// What sets one chat-completions service apart from another.
struct ChatService {
    QString name;      // in messages, and as the provider name of API errors
    QString chatURL;   // the job request's address
    QString modelsURL; // the model list's address
    bool enforcesSchema = false; // the service is given the JSON Schema to enforce
    // The answer's length limit sent with every job, for a service whose own
    // default is too short for a whole answer; none leaves the service's default.
    std::optional<int> outputTokenLimit;

    // Kimi for `kimi`, DeepSeek for every other provider.
    static ChatService forProvider(QSCore::AIProvider provider);

    bool operator==(const ChatService&) const = default;
};

} // namespace QSAgents
