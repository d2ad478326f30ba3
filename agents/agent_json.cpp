/*
 * Finds the JSON object inside a model's text answer and parses bytes into a JSON object.
 * extractObject walks grapheme clusters, so a brace joined to a combining mark is skipped.
 */
#include "agent_json.h"

#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace QSAgents::AgentJSON {

std::optional<QByteArray> extractObject(const QString& text)
{
    qsizetype open = -1;
    qsizetype close = -1;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        // Only a cluster one code unit long can be a bare brace; "{" followed by a combining
        // accent forms a two-unit cluster and is ignored.
        if (end - start == 1) {
            const QChar c = text.at(start);
            if (c == QLatin1Char('{') && open < 0)
                open = start;
            else if (c == QLatin1Char('}'))
                close = start;
        }
        start = end;
    }
    // Also rejects text whose last brace comes before its first, such as "} {": open is 2 and
    // close is 0.
    if (open < 0 || close < open)
        return std::nullopt;
    return QStringView(text).sliced(open, close - open + 1).toUtf8();
}

std::optional<QJsonObject> object(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace QSAgents::AgentJSON
