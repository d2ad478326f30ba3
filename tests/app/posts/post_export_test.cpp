/*
 * Tests exporting a post to a platform folder: writePlatform writes the fitted frames as numbered
 * images or a single PDF, then the text files and a manifest, and returns the written paths. The
 * checks read results back with QImage, JSON parsing and the pdfinfo and sha256sum command-line
 * tools. Other tests cover that a repeated export gives the same version and that an existing
 * folder is refused. They also check that a failure leaves no folder or temporary entries, and
 * they test file-name cleaning and posting-notes text.
 */
#include "post_picture_fixtures.h"

#include "posts/post_export.h"
#include "posts/post_export_error.h"
#include "posts/post_fitting.h"
#include "posts/social_platforms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Dereferences the lookup without a check, so the id must name a known platform. The returned copy
// can be changed freely.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// The open result is not checked. A missing file reads as empty, and the comparison that follows
// then fails.
QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Returns only standard output, waiting up to 60 seconds. The tool must be on the path, or the
// output is empty.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Matches temporary .post-export-* entries, hidden ones included. Tests expect none after an
// export, whether it succeeds or fails.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".post-export-*")}, QDir::AllEntries | QDir::Hidden);
}

// Returns the PostExportError message, or an empty string when work finishes. Other exceptions
// propagate to the test.
QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const PostExportError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(PostExport, WritesEveryPlatformFolderFileByFile)
{
    PostPictureFixtures::PicturedPost fixture;
    const PostAssets assets = fixture.assets();
    const QString parent = fixture.dir.filePath(QStringLiteral("Quillstar post 2026-12-16"));
    for (const SocialPlatform& row : SocialPlatforms::all()) {
        SCOPED_TRACE(row.id.toStdString());
        // Each platform gets its own folder under parent, named from its display name through
        // safeName.
        const QString destination = QDir(parent).filePath(PostExport::safeName(row.name));
        const RenderedPost rendered = PostExport::writePlatform(fixture.post, row, assets, destination);
        // The expected frame count comes from the same fitting with the platform's maxItems, so it
        // follows each platform's slide limit.
        const qsizetype frames = PostFitting::frames(fixture.post, row.maxItems).size();

        QList<QString> expected;
        if (row.output == PlatformOutput::pdf) {
            // The PDF is named after the hook headline with the colon turned into a space, hence
            // the double space.
            expected.append(QStringLiteral("Ship a week of launch posts  before lunch.pdf"));
            const QString info = toolOutput(QStringLiteral("pdfinfo"), {QDir(destination).filePath(expected[0])});
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(frames)))) << info.toStdString();
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Ship a week of launch posts: before lunch\\n"))));
            // pdfinfo must report one page per frame, the headline with its colon as title, and
            // 1080 by 1350 points.
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+1080 x 1350 pts"))));
        } else {
            for (qsizetype n = 1; n <= frames; ++n) {
                // Frames are named with two digits, 01, 02 and so on. The extension is whichever
                // file exists, png checked first, and Instagram must get jpg.
                const QString base = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                const QString extension = QDir(destination).exists(base + QStringLiteral(".png")) ? QStringLiteral("png")
                                                                                                   : QStringLiteral("jpg");
                expected.append(base + u'.' + extension);
                const QImage image(QDir(destination).filePath(expected.last()));
                EXPECT_EQ(image.size(), QSize(row.pixelWidth, row.pixelHeight));
                EXPECT_FALSE(image.hasAlphaChannel());
                if (row.id == QLatin1String("instagram")) {
                    EXPECT_EQ(extension, QStringLiteral("jpg"));
                }
                // Each image must fit the platform's byte cap when it has one.
                if (row.maxImageBytes) {
                    EXPECT_LE(QFileInfo(QDir(destination).filePath(expected.last())).size(), *row.maxImageBytes);
                }
            }
        }
        // Text files follow the media in this fixed order. title.txt is added only for platforms
        // with a title limit.
        expected << "caption.txt" << "alt-text.txt" << "transcript.txt" << "manifest.json" << "posting notes.txt"
                 << "export-check.txt";
        if (row.titleLimit)
            expected << "title.txt";
        QList<QString> names;
        for (const QString& file : rendered.files) {
            EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(destination).absolutePath());
            names.append(QFileInfo(file).fileName());
        }
        // The returned list keeps writing order. The sorted on-disk comparison below also rules
        // out extra files.
        EXPECT_EQ(names, expected);
        QStringList onDisk = QDir(destination).entryList(QDir::Files | QDir::Hidden);
        QStringList sortedExpected = expected;
        onDisk.sort();
        sortedExpected.sort();
        EXPECT_EQ(onDisk, sortedExpected) << "nothing else in the folder";

        // caption.txt is the caption plus one trailing newline.
        EXPECT_EQ(contents(QDir(destination).filePath("caption.txt")), (rendered.caption + u'\n').toUtf8());
        EXPECT_EQ(rendered.caption, fixture.post.captionFor(row));
        if (rendered.title) {
            EXPECT_EQ(contents(QDir(destination).filePath("title.txt")), (*rendered.title + u'\n').toUtf8());
        }
        const QByteArray check = contents(QDir(destination).filePath("export-check.txt"));
        EXPECT_TRUE(check.startsWith("Platform requirements\n\nReady.\n\n"));
        // Nothing is added after the last block, which is empty without suggestions.
        EXPECT_TRUE(!check.endsWith('\n') || check.endsWith("Editorial suggestions\n\n"));
        const QByteArray altText = contents(QDir(destination).filePath("alt-text.txt"));
        EXPECT_TRUE(altText.startsWith("1. The product's name on a dark slide\n\n2. "));
        // The text ends with exactly one newline, not a blank line.
        EXPECT_TRUE(altText.endsWith("\n") && !altText.endsWith("\n\n"));
        const QByteArray transcript = contents(QDir(destination).filePath("transcript.txt"));
        EXPECT_TRUE(transcript.startsWith("1. Ship a week of launch posts: before lunch\n\nImage description: The product's"));
        EXPECT_TRUE(transcript.endsWith("\n\nCaption\n" + rendered.caption.toUtf8() + "\n"));
        EXPECT_EQ(transcript.contains("\n\nTitle\n"), rendered.title.has_value());

        // The manifest's fingerprints are those of the files as written.
        const QJsonObject manifest = QJsonDocument::fromJson(contents(QDir(destination).filePath("manifest.json"))).object();
        QStringList outputs;
        // Only media files are hashed, the one PDF or every frame, in writing order. Each
        // sha256sum line starts with the hash, which section takes before the first space.
        for (qsizetype i = 0; i < (row.output == PlatformOutput::pdf ? 1 : frames); ++i)
            outputs.append(QDir(destination).filePath(expected[i]));
        const QStringList sums = toolOutput(QStringLiteral("sha256sum"), outputs).split(u'\n', Qt::SkipEmptyParts);
        QJsonArray hashes;
        for (const QString& line : sums)
            hashes.append(line.section(u' ', 0, 0));
        EXPECT_EQ(manifest["outputHashes"].toArray(), hashes);
        EXPECT_EQ(manifest["destination"].toString(), row.id);
    }
    // After all platforms, the parent holds no temporary entries.
    EXPECT_TRUE(leftovers(parent).isEmpty());
}

TEST(PostExport, SamePostGivesTheSameVersion)
{
    PostPictureFixtures::PicturedPost fixture;
    const PostAssets assets = fixture.assets();
    const auto versionOf = [&](const QString& name) {
        const QString destination = fixture.dir.filePath(name);
        PostExport::writePlatform(fixture.post, platform(u"x"), assets, destination);
        return QJsonDocument::fromJson(contents(QDir(destination).filePath("manifest.json"))).object()["versionID"];
    };
    // Two exports of one post to different folders must carry the same versionID, so the
    // destination does not affect it.
    EXPECT_EQ(versionOf(QStringLiteral("first")), versionOf(QStringLiteral("second")));
}

TEST(PostExport, NeverReplacesAnExistingDestination)
{
    PostPictureFixtures::PicturedPost fixture;
    const QString destination = fixture.dir.filePath(QStringLiteral("X"));
    // The destination exists before export, which must then refuse it.
    ASSERT_TRUE(QDir().mkpath(destination));
    EXPECT_EQ(failureOf([&] { PostExport::writePlatform(fixture.post, platform(u"x"), fixture.assets(), destination); }),
              QStringLiteral("Choose a new folder; this destination already exists."));
    // The existing folder is left empty and no temporary entries appear beside it.
    EXPECT_TRUE(QDir(destination).isEmpty());
    EXPECT_TRUE(leftovers(fixture.dir.path()).isEmpty());
}

TEST(PostExport, FailureLeavesNothingBehind)
{
    PostPictureFixtures::PicturedPost fixture;
    SocialPlatform tiny = platform(u"x");
    // A 1000-byte cap makes the first frame fail. The message names the platform, the output
    // number and that frame's headline.
    tiny.maxImageBytes = 1000;
    const QString destination = fixture.dir.filePath(QStringLiteral("exports/X"));
    const QString message
        = failureOf([&] { PostExport::writePlatform(fixture.post, tiny, fixture.assets(), destination); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("X, output 1 (Ship a week of launch posts: before lunch): cannot fit "
                                                  "the image byte limit.\n")))
        << message.toStdString();
    // Neither the destination nor any temporary entry survives the failure.
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_TRUE(leftovers(fixture.dir.filePath(QStringLiteral("exports"))).isEmpty());

    // A picture named outside the picture folder counts as missing, even
    // though the file is there.
    SocialPost post = fixture.post;
    // The copied photo really exists, but "../photo.jpg" reaches outside the picture folder.
    // Loading therefore treats it as missing, and output 2 fails.
    QFile::copy(QDir(fixture.folder).filePath(*post.slides[0].image->fileName), fixture.dir.filePath("photo.jpg"));
    post.slides[3].image = PostImage{PostImage::Source::file, QStringLiteral("../photo.jpg")};
    const PostAssets assets = PostAssets::load(post, fixture.product, fixture.folder, std::nullopt);
    EXPECT_EQ(failureOf([&] { PostExport::writePlatform(post, platform(u"x"), assets, destination); }),
              QStringLiteral("X, output 2 (Point 4): missing picture."));
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_TRUE(leftovers(fixture.dir.filePath(QStringLiteral("exports"))).isEmpty());
}

TEST(PostExport, SafeNames)
{
    // Slashes, colons, backslashes, listed punctuation and control characters each become one
    // space, with runs not collapsed. Surrounding spaces and dots are trimmed, and a name left
    // empty falls back to "Post". Accented letters and emoji stay.
    const std::pair<const char*, const char*> cases[] = {
        {"Before/after: results", "Before after  results"},
        {"  ..Hidden dots..  ", "Hidden dots"},
        {"....", "Post"},
        {"", "Post"},
        {"a\\b?c%d*e|f\"g<h>i\nj\rk\tl", "a b c d e f g h i j k l"},
        {"Émoji 🚀 ok", "Émoji 🚀 ok"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(PostExport::safeName(QString::fromUtf8(text)), QString::fromUtf8(name)) << text;
}

TEST(PostExport, LongHeadlineNamesAPdfThatFitsAFileName)
{
    PostPictureFixtures::PicturedPost fixture;
    fixture.post.hook.headline = QString(80, QChar(0x6F22)); // three bytes each in UTF-8
    const QString destination = fixture.dir.filePath(QStringLiteral("LinkedIn"));
    const RenderedPost rendered = PostExport::writePlatform(fixture.post, platform(u"linkedin"), fixture.assets(), destination);
    const QString name = QFileInfo(rendered.files.first()).fileName();
    EXPECT_TRUE(name.endsWith(QLatin1String(".pdf")));
    EXPECT_LE(name.toUtf8().size(), 255);
    // Sixty characters at three bytes each make 180 bytes, plus four for ".pdf", within 255.
    EXPECT_EQ(name, QString(60, QChar(0x6F22)) + QStringLiteral(".pdf")) << "60 characters fit in 180 bytes";
}

TEST(PostExport, PostingNotes)
{
    SocialPost post = PostFixtures::post({});
    post.caption = QStringLiteral("See https://example.com/a/very/long/path");
    // The last argument is the frame count shown in the notes: 1 gives "1 slide", 3 gives "3
    // slides".
    const QString x = PostExport::notes(post, platform(u"x"), 1);
    EXPECT_TRUE(x.startsWith(QStringLiteral("X: Image post\nShape: ") + platform(u"x").sizeLabel()
                             + QStringLiteral(". 1 slide (") + platform(u"x").limitLabel() + QStringLiteral(").\n")));
    // The caption is 40 characters, as the Instagram line shows. X counts the link as 23, so 4 for
    // "See " plus 23 gives 27.
    EXPECT_TRUE(x.contains(QStringLiteral("Caption: 27 of 280 characters as X counts them.\n")));
    EXPECT_TRUE(x.contains(QStringLiteral("\n\nAdvertising disclosure: When ownership would not be clear, add an accurate "
                                          "statement such as \u2018I built this product\u2019.")));
    EXPECT_FALSE(x.contains(QStringLiteral("Pin this")));
    EXPECT_TRUE(x.endsWith(QStringLiteral("proof of legal marking.\n")));

    post.slides = {PostFixtures::slide(QStringLiteral("AI"))};
    // With the last image field set to true, Instagram's notes gain an AI media disclosure and X's
    // do not.
    post.slides[0].image = PostImage{PostImage::Source::file, QStringLiteral("A.jpg"), std::nullopt, true};
    post.firstComment = QStringLiteral("Link below");
    const QString instagram = PostExport::notes(post, platform(u"instagram"), 3);
    EXPECT_TRUE(instagram.contains(QStringLiteral(". 3 slides (")));
    EXPECT_TRUE(instagram.contains(QStringLiteral("Caption: 40 of 2200 characters.\n")));
    EXPECT_TRUE(instagram.contains(QStringLiteral("\n\nPin this as the first comment:\nLink below\n")));
    EXPECT_TRUE(instagram.contains(QStringLiteral("AI media disclosure")));
    EXPECT_FALSE(PostExport::notes(post, platform(u"x"), 3).contains(QStringLiteral("AI media disclosure")));
    EXPECT_TRUE(PostExport::notes(post, platform(u"tiktok"), 3).contains(QStringLiteral("TikTok commercial content:")));
    // TikTok's notes mention commercial content and a 90-character title written to title.txt.
    EXPECT_TRUE(PostExport::notes(post, platform(u"tiktok"), 3).contains(QStringLiteral("Title: up to 90 characters, in title.txt.")));
}
