/*
 * Gathers what drawing one post needs: the product's icon and name, and every picture its slides
 * name, each decoded once from the picture folder. load walks every frame PostFitting gives the
 * post, then the summary slide. Later, image resolves one slide's picture against that map or the
 * icon. The struct holds no other state, so the same value can be read from any number of callers.
 */
#include "post_assets.h"

#include "post_fitting.h"
#include "post_image_store.h"

#include "slide_render/render_output.h"

#include <QDir>
#include <QSet>

namespace Quillstar {

PostAssets PostAssets::load(const SocialPost& post, const Product& product, const QString& folder,
                            const std::optional<QImage>& icon, const QString& companionDatabase)
{
    PostAssets assets;
    if (icon) {
        assets.icon = icon;
    } else {
        const QImage found = PostImageStore::productIcon(product, companionDatabase);
        if (!found.isNull())
            assets.icon = found;
    }
    assets.productName = product.name;

    QList<PostSlide> slides;
    for (const PostFrame& frame : PostFitting::allFrames(post))
        slides.append(frame.slide);
    if (post.summary)
        slides.append(*post.summary);

    // Holds every name already tried, whether or not it decoded. A file that several slides share
    // is read once, and a file that failed is not read again.
    QSet<QString> tried;
    for (const PostSlide& slide : slides) {
        if (!slide.image || !slide.image->fileName)
            continue;
        const QString& name = *slide.image->fileName;
        if (tried.contains(name) || !PostImageStore::isBareName(name))
            continue;
        tried.insert(name);
        const QImage picture
            = SlideRender::RenderOutput::loadImage(QDir(folder).filePath(name), PostImageStore::picturePixels);
        if (!picture.isNull())
            assets.images.insert(name, picture);
    }
    return assets;
}

std::optional<QImage> PostAssets::image(const std::optional<PostImage>& picture) const
{
    if (!picture)
        return std::nullopt;
    // A picture taken from the icon needs no file name. It resolves to the icon, which is itself
    // nothing when the product had none.
    if (picture->source == PostImage::Source::icon)
        return icon;
    if (!picture->fileName)
        return std::nullopt;
    const auto found = images.constFind(*picture->fileName);
    if (found == images.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace Quillstar
