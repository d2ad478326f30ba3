/*
 * Holds why an export failed as a case with an optional subject and system reason. It is built
 * only through the named factories and turns into the user's sentence on demand.
 */
#include "work_export_error.h"

namespace Quillstar {

namespace {

const QString unreadableSentence = QStringLiteral("Your work could not be exported, because \u201c%1\u201d could not be read: %2");
const QString notJsonSentence = QStringLiteral("Your work could not be exported, because \u201c%1\u201d is not in the correct format.");
const QString unwritableSentence = QStringLiteral("Your work could not be exported: %1");
const QString saveFailedSentence = QStringLiteral("The export could not be saved: %1");
const QString tooLargeSentence =
    QStringLiteral("Your work could not be exported, because it is larger than 500 MB with its post pictures.");

// Reasons from the system come without a full stop.
QString closed(const QString& sentence)
{
    // Example: the reason "Permission denied" ends the sentence as "...: Permission denied."; text
    // that already ends in a full stop is left as it is.
    return sentence.endsWith(QLatin1Char('.')) ? sentence : sentence + QLatin1Char('.');
}

} // namespace

WorkExportError::WorkExportError(Case kind, QString subject, QString reason)
    : m_case(kind), m_subject(std::move(subject)), m_reason(std::move(reason))
{
}

WorkExportError WorkExportError::unreadableStoreFile(const QString& fileName, const QString& reason)
{
    return {Case::unreadableStoreFile, fileName, reason};
}

WorkExportError WorkExportError::notJson(const QString& fileName)
{
    return {Case::notJson, fileName, {}};
}

WorkExportError WorkExportError::unwritable(const QString& reason)
{
    return {Case::unwritable, {}, reason};
}

WorkExportError WorkExportError::saveFailed(const QString& reason)
{
    return {Case::saveFailed, {}, reason};
}

WorkExportError WorkExportError::tooLarge()
{
    return {Case::tooLarge, {}, {}};
}

QString WorkExportError::message() const
{
    // Only the cases that carry a system reason pass through closed; the notJson and tooLarge
    // sentences already end with a full stop.
    switch (m_case) {
    case Case::unreadableStoreFile:
        return closed(unreadableSentence.arg(m_subject, m_reason));
    case Case::notJson:
        return notJsonSentence.arg(m_subject);
    case Case::unwritable:
        return closed(unwritableSentence.arg(m_reason));
    case Case::saveFailed:
        return closed(saveFailedSentence.arg(m_reason));
    case Case::tooLarge:
        return tooLargeSentence;
    }
    // Reached only for a value outside the listed cases, which gives an empty sentence.
    return {};
}

} // namespace Quillstar
