#pragma once

#include "core/json_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The JSON object a record writes, to look at its keys and values.
template <class T>
QJsonObject jsonObject(const T& record)
{
    return QJsonDocument::fromJson(QSCore::Json::encode(record)).object();
}

// Reads a record from an object, as a store would read it from a file.
template <class T>
T fromObject(const QJsonObject& object)
{
    return QSCore::Json::decode<T>(QJsonDocument(object).toJson());
}

// The object with one key removed, or one key set.
inline QJsonObject without(QJsonObject object, const char* key)
{
    object.remove(QLatin1StringView(key));
    return object;
}

inline QJsonObject with(QJsonObject object, const char* key, const QJsonValue& value)
{
    object.insert(QLatin1StringView(key), value);
    return object;
}
