#pragma once

#include "data/growth_action.h"

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

namespace QSCore::Json {
class Reader;
}

namespace Quillstar {

// How post pictures are found in work data and which names may become files.
namespace WorkPictures {

// The folder of the data folder that holds the post pictures.
inline constexpr auto folderName = "PostImages";

// True for a name that can only mean a file directly inside the picture
// folder: not empty, not "." or "..", and without "/", "\", ":" or NUL.
// Names come from files the user may have edited, so nothing else is trusted
// to be a bare file name.
bool isValidName(QStringView name);

// Every text held by a "fileName" member, at any depth of the value: that is
// how a post picture names its file, wherever it sits inside an action.
QSet<QString> references(const QJsonValue& value);

// The same for the value at hand of a reader, which reads it whole without
// keeping it. Throws QSCore::Json::DecodeError when the text is not JSON.
QSet<QString> references(QSCore::Json::Reader& in);

// The picture references of the actions' posts.
QSet<QString> references(const QList<GrowthAction>& actions);

// An action's post in its JSON form (nothing when it has none): the one place
// that knows how a post is held inside an action.
QJsonValue postJson(const GrowthAction& action);

} // namespace WorkPictures

} // namespace Quillstar
