#pragma once

#include "agents/agent_error.h"

#include <utility>
#include <variant>

namespace QSAgents {

// The outcome of work that was cancelled. It is never turned into a failure
// text: whoever cancelled knows why.
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};

// What AI work gives back: a value, an error (by default an AgentError), or
// the news that it was cancelled. AI work reports failure only this way;
// nothing in this layer throws.
template <class T, class E = AgentError>
class AgentResult {
public:
    AgentResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    AgentResult(E error) : m_state(std::in_place_index<1>, std::move(error)) {}
    AgentResult(Cancelled) : m_state(std::in_place_index<2>) {}

    bool hasValue() const { return m_state.index() == 0; }
    bool hasError() const { return m_state.index() == 1; }
    bool isCancelled() const { return m_state.index() == 2; }

    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const E& error() const { return std::get<1>(m_state); }

    bool operator==(const AgentResult&) const = default;

private:
    std::variant<T, E, Cancelled> m_state;
};

} // namespace QSAgents
