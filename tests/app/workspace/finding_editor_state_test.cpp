/*
 * Checks the pure rules behind the channel editor: which name and link pairs block saving, and
 * which window, button and delete texts depend on whether the finding is new.
 */
#include "workspace/finding_editor_state.h"

#include <gtest/gtest.h>

using namespace Quillstar;

TEST(FindingEditorState, SavesOnlyANamedFindingWithAUsableLinkAsTyped)
{
    struct Case {
        const char* name;
        const char* source;
        bool invalid;
    };
    // A name counts only if something other than whitespace is left. The link is judged exactly as
    // typed, so a leading space, a missing or non-web scheme, or a user part before the host makes
    // the finding invalid.
    const Case cases[] = {
        {"Forum", "https://forum.example.com", false},
        {"  Forum  ", "HTTPS://forum.example.com", false},
        {"Forum", "http://intranet", false}, // only a host is asked for
        {"", "https://forum.example.com", true},
        {" \n\t", "https://forum.example.com", true},
        {"Forum", "", true},
        {"Forum", " https://forum.example.com", true}, // not trimmed
        {"Forum", "forum.example.com", true},
        {"Forum", "ftp://forum.example.com", true},
        {"Forum", "mailto:me@example.com", true},
        {"Forum", "https://me@forum.example.com", true},
        {"Forum", "https://me:pw@forum.example.com", true},
    };
    for (const Case& c : cases) {
        ResearchFinding finding;
        finding.name = QString::fromUtf8(c.name);
        finding.sourceURL = QString::fromUtf8(c.source);
        EXPECT_EQ(FindingEditorState::invalid(finding), c.invalid) << c.name << " " << c.source;
    }
}

TEST(FindingEditorState, TextsFollowWhetherTheFindingIsNew)
{
    EXPECT_EQ(FindingEditorState::title(true), "New Channel");
    EXPECT_EQ(FindingEditorState::confirmTitle(true), "Add Channel");
    EXPECT_EQ(FindingEditorState::title(false), "Edit Channel");
    EXPECT_EQ(FindingEditorState::confirmTitle(false), "Save");
    // The name goes into the delete question untrimmed, so the blanks of " Forum " stay around it.
    EXPECT_EQ(FindingEditorState::deleteMessage(QStringLiteral(" Forum ")), "Delete  Forum ?");
}
