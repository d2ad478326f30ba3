#pragma once

#include "core/ai_provider.h"

#include <QString>

namespace QSAgents {

// What sets one chat-completions service apart from another.
struct ChatService {
    QString name;      // in messages, and as the provider name of API errors
    QString chatURL;   // the job request's address
    QString modelsURL; // the model list's address
    bool enforcesSchema = false; // the service is given the JSON Schema to enforce

    // Kimi for `kimi`, DeepSeek for every other provider.
    static ChatService forProvider(QSCore::AIProvider provider);

    bool operator==(const ChatService&) const = default;
};

} // namespace QSAgents
