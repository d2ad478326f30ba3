#include "work_import.h"

#include "work_export.h"
#include "work_import_error.h"
#include "work_pictures.h"

#include "core/background_task.h"
#include "core/json_reader.h"
#include "core/json_text.h"
#include "slide_render/render_output.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace Quillstar::WorkImport {

namespace {

using QSCore::Json::DecodeError;
using QSCore::Json::Reader;
using QSCore::Json::Text;
using Kind = Reader::Kind;

constexpr std::string_view formatKey = "format";
constexpr std::string_view versionKey = "version";
constexpr std::string_view dataKey = "data";
constexpr std::string_view postImagesKey = "postImages";
constexpr std::string_view actionsKey = "actions";

// The sections, in the order their failures are reported.
constexpr std::string_view sectionKeys[] = {"products", "actions", "research", "measurements", "schedules"};
constexpr qsizetype sectionCount = std::size(sectionKeys);

WorkImportError picturesUnreadable()
{
    return WorkImportError::unreadable(QString::fromLatin1(WorkImportError::postPictures));
}

// The version as an exact integer; nothing for 2.5 or 1e300.
std::optional<qint64> exactInteger(double number)
{
    // Beyond 2^53 a JSON number no longer tells one integer from the next.
    constexpr double largestExact = 9007199254740992.0;
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > largestExact)
        return std::nullopt;
    return qint64(number);
}

// What the first walk finds. A member that appears twice counts as it
// appears last, as a parsed object would hold it.
struct Outline {
    bool isExport = false; // the format's text, a data object
    std::optional<qint64> version;
    QSet<QString> references; // the picture names the actions refer to
};

// The first walk reads every value of the text, so a text that is not JSON
// fails here, before anything is decoded.
Outline outline(const Text& text)
{
    bool formatMatches = false;
    bool dataIsObject = false;
    Outline found;
    Reader in(text);
    if (in.kind() != Kind::object)
        return found;
    in.beginObject();
    std::string_view key;
    while (in.nextKey(key)) {
        if (key == formatKey) {
            formatMatches = in.kind() == Kind::string && in.utf8() == WorkExport::format;
        } else if (key == versionKey) {
            found.version = in.kind() == Kind::number ? exactInteger(in.number()) : std::nullopt;
        } else if (key == dataKey) {
            dataIsObject = in.kind() == Kind::object;
            found.references.clear();
            if (dataIsObject) {
                in.beginObject();
                while (in.nextKey(key)) {
                    if (key == actionsKey)
                        found.references = WorkPictures::references(in);
                    else
                        in.skip();
                }
            }
        }
        // Whatever was not read above is checked and passed over here.
        in.passOver(1);
    }
    in.finish();
    found.isExport = formatMatches && dataIsObject;
    return found;
}

// True when the bytes decode as a picture, with the decoder the slides use.
// It reads a large picture straight at a reduced size, so a small file that
// unpacks to a huge bitmap never takes that memory, and refuses from its
// header one with more pixels than it takes at all.
bool isPicture(const QByteArray& bytes)
{
    return !SlideRender::RenderOutput::loadImage(bytes, pictureTestPixels).isNull();
}

QMap<QString, QByteArray> readPictures(Reader& in)
{
    if (in.kind() != Kind::object)
        throw picturesUnreadable();
    QMap<QString, QByteArray> pictures;
    in.beginObject();
    std::string_view key;
    while (in.nextKey(key)) {
        QString name = in.keyText(key);
        if (!WorkPictures::isValidName(name) || in.kind() != Kind::string)
            throw picturesUnreadable();
        QByteArray bytes;
        try {
            QSCore::Json::take(in, bytes); // strict, padded standard base64
        } catch (const DecodeError&) {
            throw picturesUnreadable();
        }
        if (!isPicture(bytes))
            throw picturesUnreadable();
        pictures.insert(std::move(name), std::move(bytes));
    }
    return pictures;
}

// A section as records. False, with the rest of the value passed over, when
// it cannot be read as them.
template <class T>
bool readSection(Reader& in, T& out)
{
    const Kind kind = in.kind();
    if (kind != Kind::array && kind != Kind::object)
        return false;
    const qsizetype depth = in.depth();
    T records{};
    try {
        QSCore::Json::take(in, records);
    } catch (const DecodeError&) {
        if (in.broken())
            throw;
        in.passOver(depth);
        return false;
    }
    out = std::move(records);
    return true;
}

bool readSection(Reader& in, qsizetype section, WorkArchive& archive)
{
    switch (section) {
    case 0: return readSection(in, archive.products);
    case 1: return readSection(in, archive.actions);
    case 2: return readSection(in, archive.research);
    case 3: return readSection(in, archive.measurements);
    default: return readSection(in, archive.schedules);
    }
}

// The second walk: the pictures and the sections. The pictures are checked
// before the sections, whatever the order of the text: the first section
// that cannot be read is reported only once every picture passed.
WorkArchive content(const Text& text)
{
    WorkArchive archive;
    QMap<QString, QByteArray> pictures;
    std::array<bool, sectionCount> readable{};
    readable.fill(true);
    Reader in(text);
    in.beginObject();
    std::string_view key;
    while (in.nextKey(key)) {
        if (key == postImagesKey) {
            pictures = readPictures(in);
        } else if (key == dataKey && in.kind() == Kind::object) {
            // A member that appears again counts as it appears last.
            archive = {};
            readable.fill(true);
            in.beginObject();
            while (in.nextKey(key)) {
                const auto section = std::find(std::begin(sectionKeys), std::end(sectionKeys), key) - sectionKeys;
                if (section == sectionCount)
                    in.skip();
                else
                    readable[section] = readSection(in, section, archive);
            }
        } else {
            in.skip();
        }
    }
    in.finish();
    for (qsizetype section = 0; section < sectionCount; ++section) {
        if (!readable[section]) {
            const std::string_view name = sectionKeys[section];
            throw WorkImportError::unreadable(QString::fromLatin1(name.data(), qsizetype(name.size())));
        }
    }
    archive.postImages = std::move(pictures);
    return archive;
}

WorkArchive read(const Text& text)
{
    Outline found;
    try {
        found = outline(text);
    } catch (const DecodeError&) {
        throw WorkImportError::notAnExport();
    }
    if (!found.isExport || !found.version)
        throw WorkImportError::notAnExport();
    if (*found.version != 1 && *found.version != 2)
        throw WorkImportError::unsupportedVersion();
    // Every name an action refers to must be a bare file name, pictures
    // carried or not: the restore turns them into file names.
    for (const QString& name : found.references) {
        if (!WorkPictures::isValidName(name))
            throw picturesUnreadable();
    }
    try {
        return content(text);
    } catch (const DecodeError&) {
        throw WorkImportError::notAnExport(); // the first walk read the same text whole
    }
}

// A file without a size the system can tell (a pipe, a device), read in
// chunks up to one byte past the limit: that tells one that fits from one
// that does not.
Text readUnsized(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkImportError::fileError(file.errorString());
    constexpr qint64 chunk = 1 << 20;
    QByteArray bytes;
    while (bytes.size() <= WorkExport::maximumSize) {
        const QByteArray more = file.read(std::min(chunk, WorkExport::maximumSize + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            throw WorkImportError::fileError(file.errorString());
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > WorkExport::maximumSize)
        throw WorkImportError::notAnExport();
    return Text::copy(bytes);
}

} // namespace

WorkArchive read(const QByteArray& bytes)
{
    return read(Text::copy(bytes));
}

WorkArchive readFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    if (error || status.type() != std::filesystem::file_type::regular)
        return read(readUnsized(path));
    if (const auto size = std::filesystem::file_size(name, error); !error && size > std::uintmax_t(WorkExport::maximumSize))
        throw WorkImportError::notAnExport();
    // The file is read once, into the one buffer that the reader walks.
    auto file = Text::readFile(path, WorkExport::maximumSize);
    if (file.status == Text::Status::missing)
        return read(readUnsized(path)); // gone meanwhile: the platform says so
    if (file.status == Text::Status::failed)
        throw WorkImportError::fileError(file.reason);
    return read(file.text);
}

void open(QObject* receiver, const QString& path, OpenFinished finished)
{
    QSCore::startBackgroundTask(
        receiver,
        [path](const QSCore::CancelToken&) -> Opened {
            try {
                return {readFile(path), std::nullopt};
            } catch (const WorkImportError& error) {
                return {std::nullopt, error.message()};
            }
        },
        std::move(finished));
}

} // namespace Quillstar::WorkImport
