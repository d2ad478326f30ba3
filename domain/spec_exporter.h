#pragma once

#include "core/date.h"
#include "domain/design_brief.h"
#include "domain/spec_file.h"
#include "domain/spec_format.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace QSCore::SpecExporter {

// The files of a brief in the tool's layout: spec.md for Spec Kit;
// requirements.md, design.md and tasks.md for Kiro. `exportedOn` is written
// as its day in `timeZone`.
QList<SpecFile> files(const DesignBrief& brief, SpecFormat format, Date exportedOn, const QTimeZone& timeZone);

// Where below the project folder the files go: ".kiro/specs/<slug>", or
// "specs/<next number>-<slug>" given the folders already in "specs".
QString suggestedSubfolder(SpecFormat format, QStringView title, const QStringList& existingSpecFolders);

// One past the largest number that starts a folder name before its first hyphen; 1 when none does.
qint64 nextSpecNumber(const QStringList& existing);

// A folder name of at most 60 characters: the title in Latin letters without
// accents, lower-cased, its ASCII words joined by hyphens; "brief" when empty.
QString slug(QStringView title);

// Writes the brief's files into a new folder below the project folder the
// user chose, at the suggested subfolder. Nothing existing is replaced.
struct ExportResult {
    QString subfolder;            // relative to the project folder
    std::optional<QString> error; // the sentence of what went wrong; nothing was left behind
};
ExportResult exportBrief(const QString& projectFolder, const DesignBrief& brief, SpecFormat format, Date exportedOn,
                         const QTimeZone& timeZone);

} // namespace QSCore::SpecExporter
