/*
 * Checks how classifyCLIFailure turns an agent's failure text into an error kind and a sentence
 * that names the tool and its sign-in command. The table covers sign-in wording, usage limits,
 * plain failures and the length caps on quoted text.
 */
#include "agents_cli/cli_failure.h"

#include <gtest/gtest.h>

using namespace QSAgentsCLI;
using Kind = QSAgents::AgentError::Kind;

namespace {

struct Case {
    const char* name;
    QString text;
    Kind kind;
    QString description;
};

const QString signIn = QStringLiteral("Claude Code needs you to sign in. Run claude auth login in Terminal, then try again.");
// It is 600 a's followed by 400 b's, so a 400-character cut keeps only a's, which shows the cut
// keeps the start.
const QString thousand = QString(600, u'a') + QString(400, u'b');

// Sign-in words match regardless of case and win over limit words in the same text. A limit quotes
// the text untrimmed, spaces and line break included, and cut to 200 characters. Any other text is
// a plain failure cut to 400 characters. Empty text still gives the failure sentence, with nothing
// quoted.
const Case cases[] = {
    {"NotLoggedIn", QStringLiteral("Invalid API key · Please run /login"), Kind::signInRequired, signIn},
    {"SignInWordsIgnoreCase", QStringLiteral("OAuth token has EXPIRED"), Kind::signInRequired, signIn},
    {"Unauthorized", QStringLiteral("401 Unauthorized"), Kind::signInRequired, signIn},
    {"SignInBeatsLimit", QStringLiteral("Usage limit reached; log in again"), Kind::signInRequired, signIn},
    {"UsageLimitIsQuoted", QStringLiteral("  Claude AI usage limit reached|1700000000\n"), Kind::limitReached,
     QStringLiteral("Claude Code has reached a usage limit.   Claude AI usage limit reached|1700000000\n")},
    {"Quota", QStringLiteral("Quota exceeded"), Kind::limitReached, QStringLiteral("Claude Code has reached a usage limit. Quota exceeded")},
    {"HitYour", QStringLiteral("You've hit your limit"), Kind::limitReached,
     QStringLiteral("Claude Code has reached a usage limit. You've hit your limit")},
    {"LongLimitTextIsCutTo200", QStringLiteral("rate limit ") + thousand, Kind::limitReached,
     QStringLiteral("Claude Code has reached a usage limit. ") + (QStringLiteral("rate limit ") + thousand).left(200)},
    {"OtherTextIsAFailure", QStringLiteral("Segmentation fault"), Kind::failed, QStringLiteral("Claude Code failed: Segmentation fault")},
    {"LongFailureIsCutTo400", thousand, Kind::failed, QStringLiteral("Claude Code failed: ") + QString(400, u'a')},
    {"EmptyText", QString(), Kind::failed, QStringLiteral("Claude Code failed: ")},
};

class FailureText : public testing::TestWithParam<Case> {};

TEST_P(FailureText, IsClassified)
{
    const Case& c = GetParam();
    const auto error = classifyCLIFailure(c.text, QStringLiteral("Claude Code"), QStringLiteral("claude auth login"));
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.description(), c.description);
}

INSTANTIATE_TEST_SUITE_P(CLIFailure, FailureText, testing::ValuesIn(cases), [](const auto& info) { return std::string(info.param.name); });

TEST(CLIFailure, NamesTheToolAndItsSignInCommand)
{
    // The title and the sign-in command come only from the arguments, so the same sentences serve
    // any command-line agent.
    EXPECT_EQ(classifyCLIFailure(QStringLiteral("Not logged in"), QStringLiteral("Codex"), QStringLiteral("codex login")).description(),
              QStringLiteral("Codex needs you to sign in. Run codex login in Terminal, then try again."));
    EXPECT_EQ(classifyCLIFailure(QStringLiteral("No response"), QStringLiteral("Codex"), QStringLiteral("codex login")).description(),
              QStringLiteral("Codex failed: No response"));
}

} // namespace
