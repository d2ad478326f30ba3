#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace Quillstar {

// Text measured the way people read it. A character is a user-perceived
// character (an extended grapheme cluster), so an emoji with its modifiers
// or a letter with its accents counts once, and CR LF is one line break.
namespace UnicodeText {

// The characters of a text, in order, as views into it.
QList<QStringView> characters(QStringView text);
qsizetype characterCount(QStringView text);
// Each character of a text in order, as a view into it, without keeping them.
void forEachCharacter(QStringView text, const std::function<void(QStringView)>& visit);
// Whether every code unit of a text is below the combining marks (U+0300).
// Then each is a character of its own except CR LF, which is one, and the
// text is in Normalization Form C.
bool isPlain(QStringView text);

// Unicode White_Space of the character's first scalar (line breaks included).
bool isWhiteSpace(QStringView character);

// Without white space and line breaks at both ends (general category Z,
// U+0009 to U+000D and U+0085).
QString trimmed(QStringView text);
// Without white space, line breaks and punctuation (general category P) at both ends.
QString trimmedWithPunctuation(QStringView text);
// Without spaces and tabs at both ends (general category Zs and U+0009);
// line breaks stay.
QString trimmedSpacesAndTabs(QStringView text);

// Full Unicode lower-casing, the same in every locale.
QString lowercased(QStringView text);
// Whole texts equal under Unicode case folding.
bool equalIgnoringCase(QStringView a, QStringView b);
// Unicode Normalization Form C.
QString normalizedC(QStringView text);

} // namespace UnicodeText

} // namespace Quillstar
