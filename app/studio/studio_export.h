#pragma once

#include "data/social_post.h"
#include "posts/post_assets.h"
#include "posts/rendered_post.h"
#include "posts/social_platform.h"

#include <QDate>
#include <QList>
#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

namespace Quillstar {

// The studio's files: a dated export folder with one folder per platform,
// and the private folders that sharing hands to other applications. The
// functions block; the studio calls them on a worker.
namespace StudioExport {

inline constexpr auto noPlatforms = "Choose a destination before exporting.";
inline constexpr auto shareFolderName = "Quillstar Share";
inline constexpr auto shareFolderNotPrivate = "The folder for sharing is not this user's own.";

// What an export or a share made, or why it failed.
struct Outcome {
    QString folder;           // the export folder, or the share folder made for this share
    QList<RenderedPost> posts; // one per platform, in platform order
    std::optional<QString> failure;

    bool operator==(const Outcome&) const = default;
};

// The export folder's name: the product's safe name, " post " and the date.
QString baseName(const QString& productName, QDate date);

// Makes a new folder `baseName` inside `parent` (and `parent` when it is
// missing) and writes each platform into it. A folder of that name is never
// reused, even an empty one: " 2", " 3", … follow. When a platform fails,
// everything this export made is removed and the others are not tried.
Outcome writeAll(const QString& parent, const QString& baseName, const SocialPost& post,
                 const QList<SocialPlatform>& platforms, const PostAssets& assets);

// Writes one platform into a new private folder under
// `root`/"Quillstar Share"; `Outcome::folder` is that new folder, to be
// removed once the share is no longer needed.
Outcome writeShare(const QString& root, const SocialPost& post, const SocialPlatform& platform,
                   const PostAssets& assets);

// The files as the clipboard carries them to a file manager or another
// application (text/uri-list, with the paths as plain text too).
std::unique_ptr<QMimeData> shareMimeData(const QList<QString>& files);

} // namespace StudioExport

} // namespace Quillstar
