#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <utility>

namespace QSCore {

// The AI companies a connection can talk to.
enum class AIProvider { anthropic, openAI, gemini, deepSeek, kimi };

QString displayName(AIProvider provider);

// Whether the provider can be used through the user's subscription (a plan connection).
bool hasPlan(AIProvider provider);

// Whether a connection of the provider can search the public web for research.
bool searchesWeb(AIProvider provider);

// Whether requests with this model may carry pictures. DeepSeek reads them
// only with its "flash" models; the match is case-sensitive on purpose, as
// DeepSeek names its models in lower case.
bool readsImages(AIProvider provider, const QString& model);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::AIProvider> {
    static constexpr std::pair<QSCore::AIProvider, const char*> items[] = {
        {QSCore::AIProvider::anthropic, "anthropic"},
        {QSCore::AIProvider::openAI, "openAI"},
        {QSCore::AIProvider::gemini, "gemini"},
        {QSCore::AIProvider::deepSeek, "deepSeek"},
        {QSCore::AIProvider::kimi, "kimi"},
    };
};
