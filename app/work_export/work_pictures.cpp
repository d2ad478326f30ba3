#include "work_pictures.h"

#include "core/json_codec.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Quillstar::WorkPictures {

namespace {

const QString fileNameKey = QStringLiteral("fileName");

void collect(const QJsonValue& value, QSet<QString>& names)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collect(item, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collect(it.value(), names);
        const QJsonValue name = object.value(fileNameKey);
        if (name.isString())
            names.insert(name.toString());
    }
}

} // namespace

bool isValidName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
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

QSet<QString> references(const QList<GrowthAction>& actions)
{
    QSet<QString> names;
    for (const GrowthAction& action : actions)
        collect(postJson(action), names);
    return names;
}

QJsonValue postJson(const GrowthAction& action)
{
    if (!action.post)
        return QJsonValue();
    return QSCore::Json::write(*action.post);
}

} // namespace Quillstar::WorkPictures
