#pragma once

#include "domain/connection_key.h"
#include "core/json_codec.h"

#include <QString>
#include <optional>

namespace QSCore {

// One configured AI connection.
struct AIConnection {
    QString id; // normally the key's id, but kept exactly as read
    AIProvider provider = AIProvider::anthropic;
    ConnectionMode mode = ConnectionMode::plan;
    bool isEnabled = false;
    QString model;          // sent to the provider as it stands; may be empty
    QString executablePath; // the command-line agent of a plan connection; may be empty
    std::optional<double> monthlyBudgetUSD;
    std::optional<double> inputPricePerMTok;
    std::optional<double> outputPricePerMTok;

    // A connection of the key, its id taken from the key.
    static AIConnection forKey(const ConnectionKey& key, bool isEnabled, const QString& model,
                               const QString& executablePath, std::optional<double> monthlyBudgetUSD,
                               std::optional<double> inputPricePerMTok, std::optional<double> outputPricePerMTok);

    // The values a connection starts with before the user changes anything.
    static AIConnection defaults(const ConnectionKey& key);

    ConnectionKey key() const { return {provider, mode}; }

    // The estimated price of one answer in US dollars; nothing for a plan
    // connection or when either price is missing. Counts are not checked.
    std::optional<double> cost(qint64 inputTokens, qint64 outputTokens) const;

    bool operator==(const AIConnection&) const = default;
    static constexpr const char* jsonName = "AIConnection";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("provider", r.provider);
        f("mode", r.mode);
        f("isEnabled", r.isEnabled);
        f("model", r.model);
        f("executablePath", r.executablePath);
        f("monthlyBudgetUSD", r.monthlyBudgetUSD);
        f("inputPricePerMTok", r.inputPricePerMTok);
        f("outputPricePerMTok", r.outputPricePerMTok);
    }
};

} // namespace QSCore
