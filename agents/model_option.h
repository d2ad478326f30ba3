#pragma once

#include <QString>

namespace QSAgents {

// A model a provider offers.
struct ModelOption {
    QString id;   // sent to the provider
    QString name; // shown to the user

    bool operator==(const ModelOption&) const = default;
};

} // namespace QSAgents
