/*
 * Tests the picture store and PostAssets. Import copies a picture into the post picture folder as
 * a bounded copy under a uuid name, and refuses anything that isn't a picture. Screenshots and the
 * icon can also be found in a companion app's folders. PostAssets then loads only the pictures a
 * post names by bare file name. The helpers lay out a companion database path with Screens/<uuid>
 * folders beside it. touch writes a file with a chosen modification time so that newest-first
 * ordering can be checked.
 */
#include "post_picture_fixtures.h"

#include "posts/post_picture_error.h"

#include "core/uuid.h"
#include "slide_render/render_output.h"
#include "tests/slide_render/large_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

QString companionDatabase(const QTemporaryDir& dir)
{
    // The database file itself is never created. The store is given only its path, and finds the
    // Screens folders beside it.
    return dir.filePath(QStringLiteral("Tessaryn/tessaryn.sqlite"));
}

QString screensFolder(const QTemporaryDir& dir, const QUuid& id)
{
    const QString folder = dir.filePath(QStringLiteral("Tessaryn/Screens/") + QSCore::uuidText(id));
    // mkpath creates the missing parent folders as well.
    QDir().mkpath(folder);
    return folder;
}

void touch(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The bytes must reach the file first: writing them at close would set
    // the modification time to now again.
    file.flush();
    // The time is set while the file is still open. Closing it afterwards doesn't rewrite it,
    // because no bytes are still pending.
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

TEST(PostImageStore, ImportStoresABoundedCopyUnderAFreshName)
{
    QTemporaryDir dir;
    // The folder doesn't exist yet, so import must create it along with its parent.
    const QString folder = dir.filePath(QStringLiteral("deep/PostImages"));
    const QString big = PostPictureFixtures::savedPicture(dir, QStringLiteral("big.png"), SlideFixtures::photo(3000, 1000));
    struct Case {
        PostImage::Source source;
        const char* extension;
    };
    // Screenshots are stored as PNG. Files and icons are stored as JPEG.
    for (const Case c : {Case{PostImage::Source::screenshot, "png"}, Case{PostImage::Source::file, "jpg"},
                          Case{PostImage::Source::icon, "jpg"}}) {
        const PostImage image = PostImageStore::importImage(big, c.source, folder);
        EXPECT_EQ(image.source, c.source);
        // A fresh import has unknown origin and is not synthetic, whatever its source.
        EXPECT_EQ(image.origin, ContentOrigin::unknown);
        EXPECT_FALSE(image.synthetic);
        ASSERT_TRUE(image.fileName);
        EXPECT_EQ(QFileInfo(*image.fileName).suffix(), QLatin1String(c.extension));
        // The stored name's base is a uuid, so two imports of one file never collide.
        EXPECT_TRUE(QSCore::parseUuid(QFileInfo(*image.fileName).completeBaseName()));
        // The longer side is capped at 2400 with the aspect ratio kept: 3000 by 1000 is scaled by
        // 0.8 to 2400 by 800.
        EXPECT_EQ(QImage(QDir(folder).filePath(*image.fileName)).size(), QSize(2400, 800));
    }
}

TEST(PostImageStore, ImportsHeicScreenshots)
{
    QTemporaryDir dir;
    // The folder comes from the build definition SLIDE_PICTURES_DIR.
    const QString heic = QDir(QStringLiteral(SLIDE_PICTURES_DIR)).filePath(QStringLiteral("screenshot.heic"));
    const PostImage image = PostImageStore::importImage(heic, PostImage::Source::screenshot, dir.path());
    EXPECT_EQ(QImage(dir.filePath(*image.fileName)).size(), QSize(64, 48));
    // A HEIC screenshot is decoded and stored as PNG like any other screenshot.
    EXPECT_TRUE(image.fileName->endsWith(QLatin1String(".png")));
}

TEST(PostImageStore, TransparentPictureBecomesJpegOnWhite)
{
    QTemporaryDir dir;
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString path = PostPictureFixtures::savedPicture(dir, QStringLiteral("clear.png"), clear);
    const PostImage image = PostImageStore::importImage(path, PostImage::Source::file, dir.path());
    const QImage stored(dir.filePath(*image.fileName));
    // Stored as JPEG, the picture loses its alpha channel. Its transparent pixels are laid on
    // white, so the red channel is near 255, not 0 as on black.
    EXPECT_FALSE(stored.hasAlphaChannel());
    EXPECT_GT(qRed(stored.pixel(20, 20)), 250) << "white, not black";
}

TEST(PostImageStore, ImportRefusesWhatIsNoPicture)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("PostImages"));
    // Plain words, and a run-length BMP whose whole decoding would need more
    // than the decoder's memory budget, refused from its header.
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"notes.txt", "plain words"},
        {"large.bmp", LargePictures::runLengthBmp(LargePictures::overWhole)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        try {
            PostImageStore::importImage(path, PostImage::Source::file, folder);
            ADD_FAILURE() << "imported " << c.name;
        } catch (const PostPictureError& error) {
            // The message names the file and says it couldn't be opened as a picture.
            EXPECT_EQ(error.message(), QString::fromLatin1(c.name) + QStringLiteral(" couldn't be opened as a picture."));
        }
    }
    // A refused import writes nothing, so not even the picture folder is created.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing written";
}

// A PNG that unpacks to more than the decoder's memory budget is read
// shrunk as it is decoded, and stored at the picture size.
TEST(PostImageStore, ImportShrinksAPictureLargerThanTheBudget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LargePictures::greyPng(LargePictures::overWhole));
    file.close();
    const QString folder = dir.filePath(QStringLiteral("PostImages"));
    const PostImage image = PostImageStore::importImage(path, PostImage::Source::screenshot, folder);
    ASSERT_TRUE(image.fileName);
    // The stored picture is a square of picturePixels on each side, the store's picture size.
    EXPECT_EQ(QImage(QDir(folder).filePath(*image.fileName)).size(),
              QSize(PostImageStore::picturePixels, PostImageStore::picturePixels));
}

TEST(PostImageStore, ScreenshotsComeFromTheFirstCompanionFolderWithAny)
{
    QTemporaryDir dir;
    Product product;
    product.id = QSCore::newUuid();
    product.tessarynID = QSCore::newUuid();
    const QString companion = screensFolder(dir, *product.tessarynID);
    const QString own = screensFolder(dir, product.id);
    const QDateTime earlier = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // The companion id's folder holds only a text file, so it has no pictures and the product's
    // own folder is used instead.
    touch(companion + QStringLiteral("/readme.txt"), "text", earlier);
    touch(own + QStringLiteral("/older.PNG"), "x", earlier);
    touch(own + QStringLiteral("/newer.PNG"), "x", earlier.addSecs(60));
    touch(own + QStringLiteral("/photo.heic"), "x", earlier.addSecs(30));
    // Extensions match without regard to case, and HEIC counts as a picture. The notes file is
    // newest but isn't a picture.
    touch(own + QStringLiteral("/notes.md"), "x", earlier.addSecs(90));

    const QList<QString> found = PostImageStore::productScreenshots(product, companionDatabase(dir));
    // The order is newest first: newer at +60 seconds, photo at +30, then older at +0.
    ASSERT_EQ(found.size(), 3);
    EXPECT_TRUE(found[0].endsWith(QLatin1String("/newer.PNG")));
    EXPECT_TRUE(found[1].endsWith(QLatin1String("/photo.heic")));
    EXPECT_TRUE(found[2].endsWith(QLatin1String("/older.PNG")));

    touch(companion + QStringLiteral("/shot.jpeg"), "x", earlier);
    EXPECT_EQ(PostImageStore::productScreenshots(product, companionDatabase(dir)),
              QList<QString>{companion + QStringLiteral("/shot.jpeg")})
        << "the companion id's folder wins once it has one";
    // Without a database path, no folders are searched.
    EXPECT_TRUE(PostImageStore::productScreenshots(product, QString()).isEmpty());
    Product other;
    other.id = QSCore::newUuid();
    // This product has no companion id and no Screens folder, so nothing is found.
    EXPECT_TRUE(PostImageStore::productScreenshots(other, companionDatabase(dir)).isEmpty());
}

TEST(PostImageStore, IconFromTheCompanionFolderElseTheStoredOne)
{
    QTemporaryDir dir;
    PostPictureFixtures::PicturedPost fixture;
    Product product = fixture.product;
    // The stored 256-pixel icon is used while no icon file exists beside the database.
    EXPECT_EQ(PostImageStore::productIcon(product, companionDatabase(dir)).size(), QSize(256, 256)) << "stored icon";
    // A file named just "icon" in the product's own Screens folder takes precedence. Its
    // 2048-pixel size comes back as 1024 by 1024.
    SlideFixtures::icon(2048).save(screensFolder(dir, product.id) + QStringLiteral("/icon"), "png");
    EXPECT_EQ(PostImageStore::productIcon(product, companionDatabase(dir)).size(), QSize(1024, 1024));
    product.iconPNG.reset();
    // With neither a stored icon nor a database path, the result is a null image.
    EXPECT_TRUE(PostImageStore::productIcon(product, QString()).isNull());
}

TEST(PostAssets, LoadsEachNamedPictureOnceAndOnlyBareNames)
{
    PostPictureFixtures::PicturedPost fixture;
    SocialPost post = fixture.post;
    // A file outside the picture folder, named from a post in three ways.
    const QString outside = PostPictureFixtures::savedPicture(fixture.dir, QStringLiteral("outside.png"),
                                                              SlideFixtures::icon(16));
    // These three references use a parent folder, an absolute path and a bare "..". None of them
    // is a bare file name inside the picture folder.
    post.slides[2].image = PostImage{PostImage::Source::file, QStringLiteral("../outside.png")};
    post.slides[3].image = PostImage{PostImage::Source::file, outside};
    post.hook.image = PostImage{PostImage::Source::screenshot, QStringLiteral("..")};
    // The summary's picture loads although no full frame list holds it.
    post.summary->image = post.slides[1].image;
    const QString missing = QStringLiteral("5D1A0000-0000-4000-8000-000000000000.jpg");
    // This is a well-formed name with no file behind it.
    post.callToAction.image = PostImage{PostImage::Source::file, missing};

    const PostAssets assets = PostAssets::load(post, fixture.product, fixture.folder, std::nullopt);
    // Only the two imported pictures load, keyed by file name.
    EXPECT_EQ(assets.images.size(), 2);
    EXPECT_TRUE(assets.images.contains(*post.slides[0].image->fileName));
    EXPECT_TRUE(assets.images.contains(*post.slides[1].image->fileName));
    EXPECT_EQ(assets.productName, QStringLiteral("Quillstar"));
    ASSERT_TRUE(assets.icon);
    for (const auto& hostile : {post.slides[2].image, post.slides[3].image, post.hook.image, post.callToAction.image})
        EXPECT_FALSE(assets.image(hostile));
    // An icon source resolves to the product icon, and its file name is ignored.
    EXPECT_TRUE(assets.image(PostImage{PostImage::Source::icon, QStringLiteral("ignored.png")}));
    EXPECT_FALSE(assets.image(std::nullopt));

    const QImage given = SlideFixtures::icon(64);
    // A passed icon replaces the product's. An empty Product with no passed icon has none.
    EXPECT_EQ(PostAssets::load(post, Product{}, fixture.folder, given).icon->size(), QSize(64, 64));
    EXPECT_FALSE(PostAssets::load(post, Product{}, fixture.folder, std::nullopt).icon);
}
