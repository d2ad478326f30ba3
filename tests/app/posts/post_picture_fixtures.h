/*
 * Builds a ready-made post whose pictures really exist on disk. The constructor encodes the
 * product icon to PNG bytes and imports two saved pictures into the picture folder through the
 * image store. It then fills the post's hook, four slides, summary, call to action and caption
 * fields. assets() loads everything back the way the renderers do. The temporary folder lives as
 * long as the object, so every path it hands out is valid only while the fixture is in scope.
 */
#pragma once

// A post with pictures for the renderer, check and export tests: its picture
// folder in a temporary folder, a product with a stored icon, and a post
// with a hook, ranked slides (one over a photo, one with a screenshot), a
// summary and a call to action with the icon.

#include "data/product.h"
#include "data/social_post.h"
#include "posts/post_assets.h"
#include "posts/post_image_store.h"

#include "tests/app/data/post_fixtures.h"
#include "tests/slide_render/slide_fixtures.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace PostPictureFixtures {

using namespace Quillstar;

inline QString savedPicture(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    // The image is saved beside the fixture's other files. A failed save isn't checked, so a later
    // import would fail instead.
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

struct PicturedPost {
    QTemporaryDir dir;
    // folder is declared after dir, so dir already exists when this path is formed. Reordering
    // these members would read an unconstructed dir.
    QString folder = dir.filePath(QStringLiteral("PostImages"));
    Product product;
    SocialPost post;

    PicturedPost()
    {
        product.name = QStringLiteral("Quillstar");
        QByteArray icon;
        QBuffer buffer(&icon);
        // The icon is kept as in-memory PNG bytes, the same form as a product's stored icon.
        buffer.open(QIODevice::WriteOnly);
        SlideFixtures::icon(256).save(&buffer, "png");
        product.iconPNG = icon;

        PostImage photo = PostImageStore::importImage(
            savedPicture(dir, QStringLiteral("photo.png"), SlideFixtures::photo(1600, 1200)), PostImage::Source::file, folder);
        // Import returns pictures that are not marked synthetic, so the photo is flagged
        // afterwards.
        photo.synthetic = true;
        const PostImage screenshot = PostImageStore::importImage(
            savedPicture(dir, QStringLiteral("screen.png"), SlideFixtures::screenshot(585, 1266)),
            PostImage::Source::screenshot, folder);

        // The post starts with no slides. The four slides are appended below with ranks 4, 3, 2
        // and 1.
        post = PostFixtures::post({});
        post.hook.headline = QStringLiteral("Ship a week of launch posts: before lunch");
        post.hook.imageDescription = QStringLiteral("The product's name on a dark slide");
        for (int n = 1; n <= 4; ++n) {
            PostSlide slide = PostFixtures::slide(QStringLiteral("Point %1").arg(n), 5 - n);
            slide.body = QStringLiteral("Why point %1 matters, in a sentence.").arg(n);
            slide.imageDescription = QStringLiteral("Description %1").arg(n);
            post.slides.append(slide);
        }
        post.slides[0].image = photo;
        post.slides[0].textPosition = SlideRender::TextAnchor::bottom;
        post.slides[1].image = screenshot;
        post.summary = PostFixtures::slide(QStringLiteral("In short: three points"));
        post.callToAction.headline = QStringLiteral("Try Quillstar");
        post.callToAction.body = QStringLiteral("quillstar.app");
        // An icon source carries no file name. Assets resolve it to the product icon, so it needs
        // no file in the folder.
        post.callToAction.image = PostImage{PostImage::Source::icon, std::nullopt, std::nullopt, std::nullopt};
        post.callToAction.layout = PostLayout::inset;
        post.callToAction.textPosition = SlideRender::TextAnchor::bottom;
        post.callToAction.imageDescription = QStringLiteral("The app icon");
        post.caption = QStringLiteral("Launch posts in an hour. https://quillstar.app #launch");
        post.evidence = {QStringLiteral("40 carousels drafted in testing")};
        post.firstComment = QStringLiteral("Link in bio");
        post.engagementTips = {QStringLiteral("Answer every comment")};
    }

    // No icon is passed in, so the icon comes from product.iconPNG.
    PostAssets assets() const { return PostAssets::load(post, product, folder, std::nullopt); }
};

} // namespace PostPictureFixtures
