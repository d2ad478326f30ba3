/*
 * Turns each WorkImportError case into the sentence the user sees. Only unreadable and fileError
 * carry a detail, which is put into their sentence's %1; the other two cases have fixed sentences.
 */
#include "work_import_error.h"

namespace Quillstar {

namespace {

const QString unreadableSentence = QStringLiteral("The %1 in this export could not be read, so nothing was restored.");
const QString notAnExportSentence = QStringLiteral("This file is not a Quillstar work export.");
const QString unsupportedVersionSentence = QStringLiteral("This export was made by a newer version of Quillstar.");
const QString fileErrorSentence = QStringLiteral("The export could not be restored: %1");

} // namespace

// The detail is moved in; it is empty for the cases that have no part or reason.
WorkImportError::WorkImportError(Case kind, QString detail) : m_case(kind), m_detail(std::move(detail)) {}

WorkImportError WorkImportError::unreadable(const QString& part)
{
    return {Case::unreadable, part};
}

WorkImportError WorkImportError::notAnExport()
{
    return {Case::notAnExport, {}};
}

WorkImportError WorkImportError::unsupportedVersion()
{
    return {Case::unsupportedVersion, {}};
}

WorkImportError WorkImportError::fileError(const QString& reason)
{
    return {Case::fileError, reason};
}

QString WorkImportError::message() const
{
    switch (m_case) {
    case Case::unreadable:
        // For example, the part "products" gives "The products in this export could not be read,
        // so nothing was restored."
        return unreadableSentence.arg(m_detail);
    case Case::notAnExport:
        return notAnExportSentence;
    case Case::unsupportedVersion:
        return unsupportedVersionSentence;
    case Case::fileError: {
        // Reasons from the system come without a full stop.
        const QString sentence = fileErrorSentence.arg(m_detail);
        // For example, the reason "Permission denied" becomes "The export could not be restored:
        // Permission denied." A reason that already ends in a dot gets no second one.
        return sentence.endsWith(QLatin1Char('.')) ? sentence : sentence + QLatin1Char('.');
    }
    }
    // Only a value outside the four cases reaches here, and it gets an empty sentence.
    return {};
}

} // namespace Quillstar
