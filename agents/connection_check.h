#pragma once

#include <QString>

namespace QSAgents {

// One result row of a connection test.
struct ConnectionCheck {
    QString name; // the check's name, which also identifies the row
    bool passed = false;
    QString detail; // one line for the user: how long it took and which model, or why it failed

    const QString& id() const { return name; }

    bool operator==(const ConnectionCheck&) const = default;
};

} // namespace QSAgents
