/*
 * Checks AgentJSON's two readers: pulling an object's text out of a model's wordy reply, and
 * parsing text only when it is a JSON object.
 */
#include "agents/agent_json.h"

#include <gtest/gtest.h>

using namespace QSAgents;

TEST(AgentJSON, ExtractsFromFirstOpeningToLastClosingBrace)
{
    struct Case {
        QString text;
        std::optional<QByteArray> expected;
    };
    // The span runs from the first opening brace to the last closing one, even across two objects.
    // A closing brace only before the opening one gives nothing, and non-ASCII text comes back as
    // UTF-8.
    const Case cases[] = {
        {QStringLiteral("Here it is: {\"a\": {\"b\": 1}} Hope that helps."), QByteArray("{\"a\": {\"b\": 1}}")},
        {QStringLiteral("{\"a\":1} and {\"b\":2}"), QByteArray("{\"a\":1} and {\"b\":2}")},
        {QStringLiteral("} before {"), std::nullopt},
        {QStringLiteral("no braces"), std::nullopt},
        {QStringLiteral("only { here"), std::nullopt},
        {QStringLiteral("{}"), QByteArray("{}")},
        {QString(), std::nullopt},
        {QStringLiteral("{\"w\":\"\u00e9t\u00e9 \U0001F600\"}"), QStringLiteral("{\"w\":\"\u00e9t\u00e9 \U0001F600\"}").toUtf8()},
        // A brace joined by a combining mark is one character, not a brace.
        {QStringLiteral("{\"a\":1}\u0301"), std::nullopt},
        {QStringLiteral("{\u0301 {\"a\":1}"), QByteArray("{\"a\":1}")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgentJSON::extractObject(c.text), c.expected) << c.text.toStdString();
}

TEST(AgentJSON, ReadsOnlyAJSONObject)
{
    EXPECT_EQ(AgentJSON::object(R"({"a": 1})"), (QJsonObject{{"a", 1}}));
    // Arrays, strings, numbers, a truncated object, empty text and plain words all read as no
    // object.
    for (const char* other : {"[1, 2]", "\"text\"", "12", "{\"a\":", "", "not JSON"})
        EXPECT_FALSE(AgentJSON::object(other)) << other;
}
