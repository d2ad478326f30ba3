#pragma once

#include <QString>

namespace Quillstar {

// Why a work export could not be made or saved; `message()` is the sentence
// the user sees.
class WorkExportError {
public:
    enum class Case {
        unreadableStoreFile, // a store file exists but could not be read
        notJson,             // a store file does not hold a JSON list or object
        unwritable,          // the document could not be written as JSON
        saveFailed,          // the chosen file could not be written
        tooLarge,            // the document would be larger than a restore reads
    };

    static WorkExportError unreadableStoreFile(const QString& fileName, const QString& reason);
    static WorkExportError notJson(const QString& fileName);
    static WorkExportError unwritable(const QString& reason);
    static WorkExportError saveFailed(const QString& reason);
    static WorkExportError tooLarge();

    Case kind() const { return m_case; }
    QString message() const;

private:
    WorkExportError(Case kind, QString subject, QString reason);

    Case m_case;
    QString m_subject;
    QString m_reason;
};

} // namespace Quillstar
