#include "competitor.h"

#include "core/url_parts.h"

namespace QSCore {

namespace {

// The name in lower case with only its letters and digits, of any script.
QString nameLetters(const QString& name)
{
    QString letters;
    for (const char32_t c : name.toLower().toUcs4())
        if (QChar::isLetterOrNumber(c))
            letters += QString::fromUcs4(&c, 1);
    return letters;
}

// The host of a link of any scheme, lower-cased and without one leading
// "www."; nothing when the text does not parse or has no host.
std::optional<QString> comparableHost(QStringView text)
{
    const auto parts = UrlParts::parse(text);
    if (!parts || !parts->host)
        return std::nullopt;
    QString host = parts->host->toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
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

bool Competitor::isSame(const QString& otherName, const QString& otherURL) const
{
    const std::optional<QString> host = comparableHost(url);
    if (host && host == comparableHost(otherURL))
        return true;
    const QString letters = nameLetters(name);
    return !letters.isEmpty() && letters == nameLetters(otherName);
}

} // namespace QSCore
