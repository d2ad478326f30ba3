#pragma once

#include "core/date.h"

#include <QString>
#include <QStringList>

namespace Quillstar {

// The owner's reaction to one AI idea; later idea requests send these along
// so that the ideas follow the owner's taste.
struct PostReaction {
    QString angle;
    QString title;
    QString hook; // the headline of the idea's hook
    bool liked = false; // picked, or more like it asked for
    QString note;       // the reason; "Chosen" when the idea was picked
    QSCore::Date date = QSCore::Date::now();

    // The reasons offered when an idea is turned down, in the order shown.
    static QStringList reasons();

    bool operator==(const PostReaction&) const = default;
    static constexpr const char* jsonName = "PostReaction";
    static void fields(auto& f, auto& r)
    {
        f("angle", r.angle);
        f("title", r.title);
        f("hook", r.hook);
        f("liked", r.liked);
        f("note", r.note);
        f("date", r.date);
    }
};

} // namespace Quillstar
