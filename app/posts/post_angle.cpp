/*
 * Maps each PostAngle to its id, title and description through one table indexed by the enum's
 * integer value, and finds an angle by name. The static_assert ties the table's length to
 * allCases. The lookup also depends on the rows being listed in the enum's own order.
 */
#include "post_angle.h"

#include "unicode_text.h"

namespace Quillstar::PostAngles {

namespace {

struct Row {
    const char* id;
    const char* title;
    const char* description;
};

constexpr Row rows[] = {
    {"problem", "Name the problem", "Opens on a frustration the audience feels today, so they stop because it's about them."},
    {"beforeAfter", "Before and after", "Shows a visible change, which people swipe to see completed."},
    {"myth", "Myth versus fact", "Challenges something the audience believes, creating a curiosity gap."},
    {"howTo", "Step by step", "Teaches something useful, which people save and share."},
    {"mistakes", "Mistakes to avoid", "Warns about costly errors, which people check themselves against."},
    {"behindTheBuild", "Behind the build", "Shows the maker and the why, which builds trust with small-product audiences."},
    {"comparison", "The usual way versus this", "Contrasts the slow familiar way with a better one, making the benefit concrete."},
    {"checklist", "Quick-win checklist", "Gives a short list of quick wins, easy to skim and save."},
};
static_assert(std::size(rows) == allCases.size());

const Row& row(PostAngle angle)
{
    // The cast uses the enum's value as the row index, so row order must match declaration order.
    return rows[static_cast<int>(angle)];
}

} // namespace

QString id(PostAngle angle)
{
    return QString::fromLatin1(row(angle).id);
}

QString title(PostAngle angle)
{
    return QString::fromLatin1(row(angle).title);
}

QString description(PostAngle angle)
{
    return QString::fromUtf8(row(angle).description);
}

// Compares case-insensitively against both id and title, so "howto" and "step by step" both name
// howTo. The first match in allCases order wins, and no match gives nullopt.
std::optional<PostAngle> named(QStringView text)
{
    for (PostAngle angle : allCases) {
        if (UnicodeText::equalIgnoringCase(text, id(angle)) || UnicodeText::equalIgnoringCase(text, title(angle)))
            return angle;
    }
    return std::nullopt;
}

} // namespace Quillstar::PostAngles
