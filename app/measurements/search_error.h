#pragma once

#include "connectors/connector_failure.h"

namespace Quillstar {

// The Search Console reader's error; each case carries its sentence.
class SearchError : public QSConnectors::ConnectorFailure {
public:
    enum class Kind { failed, invalidAccount, invalidProperty, noCredentials, invalidResponse };

    static SearchError failed(QString text) { return {Kind::failed, std::move(text)}; }
    static SearchError invalidAccount();
    static SearchError invalidProperty();
    static SearchError noCredentials();
    static SearchError invalidResponse();

    // "Enter the exact Search Console property, such as …".
    static QString propertyHint();

    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return description(); }

    friend bool operator==(const SearchError& a, const SearchError& b)
    {
        return a.m_kind == b.m_kind && a.description() == b.description();
    }

private:
    SearchError(Kind kind, QString text) : ConnectorFailure(std::move(text)), m_kind(kind) {}

    Kind m_kind;
};

} // namespace Quillstar
