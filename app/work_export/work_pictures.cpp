/*
 * Finds the post picture names in work data and decides which names may become files. collect
 * walks either a parsed QJsonValue or a streaming Reader to any depth and gathers the text of
 * every "fileName" member. isValidName accepts only a name that can mean a file directly inside
 * the picture folder.
 */
#include "work_pictures.h"

#include "core/json_codec.h"
#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <string_view>

namespace Quillstar::WorkPictures {

namespace {

constexpr std::string_view fileNameText = "fileName";
// The same key as a QString, for QJsonObject lookups.
const QString fileNameKey = QString::fromLatin1(fileNameText.data(), qsizetype(fileNameText.size()));

void collect(const QJsonValue& value, QSet<QString>& names)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collect(item, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collect(it.value(), names);
        // The members were already walked above; a string is never collected there, so this adds
        // the object's own name once.
        const QJsonValue name = object.value(fileNameKey);
        if (name.isString())
            names.insert(name.toString());
    }
}

void collect(QSCore::Json::Reader& in, QSet<QString>& names)
{
    using Kind = QSCore::Json::Reader::Kind;
    switch (in.kind()) {
    case Kind::object: {
        in.beginObject();
        std::string_view key;
        while (in.nextKey(key)) {
            // A "fileName" that is not a string is walked like any other value, so names nested
            // inside it are still found.
            if (key == fileNameText && in.kind() == Kind::string) {
                QString name;
                // Reading the string consumes it, moving the reader past the value.
                in.string(name);
                names.insert(std::move(name));
            } else {
                collect(in, names);
            }
        }
        break;
    }
    case Kind::array:
        in.beginArray();
        while (in.nextItem())
            collect(in, names);
        break;
    default:
        // Scalars are skipped so the reader moves on to the next value.
        in.skip();
    }
}

} // namespace

bool isValidName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        // Examples: "a.png" passes, while "../a.png" fails on '/' and "C:x" fails on ':'.
        if (c == u'/' || c == u'\\' || c == u':' || c == QChar(0))
            return false;
    }
    return true;
}

QSet<QString> references(const QJsonValue& value)
{
    QSet<QString> names;
    collect(value, names);
    return names;
}

QSet<QString> references(QSCore::Json::Reader& in)
{
    QSet<QString> names;
    collect(in, names);
    return names;
}

QSet<QString> references(const QList<GrowthAction>& actions)
{
    QSet<QString> names;
    for (const GrowthAction& action : actions)
        collect(postJson(action), names);
    return names;
}

QJsonValue postJson(const GrowthAction& action)
{
    // An action without a post gives a null value, in which collect finds no names.
    if (!action.post)
        return QJsonValue();
    return QSCore::Json::write(*action.post);
}

} // namespace Quillstar::WorkPictures
