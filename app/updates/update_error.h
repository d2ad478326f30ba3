#pragma once

#include <QString>

namespace Quillstar {

// Why an update check or download failed; each case carries its sentence.
class UpdateError {
public:
    enum class Case {
        feedUnreachable,  // with the reason
        feedUnreadable,   // with the reason
        downloadFailed,   // with the reason
        sizeMismatch,
        signatureInvalid,
        saveFailed,       // with the reason
    };

    UpdateError(Case which, QString reason = {}) : m_case(which), m_reason(std::move(reason)) {}

    Case which() const { return m_case; }
    QString message() const;

    bool operator==(const UpdateError&) const = default;

private:
    Case m_case;
    QString m_reason;
};

} // namespace Quillstar
