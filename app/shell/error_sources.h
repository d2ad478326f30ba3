#pragma once

#include "host/app_environment.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

// One pending error for the main window's alert.
struct Failure {
    QString title;
    QString message;
    std::function<void()> clear; // sets that one source's error back to absent
};

// The places that hold an error for the main window's alert, in the order
// the alert shows them.
class ErrorSources {
public:
    struct Source {
        QString title;
        std::function<std::optional<QString>()> message;
        std::function<void()> clear;
        // Calls the handler, in the receiver's context, whenever the message changes.
        std::function<void(QObject* receiver, std::function<void()> handler)> observe;
    };

    void add(Source source) { m_sources.append(std::move(source)); }
    const QList<Source>& sources() const { return m_sources; }

    // The first source whose message is present (an empty text counts).
    std::optional<Failure> current() const;

    // The shell's sources: the stores, then the router.
    static ErrorSources of(const AppEnvironment& environment);

private:
    QList<Source> m_sources;
};

} // namespace Quillstar
