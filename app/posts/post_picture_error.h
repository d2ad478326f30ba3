#pragma once

#include <QString>

namespace Quillstar {

// Why a picture could not be imported; `message()` is the sentence shown.
class PostPictureError {
public:
    explicit PostPictureError(QString message) : m_message(std::move(message)) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Quillstar
