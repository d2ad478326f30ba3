#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Quillstar {

// An installed application as its freedesktop desktop entry describes it:
// the entry's file and the command its Exec key gives, ready to run without
// a shell.
struct DesktopEntry {
    QString file;
    QStringList command; // the program, then its arguments

    // The entry of a desktop-file id ("com.tessaryn.app.desktop") in the
    // first XDG data folder that has a usable one; nothing when the
    // application is not installed.
    static std::optional<DesktopEntry> find(const QString& desktopID);
    // The entry in a file; nothing unless it is an application entry that is
    // not hidden, whose TryExec (when given) is found and whose Exec splits.
    static std::optional<DesktopEntry> read(const QString& file);
    // Splits an Exec value into arguments by the quoting rules of the Desktop
    // Entry specification, dropping field codes (%f, %U, …) and turning "%%"
    // into "%"; nothing when the quoting is broken or no program remains.
    static std::optional<QStringList> splitExec(const QString& exec);

    // Starts the program detached, without a shell; false when it could not start.
    bool launch() const;

    bool operator==(const DesktopEntry&) const = default;
};

} // namespace Quillstar
