#pragma once

#include "work_archive.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

namespace Quillstar {

// Bringing an export's post pictures back. Restored pictures always get fresh
// names, so nothing already in the picture folder is ever written over.
namespace WorkPictures {

// The picture files a restore wrote, by their new names. Unless they are
// kept, they are removed again when this goes: a restore that fails before
// its actions are stored leaves no picture behind. Removing ignores failures.
class WrittenPictures {
public:
    WrittenPictures() = default;
    WrittenPictures(WrittenPictures&& other) noexcept;
    WrittenPictures& operator=(WrittenPictures&& other) noexcept;
    WrittenPictures(const WrittenPictures&) = delete;
    WrittenPictures& operator=(const WrittenPictures&) = delete;
    ~WrittenPictures();

    void add(const QString& name, const QString& path);
    // Keeps every file.
    void keep();
    // Keeps the files of these names and removes the others now.
    void keepOnly(const QSet<QString>& names);

private:
    void removeAll();

    QHash<QString, QString> m_paths; // new name to path
};

struct RestoredPictures {
    // The actions pointing at the new names.
    QList<GrowthAction> actions;
    WrittenPictures files;
};

// Writes the pictures that `actions` refer to and the archive carries into
// `folder`, each once under a new name (a new UUID and the old name's
// extension), and returns the actions pointing at the new names. A reference
// the archive has no bytes for is kept as it is. On failure every file
// written here is removed again. Throws WorkImportError. Touches no store:
// it may run on any thread.
RestoredPictures restore(const WorkArchive& archive, const QList<GrowthAction>& actions, const QString& folder);

// The value with each "fileName" text that `names` holds replaced by its new name.
QJsonValue replacing(const QJsonValue& value, const QHash<QString, QString>& names);

} // namespace WorkPictures

} // namespace Quillstar
