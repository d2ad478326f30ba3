#pragma once

#include <QString>

namespace QSAgents {

// Why a provider did not answer: the one error of the AI layer. Every case
// but `refused` carries a finished sentence, written by whoever raises it,
// which is shown to the user unchanged.
class AgentError {
public:
    enum class Kind {
        notConfigured,  // the connection cannot be used as set up
        signInRequired, // the key or the agent's sign-in was rejected
        limitReached,   // a rate, quota or budget limit stops the request
        invalidOutput,  // an answer came, but not a usable JSON object
        failed,         // anything else: network, server, process
        refused,        // the model declined the job
    };

    static AgentError notConfigured(QString text) { return {Kind::notConfigured, std::move(text)}; }
    static AgentError signInRequired(QString text) { return {Kind::signInRequired, std::move(text)}; }
    static AgentError limitReached(QString text) { return {Kind::limitReached, std::move(text)}; }
    static AgentError invalidOutput(QString text) { return {Kind::invalidOutput, std::move(text)}; }
    static AgentError failed(QString text) { return {Kind::failed, std::move(text)}; }
    static AgentError refused() { return {Kind::refused, {}}; }

    Kind kind() const { return m_kind; }

    // The sentence for the user.
    QString description() const;

    // Whether another connection may cure the failure. A connection that gave
    // no answer is replaced by the next one; one that answered unusably or
    // refused is not, because another would most likely do the same.
    bool shouldTryNextConnection() const;

    bool operator==(const AgentError&) const = default;

private:
    AgentError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind;
    QString m_text;
};

} // namespace QSAgents
