#include "chat_service.h"

namespace QSAgents {

namespace {

constexpr auto kimiBase = "https://api.moonshot.ai";
constexpr auto deepSeekBase = "https://api.deepseek.com";
// Kimi's chat reference gives a default of about 1,024 answer tokens when no
// limit is sent, too few for a plan or three post ideas. Its own examples ask
// for 32 × 1,024, within every current model's window.
constexpr int kimiOutputTokens = 32 * 1024;

QString address(const char* base, const char* path)
{
    return QString::fromLatin1(base) + QLatin1String(path);
}

} // namespace

ChatService ChatService::forProvider(QSCore::AIProvider provider)
{
    if (provider == QSCore::AIProvider::kimi)
        return {QStringLiteral("Kimi"), address(kimiBase, "/v1/chat/completions"), address(kimiBase, "/v1/models"), true, kimiOutputTokens};
    return {QStringLiteral("DeepSeek"), address(deepSeekBase, "/chat/completions"), address(deepSeekBase, "/models"), false};
}

} // namespace QSAgents
