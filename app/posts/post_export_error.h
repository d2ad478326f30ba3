#pragma once

#include <QString>

namespace Quillstar {

// Why one platform's export stopped; `message()` is the sentence shown.
class PostExportError {
public:
    explicit PostExportError(QString message) : m_message(std::move(message)) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Quillstar
