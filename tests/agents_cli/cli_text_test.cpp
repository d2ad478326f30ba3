/*
 * Table-driven tests for the text helpers the command-line providers share. They cover splitting
 * output into lines, reading JSON numbers as whole 64-bit integers, adding counts without
 * overflowing, cutting text without splitting a visible character, and checking a model name
 * before it goes on a command line. Each test walks a constant array of cases and prints the input
 * beside any comparison that fails.
 */
#include "agents_cli/cli_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>

using namespace QSAgentsCLI;

namespace {

// Each separator counts on its own and empty lines are dropped, so "\r\n" leaves nothing between
// its two characters and runs of separators collapse. Spaces inside a line are kept, as " a "
// shows.
TEST(CLIText, LinesBreakAtEveryLineSeparatorAndDropEmptyOnes)
{
    struct Case {
        QString text;
        QStringList lines;
    } const cases[] = {
        {QString(), {}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("a\nb\r\nc\rd\ve\ff"), {"a", "b", "c", "d", "e", "f"}},
        {QStringLiteral("a\u0085b\u2028c\u2029d"), {"a", "b", "c", "d"}},
        {QStringLiteral("\n\n a \r\n\r\n\nb\n"), {" a ", "b"}},
        {QStringLiteral("\r\r\n"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLIText::lines(c.text), c.lines) << c.text.toStdString();
}

TEST(CLIText, WholeNumbersAreIntegralNumbersInRange)
{
    // Wraps the literal as the value of key v, so every case goes through the same JSON parser as
    // real output.
    const auto value = [](const char* json) {
        return QJsonDocument::fromJson(QByteArray(R"({"v":)") + json + "}").object().value(QStringLiteral("v"));
    };
    // Numbers with no fractional part count even when written as 12.0 or 1e3, and the largest
    // qint64 still fits. Fractions, values far past the 64-bit range, strings, booleans, null and
    // arrays give no number.
    struct Case {
        const char* json;
        std::optional<qint64> number;
    } const cases[] = {
        {"12", 12},
        {"-3", -3},
        {"0", 0},
        {"12.0", 12},
        {"1e3", 1000},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"12.5", std::nullopt},
        {"1e300", std::nullopt},
        {"\"12\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLIText::wholeNumber(value(c.json)), c.number) << c.json;
    // An undefined value, which a missing key yields, is no number either.
    EXPECT_EQ(CLIText::wholeNumber(QJsonValue(QJsonValue::Undefined)), std::nullopt);
}

TEST(CLIText, SumsStopAtTheLimits)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    EXPECT_EQ(CLIText::add(2, 3), 5);
    // A sum past the top stays at the maximum instead of wrapping to a negative value.
    EXPECT_EQ(CLIText::add(most, 1), most);
    EXPECT_EQ(CLIText::add(most - 1, most), most);
    EXPECT_EQ(CLIText::add(least, -1), least);
    // most plus least is exactly -1, so a sum that only crosses zero is left alone.
    EXPECT_EQ(CLIText::add(most, least), -1);
}

// Counts what a reader sees as one character: a joined emoji family or an e with a combining
// accent counts once and is never split. A count beyond the text returns it whole, and a line
// break counts like any other character.
TEST(CLIText, FirstCharactersNeverCutACharacter)
{
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString accented = QStringLiteral("e\u0301");
    struct Case {
        QString text;
        qsizetype count;
        QString expected;
    } const cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab"), 5, QStringLiteral("ab")},
        {QString(), 2, QString()},
        {QStringLiteral("a") + family + QStringLiteral("b"), 2, QStringLiteral("a") + family},
        {accented + accented + accented, 2, accented + accented},
        {QStringLiteral(" \n x"), 2, QStringLiteral(" \n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLIText::firstCharacters(c.text, c.count), c.expected) << c.text.toStdString();
}

// Only a leading dash is refused, since " -x" passes. Any control character anywhere is refused,
// including tab, DEL and the Unicode line and paragraph separators, while empty and blank names
// pass.
TEST(CLIText, ModelsThatCouldBeReadAsOptionsOrBreakTheLineAreRefused)
{
    const QString refusal = QStringLiteral(
        "The model name can't start with \"-\" or hold a line break or another control character. Choose another model in AI settings.");
    struct Case {
        QString model;
        bool refused;
    } const cases[] = {
        {QString(), false},
        {QStringLiteral("sonnet"), false},
        {QStringLiteral(" "), false},
        {QStringLiteral("gpt-5.1-codex"), false},
        {QStringLiteral(" -x"), false},
        {QStringLiteral("-x"), true},
        {QStringLiteral("--help"), true},
        {QStringLiteral("sonnet\n--verbose"), true},
        {QStringLiteral("a\tb"), true},
        {QStringLiteral("a\u007fb"), true},
        {QStringLiteral("a\u0085b"), true},
        {QStringLiteral("a\u2028b"), true},
    };
    for (const Case& c : cases) {
        const auto problem = CLIText::modelProblem(c.model);
        EXPECT_EQ(problem.has_value(), c.refused) << c.model.toStdString();
        // Every refusal is a notConfigured error with the one fixed message; kind and text are
        // checked only for refused names.
        if (problem) {
            EXPECT_EQ(problem->kind(), QSAgents::AgentError::Kind::notConfigured);
            EXPECT_EQ(problem->description(), refusal);
        }
    }
}

} // namespace
