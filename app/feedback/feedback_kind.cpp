/*
 * Maps each feedback kind to its wire text, its picker label and its editor hint. The wire text
 * comes from the EnumText table for FeedbackKind in both directions, so a new kind needs an entry
 * there as well as cases in title and placeholder.
 */
#include "feedback_kind.h"

namespace Quillstar {

namespace {

const QString ideaTitle = QStringLiteral("Feature request");
const QString problemTitle = QStringLiteral("Something's wrong");
const QString otherTitle = QStringLiteral("Feedback");

const QString ideaPlaceholder = QStringLiteral("What would you like Quillstar to do, and what would it help you with?");
const QString problemPlaceholder = QStringLiteral("What were you doing, and what went wrong?");
const QString otherPlaceholder = QStringLiteral("What's on your mind?");

} // namespace

QString rawValue(FeedbackKind kind)
{
    return QSCore::Json::enumText(kind);
}

std::optional<FeedbackKind> feedbackKind(QStringView rawValue)
{
    return QSCore::Json::enumFromText<FeedbackKind>(rawValue);
}

QString title(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::idea:
        return ideaTitle;
    case FeedbackKind::problem:
        return problemTitle;
    case FeedbackKind::other:
        return otherTitle;
    }
    // This is reached only for a value outside the three named kinds, and it gives empty text.
    return {};
}

QString placeholder(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::idea:
        return ideaPlaceholder;
    case FeedbackKind::problem:
        return problemPlaceholder;
    case FeedbackKind::other:
        return otherPlaceholder;
    }
    return {};
}

} // namespace Quillstar
