#pragma once

#include "companion/tessaryn_handoff_status.h"

#include <QString>

namespace Quillstar {

// What the status line under a handed-over action shows, apart from drawing.
struct TessarynStatusLineModel {
    static constexpr auto chooseProductTitle = "Choose Product\u2026";
    static constexpr auto openTitle = "Open Tessaryn";

    enum class Button { none, chooseProduct, openTessaryn };

    TessarynHandoffStatus status = TessarynHandoffStatus::waiting;
    bool companionInstalled = false;

    QString text() const { return title(status); }
    // The symbol's name ("tray.and.arrow.down", …) in the project's symbol table.
    QString symbol() const;
    // Shown in the warning colour (orange) rather than the secondary one.
    bool isWarning() const { return status == TessarynHandoffStatus::unmatched; }
    // "Choose Product…" resends; "Open Tessaryn" only while it is installed.
    Button button() const;
};

} // namespace Quillstar
