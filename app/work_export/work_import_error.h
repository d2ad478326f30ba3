#pragma once

#include <QString>

namespace Quillstar {

// Why a work export could not be read for a restore; `message()` is the
// sentence the user sees. Nothing on this computer has changed when one is raised.
class WorkImportError {
public:
    enum class Case {
        unreadable,         // a part of the export could not be read
        notAnExport,        // not an export at all, or too large to be one
        unsupportedVersion, // made by a newer version
        fileError,          // the chosen file could not be read or a picture written
    };

    // The names a part may carry: the five section keys and these two.
    static constexpr auto postPictures = "post pictures";
    static constexpr auto pictureReferences = "picture references";

    static WorkImportError unreadable(const QString& part);
    static WorkImportError notAnExport();
    static WorkImportError unsupportedVersion();
    static WorkImportError fileError(const QString& reason);

    Case kind() const { return m_case; }
    // The part of `unreadable`, the system's reason of `fileError`.
    const QString& detail() const { return m_detail; }
    QString message() const;

private:
    WorkImportError(Case kind, QString detail);

    Case m_case;
    QString m_detail;
};

} // namespace Quillstar
