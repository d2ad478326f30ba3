#pragma once

#include <QString>
#include <QStringList>

namespace QSCore::LibraryText {

// The library's text rules, in Unicode terms rather than Qt's.

// Trimmed of white space and line breaks (Unicode White_Space) at both ends.
QString trimmed(QStringView text);
// Trimmed of space separators (category Zs) and tabs at both ends; line breaks stay.
QString trimmedSpaces(QStringView text);
// LF, VT, FF, CR, NEL, LS and PS.
bool isLineBreak(char32_t c);
// The text cut at every line break; a CR LF pair leaves an empty line between them.
QStringList lines(QStringView text);
// The first `count` user-perceived characters (grapheme clusters).
QString prefix(const QString& text, qsizetype count);
// How many user-perceived characters the text holds.
qsizetype length(const QString& text);
// Whether the user-perceived character starting with `c` is a letter or a number.
bool isLetterOrNumber(char32_t c);
// The lower-cased text cut into words at every character that is neither a
// letter nor a number, in any script; no empty words.
QStringList words(QStringView text);

} // namespace QSCore::LibraryText
