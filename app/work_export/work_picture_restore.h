#pragma once

#include "work_archive.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace Quillstar {

// Bringing an export's post pictures back. Restored pictures always get fresh
// names, so nothing already in the picture folder is ever written over.
namespace WorkPictures {

// Writes the pictures that `actions` refer to and the archive carries into
// `folder`, each once under a new name (a new UUID and the old name's
// extension), and returns the actions pointing at the new names. A reference
// the archive has no bytes for is kept as it is. On failure every file
// written here is removed again. Throws WorkImportError.
QList<GrowthAction> restore(const WorkArchive& archive, const QList<GrowthAction>& actions, const QString& folder);

// The value with each "fileName" text that `names` holds replaced by its new name.
QJsonValue replacing(const QJsonValue& value, const QHash<QString, QString>& names);

} // namespace WorkPictures

} // namespace Quillstar
