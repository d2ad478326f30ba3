#include "chat_service.h"

namespace QSAgents {

namespace {

constexpr auto kimiBase = "https://api.moonshot.ai";
constexpr auto deepSeekBase = "https://api.deepseek.com";

QString address(const char* base, const char* path)
{
    return QString::fromLatin1(base) + QLatin1String(path);
}

} // namespace

ChatService ChatService::forProvider(QSCore::AIProvider provider)
{
    if (provider == QSCore::AIProvider::kimi)
        return {QStringLiteral("Kimi"), address(kimiBase, "/v1/chat/completions"), address(kimiBase, "/v1/models"), true};
    return {QStringLiteral("DeepSeek"), address(deepSeekBase, "/chat/completions"), address(deepSeekBase, "/models"), false};
}

} // namespace QSAgents
