/*
 * Stores the message, plus its UTF-8 bytes that what() returns.
 */
#include "connector_failure.h"

namespace QSConnectors {

ConnectorFailure::ConnectorFailure(QString description)
    : m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

} // namespace QSConnectors
