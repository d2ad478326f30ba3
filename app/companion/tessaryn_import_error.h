/*
 * Describes why the companion's products could not be read, as one of three kinds built through
 * the static factories. Only the database kind carries a reason, which description() appends to a
 * fixed lead-in; the other kinds map to fixed sentences. Two errors compare equal only when both
 * kind and reason match.
 */
#pragma once

#include <QString>

namespace Quillstar {

// Why the companion's products could not be read; the description is shown unchanged.
struct TessarynImportError {
    enum class Kind { database, missingDatabase, invalidIdentifier };

    static constexpr auto databaseLeadIn = "Tessaryn's products could not be read: ";
    static constexpr auto couldNotOpen = "Could not open database.";
    static constexpr auto missingDatabaseSentence = "Tessaryn's database was not found on this computer.";
    static constexpr auto invalidIdentifierSentence = "A Tessaryn product has an unrecognized identifier.";

    Kind kind = Kind::database;
    QString reason; // what `database` carries

    static TessarynImportError database(QString reason) { return {Kind::database, std::move(reason)}; }
    // The reason is left empty, so any two missingDatabase values compare equal.
    static TessarynImportError missingDatabase() { return {Kind::missingDatabase, {}}; }
    static TessarynImportError invalidIdentifier() { return {Kind::invalidIdentifier, {}}; }

    QString description() const;

    bool operator==(const TessarynImportError&) const = default;
};

} // namespace Quillstar
