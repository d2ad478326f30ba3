/*
 * Splits agent output into non-empty lines, reads JSON whole numbers, adds token counts without
 * overflowing, cuts text at grapheme boundaries and refuses model names unfit for a command line.
 * The functions share no state, and each works only on its arguments.
 */
#include "cli_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace QSAgentsCLI::CLIText {

namespace {

constexpr auto unusableModel = "The model name can't start with \"-\" or hold a line break or another control "
                               "character. Choose another model in AI settings.";

bool endsLine(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList lines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    // The loop runs one step past the end, where i equals the size and acts as a final break, so a
    // last line with no break after it is still kept.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsLine(text.at(i).unicode()))
            continue;
        if (i > start)
            result.append(text.mid(start, i - start));
        // Stepping over the LF of a CR LF pair makes it one break. An empty segment is never
        // appended anyway, so "a\r\n\r\nb" yields just a and b.
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return result;
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    // Integers keep all their digits; a double counts only when it has no
    // fraction and fits. Anything else gives the default, so two different
    // defaults agree only on a real whole number.
    const qint64 first = value.toInteger(0);
    if (first != value.toInteger(1))
        return std::nullopt;
    return first;
}

qint64 add(qint64 a, qint64 b)
{
    qint64 sum;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // Overflow needs both operands of one sign, so b's sign picks the limit: max plus 1 gives max,
    // and min plus -1 gives min.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = graphemes.toNextBoundary();
        // There are no boundaries past the end of the text, so a count beyond its length returns
        // the whole text.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

std::optional<QSAgents::AgentError> modelProblem(const QString& model)
{
    const bool unusable = model.startsWith(QLatin1Char('-')) || std::any_of(model.begin(), model.end(), [](QChar c) {
                              const auto category = c.category();
                              return category == QChar::Other_Control || category == QChar::Separator_Line
                                  || category == QChar::Separator_Paragraph;
                          });
    if (!unusable)
        return std::nullopt;
    return QSAgents::AgentError::notConfigured(QString::fromLatin1(unusableModel));
}

} // namespace QSAgentsCLI::CLIText
