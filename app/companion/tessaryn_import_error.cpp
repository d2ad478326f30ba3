/*
 * Turns an import error into the text shown to the user. Only database failures add their carried
 * reason after a fixed lead-in.
 */
#include "tessaryn_import_error.h"

namespace Quillstar {

QString TessarynImportError::description() const
{
    switch (kind) {
    case Kind::database: return QString::fromUtf8(databaseLeadIn) + reason;
    case Kind::missingDatabase: return QString::fromUtf8(missingDatabaseSentence);
    case Kind::invalidIdentifier: return QString::fromUtf8(invalidIdentifierSentence);
    }
    // Only reached if kind holds a value outside the three enumerators.
    return {};
}

} // namespace Quillstar
