/*
 * Builds the feedback failure values and turns each into the sentence the sheet shows. Most cases
 * map to a fixed sentence; rejected shows the server's own text, and noMailApp puts the stored
 * support address into its sentence.
 */
#include "feedback_error.h"

namespace Quillstar {

namespace {

const QString noTokenSentence = QStringLiteral("Quillstar couldn't reach its website.");
const QString notSentSentence = QStringLiteral("That didn't send. Please try again later.");
const QString unreachableSentence = QStringLiteral(
    "That didn't send, because Quillstar couldn't reach its website. Check your connection and try again, or email it instead.");
const QString noMailAppSentence = QStringLiteral("No mail app is set up. Email %1 instead.");

} // namespace

FeedbackError FeedbackError::noToken() { return {Case::noToken, {}}; }
FeedbackError FeedbackError::rejected(const QString& serverText) { return {Case::rejected, serverText}; }
FeedbackError FeedbackError::notSent() { return {Case::notSent, {}}; }
FeedbackError FeedbackError::unreachable() { return {Case::unreachable, {}}; }
FeedbackError FeedbackError::noMailApp(const QString& supportEmail) { return {Case::noMailApp, supportEmail}; }

QString FeedbackError::message() const
{
    switch (m_case) {
    case Case::noToken:
        return noTokenSentence;
    case Case::rejected:
        // The server's words are passed on unchanged.
        return m_text;
    case Case::notSent:
        return notSentSentence;
    case Case::unreachable:
        return unreachableSentence;
    case Case::noMailApp:
        // The text stored by noMailApp fills the %1 of the sentence.
        return noMailAppSentence.arg(m_text);
    }
    // This is reached only for a value outside the named cases, and it gives an empty message.
    return {};
}

} // namespace Quillstar
