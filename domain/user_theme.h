#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

enum class ThemeKind { pain, praise, request };

// `newTheme` is written "new"; only a caller sets it.
enum class ThemeTrend { growing, steady, shrinking, newTheme };

QString displayName(ThemeKind kind);
QString displayName(ThemeTrend trend);

namespace ThemeTrends {

// The length in days of each of the two windows compared.
inline constexpr qint64 windowDays = 28;

// Growing or shrinking when the counts differ by two or more and the larger
// is at least 1.25 times the smaller; steady otherwise.
ThemeTrend from(qint64 recent, qint64 prior);

} // namespace ThemeTrends

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::ThemeKind> {
    using T = QSCore::ThemeKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::pain, "pain"},
        {T::praise, "praise"},
        {T::request, "request"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::ThemeTrend> {
    using T = QSCore::ThemeTrend;
    static constexpr std::pair<T, const char*> items[] = {
        {T::growing, "growing"},
        {T::steady, "steady"},
        {T::shrinking, "shrinking"},
        {T::newTheme, "new"},
    };
};

namespace QSCore {

// A named group of a product's user-voice items of one kind.
struct UserTheme {
    QUuid id;
    QUuid productID;
    ThemeKind kind = ThemeKind::pain;
    QString title;
    QString summary;
    qint64 itemCount = 0;
    ThemeTrend trend = ThemeTrend::steady;
    Date updatedAt;

    bool operator==(const UserTheme&) const = default;
    static constexpr const char* jsonName = "UserTheme";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("kind", r.kind);
        f("title", r.title);
        f("summary", r.summary);
        f("itemCount", r.itemCount);
        f("trend", r.trend);
        f("updatedAt", r.updatedAt);
    }
};

// One proposed grouping of items into an existing theme or a new one.
struct ThemeAssignment {
    std::optional<QUuid> themeID; // absent: a new theme
    ThemeKind kind = ThemeKind::pain;
    QString title;
    QString summary;
    QList<QUuid> itemIDs;

    bool operator==(const ThemeAssignment&) const = default;
};

} // namespace QSCore
