#pragma once

#include "core/json_codec.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace Quillstar {

// What a feedback message is about.
enum class FeedbackKind { idea, problem, other };

inline constexpr std::array<FeedbackKind, 3> allFeedbackKinds = {
    FeedbackKind::idea, FeedbackKind::problem, FeedbackKind::other,
};

// The text sent as `kind`.
QString rawValue(FeedbackKind kind);
// The kind with that text; nothing for any other text.
std::optional<FeedbackKind> feedbackKind(QStringView rawValue);
// The picker's label, also used in the e-mail subject.
QString title(FeedbackKind kind);
// The hint shown in the empty message editor.
QString placeholder(FeedbackKind kind);

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::FeedbackKind> {
    static constexpr std::pair<Quillstar::FeedbackKind, const char*> items[] = {
        {Quillstar::FeedbackKind::idea, "idea"},
        {Quillstar::FeedbackKind::problem, "problem"},
        {Quillstar::FeedbackKind::other, "other"},
    };
};
