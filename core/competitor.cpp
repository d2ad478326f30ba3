/*
 * Gives competitor kinds their display text and decides whether a name and address denote the same
 * competitor, first by comparable host, then by the name reduced to lowercase letters and digits.
 */
#include "competitor.h"

#include "core/web_url.h"

namespace QSCore {

namespace {

// The name in lower case with only its letters and digits, of any script.
QString nameLetters(const QString& name)
{
    QString letters;
    // Works on code points, so "Café-Bar 2" gives "cafébar2".
    for (const char32_t c : name.toLower().toUcs4())
        if (QChar::isLetterOrNumber(c))
            letters += QString::fromUcs4(&c, 1);
    return letters;
}

} // namespace

QString displayName(CompetitorKind kind)
{
    switch (kind) {
    case CompetitorKind::direct: return QStringLiteral("Direct competitor");
    case CompetitorKind::alternative: return QStringLiteral("Alternative");
    }
    return {};
}

std::optional<QString> Competitor::webURL() const
{
    return QSCore::webURL(url);
}

bool Competitor::isSame(const QString& otherName, const QString& otherURL) const
{
    const std::optional<QString> host = comparableHost(url);
    // Both hosts must exist and be equal; two missing hosts fall through to the name test.
    if (host && host == comparableHost(otherURL))
        return true;
    const QString letters = nameLetters(name);
    // A name without any letter or digit never matches, not even another such name.
    return !letters.isEmpty() && letters == nameLetters(otherName);
}

} // namespace QSCore
