#pragma once

#include <QString>

namespace QSAgents {

// Whether a provider can take a job now, with a short note either way. The
// note of an unavailable provider follows the connection's title in a
// message ("Claude API: Add an API key").
class ProviderAvailability {
public:
    static ProviderAvailability ready(QString note) { return {true, std::move(note)}; }
    static ProviderAvailability unavailable(QString reason) { return {false, std::move(reason)}; }

    bool isReady() const { return m_ready; }
    const QString& description() const { return m_text; }

    bool operator==(const ProviderAvailability&) const = default;

private:
    ProviderAvailability(bool ready, QString text) : m_ready(ready), m_text(std::move(text)) {}

    bool m_ready;
    QString m_text;
};

} // namespace QSAgents
