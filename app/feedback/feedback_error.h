#pragma once

#include <QString>

namespace Quillstar {

// Why feedback did not go out; `message()` is the sentence the sheet shows,
// always as plain text.
class FeedbackError {
public:
    enum class Case {
        noToken,     // the website answered without a token
        rejected,    // the website refused the message and said why
        notSent,     // the website's answer was not an acceptance
        unreachable, // no answer: no connection, a time-out, or something that is not JSON
        noMailApp,   // nothing on this computer takes a mail link
    };

    static FeedbackError noToken();
    static FeedbackError rejected(const QString& serverText);
    static FeedbackError notSent();
    static FeedbackError unreachable();
    static FeedbackError noMailApp(const QString& supportEmail);

    Case kind() const { return m_case; }
    QString message() const;

    bool operator==(const FeedbackError&) const = default;

private:
    FeedbackError(Case kind, QString text) : m_case(kind), m_text(std::move(text)) {}

    Case m_case;
    QString m_text;
};

} // namespace Quillstar
