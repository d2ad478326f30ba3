/*
 * Builds growth actions and canned vendor answers for the workspace tests. action wraps
 * Samples::action with a channel and a creation time. withPriority, inWeek, completed and withPost
 * each take an action by value and return the changed copy, so they nest, as in
 * completed(inWeek(action(id, "x"), 2), when). researchAnswer and planAnswer build compact JSON
 * and pass it through ResearchTest::claudeSays, and planAnswer's single proposal names the first
 * channel of researchAnswer. titles flattens a list of actions for comparing against expected
 * names.
 */
#pragma once

#include "core/uuid.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "tests/app/research/research_fixture.h"
#include "tests/support/sample_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace WorkspaceTest {

using ResearchTest::at;

// An unfinished action of the product, made at `createdAt`.
inline Quillstar::GrowthAction action(const QUuid& productID, const char* title, const char* channel = "",
                                      QSCore::Date createdAt = at("2025-03-01T10:00:00Z"))
{
    // The default channel "" becomes an empty QString. Actions made without a time all share one
    // fixed creation instant, so none of them is newer than another.
    return Samples::action(productID, QString::fromUtf8(title), {.channel = QString::fromUtf8(channel), .createdAt = createdAt});
}

// The action is taken by value and the copy is returned. Passing std::nullopt clears any priority
// the action had.
inline Quillstar::GrowthAction withPriority(Quillstar::GrowthAction a, std::optional<qint64> priority)
{
    a.priority = priority;
    return a;
}

// Sets only the week, so the priority and completion state carried in from an inner call are kept.
inline Quillstar::GrowthAction inWeek(Quillstar::GrowthAction a, qint64 week)
{
    a.week = week;
    return a;
}

// Passing std::nullopt gives a completed action with no completion time.
inline Quillstar::GrowthAction completed(Quillstar::GrowthAction a, std::optional<QSCore::Date> when)
{
    a.isComplete = true;
    a.completedAt = when;
    return a;
}

// post gets a default SocialPost, so it holds a value even though every field of that post is
// default.
inline Quillstar::GrowthAction withPost(Quillstar::GrowthAction a)
{
    a.post = Quillstar::SocialPost{};
    return a;
}

// The vendor's answer to the research job: two channels.
inline QByteArray researchAnswer()
{
    // Every field except name and sourceURL is fixed text, so the two findings differ only in
    // those two fields.
    const auto item = [](const char* name, const char* url) {
        return QJsonObject{{QStringLiteral("name"), QString::fromUtf8(name)}, {QStringLiteral("kind"), QStringLiteral("Forum")},
                           {QStringLiteral("audience"), QStringLiteral("Paddlers")}, {QStringLiteral("reason"), QStringLiteral("Fits")},
                           {QStringLiteral("approach"), QStringLiteral("Help")},     {QStringLiteral("rules"), QStringLiteral("Unknown")},
                           {QStringLiteral("sourceURL"), QString::fromUtf8(url)}};
    };
    const QJsonArray findings{item("Sea Kayak Forum", "https://seakayak.example/forum"),
                              item("Paddle Instagram", "https://instagram.example/paddle")};
    // The compact document {"findings":[...]} is wrapped by claudeSays, so a vendor route can
    // return it as the research job's reply.
    return ResearchTest::claudeSays(QJsonDocument(QJsonObject{{QStringLiteral("findings"), findings}}).toJson(QJsonDocument::Compact));
}

// The vendor's answer to the plan job: one proposal for the first channel.
inline QByteArray planAnswer()
{
    // channel and sourceURL repeat the first finding of researchAnswer, so the plan refers to a
    // channel the research step produced.
    const QJsonObject proposal{{QStringLiteral("title"), QStringLiteral("Answer three questions")},
                               {QStringLiteral("channel"), QStringLiteral("Sea Kayak Forum")},
                               {QStringLiteral("reason"), QStringLiteral("Paddlers gather there")},
                               {QStringLiteral("draft"), QStringLiteral("Hello")},
                               {QStringLiteral("isEmailDraft"), false},
                               {QStringLiteral("sourceURL"), QStringLiteral("https://seakayak.example/forum")},
                               {QStringLiteral("week"), 1},
                               {QStringLiteral("priority"), 1},
                               {QStringLiteral("delegatable"), false}};
    return ResearchTest::claudeSays(
        QJsonDocument(QJsonObject{{QStringLiteral("actions"), QJsonArray{proposal}}}).toJson(QJsonDocument::Compact));
}

// Keeps the order of the input, so a test can compare the result with an expected list directly.
inline QStringList titles(const QList<Quillstar::GrowthAction>& actions)
{
    QStringList list;
    for (const Quillstar::GrowthAction& a : actions)
        list.append(a.title);
    return list;
}

} // namespace WorkspaceTest
