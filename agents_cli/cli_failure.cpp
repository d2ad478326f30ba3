/*
 * Sorts a command-line agent's failure text into one of three AgentError kinds by searching the
 * text for words, case-insensitively. The tool name and sign-in command are filled into the
 * message.
 */
#include "cli_failure.h"

#include "agents_cli/cli_text.h"

#include <array>

namespace QSAgentsCLI {

namespace {

constexpr std::array signInWords = {"authenticate", "not logged in", "log in", "login", "sign in", "unauthorized", "oauth"};
constexpr std::array limitWords = {"usage limit", "rate limit", "limit reached", "hit your", "quota"};

constexpr auto signInNeeded = "%1 needs you to sign in. Run %2 in Terminal, then try again.";
constexpr auto limitHit = "%1 has reached a usage limit. %2";
constexpr auto otherFailure = "%1 failed: %2";
constexpr qsizetype limitQuote = 200;
constexpr qsizetype failureQuote = 400;

// Expects text already lowercased; every listed word is lowercase, so the match ignores case.
template <std::size_t N>
bool mentions(const QString& lowered, const std::array<const char*, N>& words)
{
    for (const char* word : words)
        if (lowered.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace

QSAgents::AgentError classifyCLIFailure(const QString& text, const QString& tool, const QString& signInCommand)
{
    using QSAgents::AgentError;
    // Searching is case-insensitive, but the quotes keep the original text.
    const QString lowered = text.toLower();
    if (mentions(lowered, signInWords))
        return AgentError::signInRequired(QString::fromLatin1(signInNeeded).arg(tool, signInCommand));
    if (mentions(lowered, limitWords))
        return AgentError::limitReached(QString::fromLatin1(limitHit).arg(tool, CLIText::firstCharacters(text, limitQuote)));
    return AgentError::failed(QString::fromLatin1(otherFailure).arg(tool, CLIText::firstCharacters(text, failureQuote)));
}

} // namespace QSAgentsCLI
