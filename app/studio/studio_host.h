#pragma once

#include "posts/rendered_post.h"
#include "posts/social_export_check.h"

#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

// What the studio asks of the window it is shown in: its dialogs and the
// desktop. The views supply the real ones; tests answer in code.
struct StudioHost {
    // Shows the export check and says whether the export goes on.
    std::function<bool(const SocialExportCheck::Report&)> review;
    // The folder to export into; nothing when the user cancels.
    std::function<std::optional<QString>()> chooseExportFolder;
    // A picture file for a slide; nothing when the user cancels.
    std::function<std::optional<QString>()> choosePicture;
    // Shows a finished export folder in the file manager.
    std::function<void(const QString&)> reveal;
    // Hands a shared platform's files to the user.
    std::function<void(const RenderedPost&)> offerShare;
    // Closes the studio.
    std::function<void()> close;
};

} // namespace Quillstar
