#pragma once

#include "data/social_post.h"
#include "post_assets.h"
#include "rendered_post.h"
#include "social_platform.h"

#include <QList>
#include <QString>

namespace Quillstar {

// Writes one platform's finished post into a new folder.
namespace PostExport {

inline constexpr const char* destinationExists = "Choose a new folder; this destination already exists.";

// Checks, draws, encodes and writes everything into a hidden folder beside
// `destination`, verifying each image and the PDF as written, then moves it
// into place; `destination` comes into being only when all of it succeeded,
// and never replaces anything. Throws PostExportError; after a failure
// nothing of the export remains.
RenderedPost writePlatform(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets,
                           const QString& destination);

// The posting notes of a platform export.
QString notes(const SocialPost& post, const SocialPlatform& platform, qsizetype slideCount);

// A text usable as a file or folder name.
QString safeName(const QString& text);

} // namespace PostExport

} // namespace Quillstar
