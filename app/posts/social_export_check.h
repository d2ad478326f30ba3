#pragma once

#include "data/social_post.h"
#include "post_assets.h"
#include "social_platform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// What would block an export, what the export changes on its own and what
// to look at still, found by drawing and encoding every frame as the export
// does. Never fails: every problem is a sentence.
namespace SocialExportCheck {

struct Report {
    QList<QString> requirements; // block the export; one line each
    QList<QString> changes;      // made by the export itself; may span lines
    QList<QString> suggestions;  // advice; one line each

    // The report as plain text, also written as "export-check.txt".
    QString text() const;

    bool operator==(const Report&) const = default;
};

// Checks the platforms in the given order, then appends the messages of the
// post's own editorial findings, those that hold for every platform, so that
// the report of one platform never speaks of another.
Report run(const SocialPost& post, const QList<SocialPlatform>& platforms, const PostAssets& assets);

// The problem with one encoded output image, or nothing when it is fine.
std::optional<QString> imageIssue(const QByteArray& bytes, const SocialPlatform& platform);

} // namespace SocialExportCheck

} // namespace Quillstar
