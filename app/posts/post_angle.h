#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace Quillstar {

// The storytelling angles a post idea can take. Posts, ideas and reactions
// store an angle as text: normally its id, but whatever an AI returned.
enum class PostAngle { problem, beforeAfter, myth, howTo, mistakes, behindTheBuild, comparison, checklist };

namespace PostAngles {

inline constexpr std::array<PostAngle, 8> allCases = {
    PostAngle::problem,  PostAngle::beforeAfter,    PostAngle::myth,       PostAngle::howTo,
    PostAngle::mistakes, PostAngle::behindTheBuild, PostAngle::comparison, PostAngle::checklist,
};

QString id(PostAngle angle);
QString title(PostAngle angle);
// One sentence on why the angle earns attention, as the idea request and
// the idea cards show it.
QString description(PostAngle angle);

// The first angle, in order, whose id or else title equals the whole text
// ignoring case (the text is not trimmed).
std::optional<PostAngle> named(QStringView text);

} // namespace PostAngles

} // namespace Quillstar
