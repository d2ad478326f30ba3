/*
 * Gives the connectors one error type that pairs a Kind with the user-facing sentence. A named
 * factory builds each kind, so callers can branch on kind() while the message still reaches the
 * user through the ConnectorFailure base.
 */
#pragma once

#include "connectors/connector_failure.h"

namespace QSConnectors {

// The one error of the connectors: a case and the user-facing message it carries.
class ConnectorError : public ConnectorFailure {
public:
    enum class Kind { invalidCredentials, accessDenied, appNotFound, missingIdentifier, failed };

    ConnectorError(Kind kind, QString message) : ConnectorFailure(std::move(message)), m_kind(kind) {}

    static ConnectorError invalidCredentials(QString message) { return {Kind::invalidCredentials, std::move(message)}; }
    static ConnectorError accessDenied(QString message) { return {Kind::accessDenied, std::move(message)}; }
    static ConnectorError appNotFound(QString message) { return {Kind::appNotFound, std::move(message)}; }
    static ConnectorError missingIdentifier(QString message) { return {Kind::missingIdentifier, std::move(message)}; }
    static ConnectorError failed(QString message) { return {Kind::failed, std::move(message)}; }

    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return description(); }

    // Two errors are equal only when both the kind and the message text match, so the same kind
    // with different wording compares unequal.
    friend bool operator==(const ConnectorError& a, const ConnectorError& b)
    {
        return a.m_kind == b.m_kind && a.description() == b.description();
    }

private:
    Kind m_kind;
};

} // namespace QSConnectors
