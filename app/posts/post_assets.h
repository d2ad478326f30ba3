#pragma once

#include "data/post_image.h"
#include "data/product.h"
#include "data/social_post.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <optional>

namespace Quillstar {

// The decoded pictures of one post, with the product's icon and name. A
// plain value: once loaded it is handed unchanged to background work.
struct PostAssets {
    QMap<QString, QImage> images; // by file name; only files that decoded
    std::optional<QImage> icon;
    QString productName;

    // Loads every picture the post's slides name (each file once) from the
    // picture folder; a missing or undecodable file, or a name that is not a
    // bare file name, is left out. The icon is `icon` when given, else the
    // product's (looked up beside the companion app's `companionDatabase`
    // when that is not empty, else its stored icon).
    static PostAssets load(const SocialPost& post, const Product& product, const QString& folder,
                           const std::optional<QImage>& icon, const QString& companionDatabase = {});

    // The picture to draw for a slide's picture; nothing when it does not resolve.
    std::optional<QImage> image(const std::optional<PostImage>& picture) const;
};

} // namespace Quillstar
