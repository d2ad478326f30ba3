#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace QSConnectors {

// Everything a connector call can fail with carries the sentence shown to the
// user. Connectors report failure only by throwing one of these; the caller
// on a worker thread catches it before anything crosses to the main thread.
class ConnectorFailure : public std::exception {
public:
    explicit ConnectorFailure(QString description);

    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

// No answer came: no connection, a time-out, a refused address.
class TransportError : public ConnectorFailure {
public:
    using ConnectorFailure::ConnectorFailure;
};

// An answer that should have been JSON was not.
class ReplyParseError : public ConnectorFailure {
public:
    using ConnectorFailure::ConnectorFailure;
};

} // namespace QSConnectors
