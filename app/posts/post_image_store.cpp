/*
 * Stores imported post pictures and finds the companion app's screenshots and icon for a product.
 * `importImage` loads and downsizes a picture, encodes it, and writes it under a UUID name through
 * QSaveFile. `productScreenshots` and `productIcon` both search the folders `candidateFolders`
 * derives from the database path, companion id first. With no database path both find nothing
 * there; the icon then falls back to the product's stored PNG.
 */
#include "post_image_store.h"

#include "post_picture_error.h"

#include "core/uuid.h"
#include "slide_render/render_output.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Quillstar::PostImageStore {

namespace {

namespace Output = SlideRender::RenderOutput;

// JPEG quality given to the encoder for every imported picture that is not a screenshot.
constexpr double importedJpegQuality = 0.9;
constexpr const char* screensFolder = "Screens";
constexpr const char* iconFile = "icon";

// The companion app's folders that may hold this product's pictures, in the
// order they are searched. Nothing without a database to look beside.
QList<QString> candidateFolders(const Product& product, const QString& database)
{
    if (database.isEmpty())
        return {};
    // The folders sit in "Screens" beside the database file: a database at d/x.db gives
    // d/Screens/<id>.
    const QDir root(QFileInfo(database).absoluteDir().filePath(QString::fromLatin1(screensFolder)));
    QList<QString> folders;
    if (product.tessarynID)
        folders.append(root.filePath(QSCore::uuidText(*product.tessarynID)));
    folders.append(root.filePath(QSCore::uuidText(product.id)));
    return folders;
}

bool isScreenshotFile(const QFileInfo& entry)
{
    // Only the suffix is checked, in any letter case; the file's contents are not looked at here.
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("heic")};
    return extensions.contains(entry.suffix().toLower());
}

} // namespace

bool isBareName(const QString& fileName)
{
    // Rejecting ".", "..", either separator and NUL keeps a joined path from leaving the picture
    // folder.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(u'/') && !fileName.contains(u'\\') && !fileName.contains(QChar(0));
}

PostImage importImage(const QString& path, PostImage::Source source, const QString& folder)
{
    const QImage picture = Output::loadImage(path, picturePixels);
    if (picture.isNull())
        throw PostPictureError(QFileInfo(path).fileName() + QString::fromLatin1(notAPictureSuffix));

    // Screenshots stay lossless as PNG. JPEG has no alpha channel, so a transparent picture is
    // first flattened onto white.
    const bool asPng = source == PostImage::Source::screenshot;
    const std::optional<QByteArray> bytes = asPng
        ? Output::png(picture)
        : Output::jpeg(picture.hasAlphaChannel() ? Output::flattened(picture, SlideRender::RenderColor::white()) : picture,
                       importedJpegQuality);
    if (!bytes)
        throw PostPictureError(QString::fromLatin1(notSavedMessage));

    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw PostPictureError(QStringLiteral("The folder %1 couldn't be created.").arg(QDir::toNativeSeparators(folder)));
    const QString fileName = QSCore::uuidText(QSCore::newUuid()) + u'.'
        + QString::fromLatin1(asPng ? Output::pngExtension : Output::jpegExtension);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves no partial picture. A short write is caught by comparing the byte count.
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        throw PostPictureError(file.errorString());
    // Only the bare file name is returned, not the folder; the picture's origin is recorded as
    // unknown.
    return PostImage{source, fileName, ContentOrigin::unknown, std::nullopt};
}

QList<QString> productScreenshots(const Product& product, const QString& database)
{
    // The first folder holding any screenshot wins, so the companion-id folder hides the
    // product-id folder entirely.
    for (const QString& folder : candidateFolders(product, database)) {
        const QFileInfoList entries
            = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        struct Shot {
            QString path;
            QDateTime modified;
        };
        QList<Shot> shots;
        for (const QFileInfo& entry : entries)
            if (isScreenshotFile(entry))
                shots.append({entry.filePath(), entry.lastModified()});
        if (shots.isEmpty())
            continue;
        // Newest first; a date that cannot be read counts as the distant past.
        std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
            // Valid dates sort before invalid ones, and newer before older. Two invalid dates
            // compare equal and keep the unsorted listing order.
            if (!b.modified.isValid())
                return a.modified.isValid();
            return a.modified.isValid() && a.modified > b.modified;
        });
        QList<QString> paths;
        for (const Shot& shot : shots)
            paths.append(shot.path);
        return paths;
    }
    return {};
}

QImage productIcon(const Product& product, const QString& database)
{
    for (const QString& folder : candidateFolders(product, database)) {
        // The icon file is named "icon" with no extension, and the first folder yielding a
        // loadable picture wins.
        const QImage icon = Output::loadImage(QDir(folder).filePath(QString::fromLatin1(iconFile)), iconPixels);
        if (!icon.isNull())
            return icon;
    }
    // The stored icon is used only when no folder gave a loadable one.
    if (product.iconPNG)
        return Output::loadImage(*product.iconPNG, iconPixels);
    return {};
}

} // namespace Quillstar::PostImageStore
