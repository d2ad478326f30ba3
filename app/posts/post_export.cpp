/*
 * Writes one platform's export of a post: it checks the post, draws its frames, and encodes them
 * as numbered images or one PDF. It then writes the caption, title, notes, alt text, transcript,
 * manifest and check report beside them. Outputs are read back from disk to verify them and to
 * hash them for the manifest. writePlatform builds everything in a uniquely named sibling folder
 * and moves it to the destination only when complete. Any failure removes that folder, so the
 * destination holds either nothing new or a full export. Every failure reaches the caller as
 * PostExportError.
 */
#include "post_export.h"

#include "post_caption.h"
#include "post_export_encoding.h"
#include "post_export_error.h"
#include "post_fitting.h"
#include "post_provenance.h"
#include "post_renderer.h"
#include "social_export_check.h"
#include "unicode_text.h"

#include "core/uuid.h"
#include "slide_render/parallel_for.h"
#include "slide_render/pdf_writer.h"
#include "slide_render/render_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillstar::PostExport {

namespace {

// Followed by a fresh UUID. The leading dot keeps the work folder out of ordinary listings on
// Unix.
constexpr const char* temporaryPrefix = ".post-export-";
constexpr int pdfNameCharacters = 60;
// Counted in UTF-8 bytes, not characters; fittingName cuts to it.
constexpr qsizetype maxNameBytes = 255; // of one file name on Linux file systems

constexpr const char* captionFile = "caption.txt";
constexpr const char* titleFile = "title.txt";
constexpr const char* notesFile = "posting notes.txt";
constexpr const char* altTextFile = "alt-text.txt";
constexpr const char* transcriptFile = "transcript.txt";
constexpr const char* manifestFile = "manifest.json";
constexpr const char* checkFile = "export-check.txt";

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// QSaveFile writes beside the path and renames only on commit, so a failed write leaves no
// half-written file. Any failure throws with just the file's name.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PostExportError(QStringLiteral("%1 couldn't be written: %2").arg(QFileInfo(path).fileName(), file.errorString()));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostExportError(QStringLiteral("%1 couldn't be read back: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return file.readAll();
}

// The first `count` user-perceived characters.
QString leadingCharacters(const QString& text, qsizetype count)
{
    const QList<QStringView> characters = UnicodeText::characters(text);
    if (characters.size() <= count)
        return text;
    QString cut;
    for (qsizetype i = 0; i < count; ++i)
        cut += characters[i];
    return cut;
}

// A name whose UTF-8 form, with `suffix`, fits a file name, cut whole
// characters at a time.
QString fittingName(const QString& name, const QString& suffix)
{
    // With ".pdf" (4 bytes) the room is 251. A name of three-byte characters keeps 83 of them (249
    // bytes), because the 84th would reach 252.
    const qsizetype room = maxNameBytes - suffix.toUtf8().size();
    QString kept;
    qsizetype bytes = 0;
    for (const QStringView character : UnicodeText::characters(name)) {
        const qsizetype size = character.toUtf8().size();
        if (bytes + size > room)
            break;
        kept += character;
        bytes += size;
    }
    return kept + suffix;
}

bool pathExists(const QString& path)
{
    // exists follows links, so a dangling symlink reports false; isSymLink still counts it as
    // taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Moves the finished folder to `destination`, never over something that
// appeared there meanwhile: the move fails instead. File systems without an
// exclusive rename get the same guarantee from an exclusive mkdir, whose
// empty folder the rename then replaces. False with errno set on failure.
bool moveIntoPlace(const QString& from, const QString& destination)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(destination);
    // RENAME_NOREPLACE fails with EEXIST when the target exists. EINVAL or ENOSYS mean the flag is
    // unsupported there, and only those fall through.
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // mkdir fails with EEXIST if anything took the name, and otherwise reserves it. A directory
    // rename may replace an empty directory.
    if (::mkdir(target.constData(), 0700) != 0)
        return false;
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    // rmdir may change errno, so the rename's error is saved and restored for the caller.
    const int error = errno;
    ::rmdir(target.constData());
    errno = error;
    return false;
}

QString frameDescription(const PostSlide& slide)
{
    // A slide with no description gets an empty text in the alt text and transcript, not a missing
    // entry.
    return slide.imageDescription.value_or(QString());
}

QList<QString> writeOutputs(const SocialPlatform& platform, const SocialPost& post, const QList<QImage>& images,
                            const QDir& folder)
{
    if (platform.output == PlatformOutput::pdf) {
        // All frames go into one PDF named after the hook, and the headline is passed along with
        // them.
        const auto pdf = SlideRender::RenderOutput::pdf(images, post.hook.headline);
        if (!pdf)
            throw PostExportError(QStringLiteral("The %1 PDF couldn't be made.").arg(platform.name));
        const QString headline = leadingCharacters(post.hook.headline, pdfNameCharacters);
        const QString path = folder.filePath(
            fittingName(safeName(headline.isEmpty() ? QStringLiteral("Post") : headline), QStringLiteral(".pdf")));
        writeFile(path, *pdf);
        // The file on disk is read back, and its page count must equal the number of drawn frames.
        if (SlideRender::PdfWriter::pageCount(readFile(path)) != images.size())
            throw PostExportError(QStringLiteral("The written PDF could not be verified."));
        return {path};
    }

    // Encoding is the cost of an export; the frames are encoded at once.
    std::vector<std::optional<SlideRender::RenderOutput::EncodedImage>> encoded(size_t(images.size()));
    // Each worker writes only its own slot, so no locking is needed. Files are then written one by
    // one in slide order.
    SlideRender::forEachInParallel(images.size(), [&](qsizetype i) { encoded[size_t(i)] = encode(images[i], platform); });
    QList<QString> files;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const qsizetype n = i + 1;
        const auto& image = encoded[size_t(i)];
        if (!image)
            throw PostExportError(
                QStringLiteral("Slide %1 for %2 couldn't be saved under its size limit.").arg(n).arg(platform.name));
        // Zero-padded to two digits, so slide 3 is "03", and names sort in slide order up to 99.
        const QString path = folder.filePath(QStringLiteral("%1.%2").arg(n, 2, 10, QLatin1Char('0')).arg(image->fileExtension));
        writeFile(path, image->data);
        // Each written file is read back and checked against the platform's image rules, and the
        // first problem stops the export.
        if (const auto problem = SocialExportCheck::imageIssue(readFile(path), platform))
            throw PostExportError(QStringLiteral("%1, output %2: %3").arg(platform.name).arg(n).arg(*problem));
        files.append(path);
    }
    return files;
}

RenderedPost writePlatformContents(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets,
                                   const QString& folderPath)
{
    // Runs the export check for this platform alone; any requirement stops the export before a
    // folder is made.
    const SocialExportCheck::Report report = SocialExportCheck::run(post, {platform}, assets);
    if (!report.requirements.isEmpty())
        throw PostExportError(report.requirements.join(u'\n'));

    const QDir folder(folderPath);
    // Here the folder is the temporary one writePlatform already made; mkpath succeeds on an
    // existing folder.
    if (!QDir().mkpath(folderPath))
        throw PostExportError(QStringLiteral("The folder %1 couldn't be created.").arg(QDir::toNativeSeparators(folderPath)));

    const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
    const QList<QImage> images = PostRenderer::render(post, platform, assets, 1);
    // Alt text and transcript number frames alongside images, so a count mismatch or an empty set
    // stops the export.
    if (images.isEmpty() || images.size() != frames.size())
        throw PostExportError(platform.name + QStringLiteral("'s complete slide set couldn't be drawn."));
    const QList<QString> outputs = writeOutputs(platform, post, images, folder);

    const QString caption = post.captionFor(platform);
    const std::optional<QString> title = post.titleFor(platform);
    // Sidecar texts end with a line break, and all are UTF-8.
    writeFile(folder.filePath(latin(captionFile)), (caption + u'\n').toUtf8());
    if (title)
        writeFile(folder.filePath(latin(titleFile)), (*title + u'\n').toUtf8());
    writeFile(folder.filePath(latin(notesFile)), notes(post, platform, images.size()).toUtf8());

    QList<QString> altText;
    QList<QString> transcript;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const PostSlide& slide = frames[i].slide;
        // One entry per frame, as "1. description", separated by blank lines below.
        altText.append(QStringLiteral("%1. %2").arg(i + 1).arg(frameDescription(slide)));
        transcript.append(QStringLiteral("%1. %2\n%3\nImage description: %4")
                              .arg(i + 1)
                              .arg(slide.headline, slide.body, frameDescription(slide)));
    }
    writeFile(folder.filePath(latin(altTextFile)), (altText.join(QStringLiteral("\n\n")) + u'\n').toUtf8());
    QString transcriptText = transcript.join(QStringLiteral("\n\n"));
    if (title)
        transcriptText += QStringLiteral("\n\nTitle\n") + *title;
    transcriptText += QStringLiteral("\n\nCaption\n") + caption + u'\n';
    writeFile(folder.filePath(latin(transcriptFile)), transcriptText.toUtf8());

    QList<QString> hashes;
    // Hashed as read back from disk, so the manifest describes the bytes actually written.
    for (const QString& output : outputs)
        hashes.append(PostProvenance::digest(readFile(output)));
    QByteArray manifest;
    try {
        manifest = PostProvenance::manifest(post, platform, hashes);
    } catch (const QSCore::Json::EncodeError& error) {
        throw PostExportError(error.message());
    }
    writeFile(folder.filePath(latin(manifestFile)), manifest);
    writeFile(folder.filePath(latin(checkFile)), report.text().toUtf8());

    QList<QString> files = outputs;
    // Outputs first, then the fixed sidecars, with title.txt last and only when there is a title.
    // These paths still point into the temporary folder.
    for (const char* name : {captionFile, altTextFile, transcriptFile, manifestFile, notesFile, checkFile})
        files.append(folder.filePath(latin(name)));
    if (title)
        files.append(folder.filePath(latin(titleFile)));
    return {platform, files, caption, title};
}

} // namespace

RenderedPost writePlatform(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets,
                           const QString& destination)
{
    const QFileInfo target(destination);
    // Refuses early when the name is taken, but something can appear meanwhile; moveIntoPlace is
    // the final guard.
    if (pathExists(destination))
        throw PostExportError(latin(destinationExists));
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        throw PostExportError(QStringLiteral("The folder %1 couldn't be created.").arg(QDir::toNativeSeparators(parent)));
    // A sibling of the destination, so the final rename stays on one file system.
    const QString temporary = QDir(parent).filePath(latin(temporaryPrefix) + QSCore::uuidText(QSCore::newUuid()));
    // Made here and only here, so removing it after a failure removes only
    // what this export wrote.
    if (!QDir().mkdir(temporary))
        throw PostExportError(QStringLiteral("The folder %1 couldn't be created.").arg(QDir::toNativeSeparators(temporary)));

    RenderedPost rendered;
    try {
        rendered = writePlatformContents(post, platform, assets, temporary);
    } catch (...) {
        QDir(temporary).removeRecursively();
        throw;
    }
    if (!moveIntoPlace(temporary, target.absoluteFilePath())) {
        const int error = errno;
        QDir(temporary).removeRecursively();
        // A name taken during the export gets the same message as one taken before it.
        if (error == EEXIST)
            throw PostExportError(latin(destinationExists));
        throw PostExportError(QStringLiteral("The export couldn't be moved into place: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    for (QString& file : rendered.files)
        file = QDir(target.absoluteFilePath()).filePath(QFileInfo(file).fileName());
    return rendered;
}

QString notes(const SocialPost& post, const SocialPlatform& platform, qsizetype slideCount)
{
    const QString caption = post.captionFor(platform);
    const bool weighted = platform.counting == CaptionCounting::xWeighted;
    // Measured the same way as the caption check, so notes and check agree on the number.
    const qsizetype length = weighted ? PostCaption::xWeightedLength(caption) : UnicodeText::characterCount(caption);

    QList<QString> lines;
    lines.append(platform.name + QStringLiteral(": ") + platform.format);
    lines.append(QStringLiteral("Shape: %1. %2 slide%3 (%4).")
                     .arg(platform.sizeLabel())
                     .arg(slideCount)
                     .arg(slideCount == 1 ? QString() : QStringLiteral("s"))
                     .arg(platform.limitLabel()));
    lines.append(QStringLiteral("Caption: %1 of %2 characters%3.")
                     .arg(length)
                     .arg(platform.captionLimit)
                     .arg(weighted ? QStringLiteral(" as X counts them") : QString()));
    if (platform.titleLimit)
        lines.append(QStringLiteral("Title: up to %1 characters, in title.txt.").arg(*platform.titleLimit));
    // Added only when PostFitting returns a note for this post and platform.
    if (const auto note = PostFitting::fitNote(post, platform))
        lines.append(*note);
    lines.append(QString());
    lines.append(QStringLiteral("Hashtags: ") + platform.hashtagNote);
    lines.append(QStringLiteral("Links: ") + platform.linkNote);
    lines.append(platform.postingNote);
    // Empty sections are left out, and each section present starts after a blank line.
    if (!post.firstComment.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("Pin this as the first comment:"));
        lines.append(post.firstComment);
    }
    if (!post.engagementTips.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("In the first hour after posting:"));
        for (const QString& tip : post.engagementTips)
            lines.append(QStringLiteral("- ") + tip);
    }
    if (!post.evidence.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("What this post is based on (check before posting):"));
        for (const QString& entry : post.evidence)
            lines.append(QStringLiteral("- ") + entry);
    }
    lines.append(QString());
    lines.append(QStringLiteral("Advertising disclosure: When ownership would not be clear, add an accurate statement "
                                "such as \u2018I built this product\u2019. Do not imply an independent endorsement."));
    if (platform.id == QLatin1String("tiktok"))
        lines.append(QStringLiteral("TikTok commercial content: turn on the content disclosure setting and choose Your "
                                    "brand for your own product; choose Branded content for paid third-party promotion "
                                    "as appropriate."));
    static const QStringList labelled = {QStringLiteral("tiktok"), QStringLiteral("instagram"),
                                         QStringLiteral("facebook"), QStringLiteral("threads"),
                                         QStringLiteral("youtube")};
    bool synthetic = false;
    // Only frames this platform gets are looked at. A file image counts when flagged synthetic,
    // and an unset flag counts as not synthetic.
    for (const PostFrame& frame : PostFitting::frames(post, platform.maxItems)) {
        const auto& image = frame.slide.image;
        synthetic = synthetic || (image && image->source == PostImage::Source::file && image->synthetic.value_or(false));
    }
    // The AI media line is added only for the listed platform ids, and only when a frame shown
    // there is synthetic.
    if (synthetic && labelled.contains(platform.id))
        lines.append(QStringLiteral("AI media disclosure (separate from advertising): review the destination\u2019s "
                                    "AI/altered-content control. Label realistic synthetic scenes or people where "
                                    "required."));
    lines.append(QStringLiteral("Real app screenshots with drafted text are not synthetic photographs. AI text "
                                "assistance alone does not imply a universal media label."));
    lines.append(QStringLiteral("Descriptions and transcript are sidecars; the PDF is not tagged or certified accessible."));
    lines.append(QStringLiteral("Source credentials may be lost during import, layout and re-encoding. The local "
                                "manifest is not signed Content Credentials or proof of legal marking."));
    return lines.join(u'\n') + u'\n';
}

QString safeName(const QString& text)
{
    // Each unsafe character becomes a space rather than being dropped, so the words around it stay
    // apart.
    static const QString unsafe = QStringLiteral("/:\\?%*|\"<>\n\r\t");
    QString name = text;
    for (QChar& c : name)
        if (unsafe.contains(c))
            c = u' ';
    // Dots are trimmed only at the ends; "..My notes." gives "My notes", and inner dots stay.
    const auto trimmable = [](QChar c) { return c.isSpace() || c == u'.'; };
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && trimmable(name.at(start)))
        ++start;
    while (end > start && trimmable(name.at(end - 1)))
        --end;
    name = name.mid(start, end - start);
    // A name made only of spaces, dots or unsafe characters becomes "Post".
    return name.isEmpty() ? QStringLiteral("Post") : name;
}

} // namespace Quillstar::PostExport
