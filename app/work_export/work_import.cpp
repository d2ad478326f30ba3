#include "work_import.h"

#include "work_export.h"
#include "work_import_error.h"
#include "work_pictures.h"

#include "core/json_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace Quillstar::WorkImport {

namespace {

const QString formatKey = QStringLiteral("format");
const QString versionKey = QStringLiteral("version");
const QString dataKey = QStringLiteral("data");
const QString postImagesKey = QStringLiteral("postImages");

// Keys of the sections, as the export names them.
const QString productsKey = QStringLiteral("products");
const QString actionsKey = QStringLiteral("actions");
const QString researchKey = QStringLiteral("research");
const QString measurementsKey = QStringLiteral("measurements");
const QString schedulesKey = QStringLiteral("schedules");

// The version as an exact integer; nothing for 2.5, a text or 1e300.
std::optional<qint64> exactInteger(const QJsonValue& value)
{
    // Beyond 2^53 a JSON number no longer tells one integer from the next.
    constexpr double largestExact = 9007199254740992.0;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > largestExact)
        return std::nullopt;
    return qint64(number);
}

// True when the bytes decode as a picture. A large picture is decoded
// straight at a reduced size, so a small file that unpacks to a huge bitmap
// never takes that memory.
bool isPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pictureTestPixels || size.height() > pictureTestPixels))
        reader.setScaledSize(size.scaled(pictureTestPixels, pictureTestPixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return !reader.read().isNull();
}

QMap<QString, QByteArray> readPictures(const QJsonObject& top)
{
    QMap<QString, QByteArray> pictures;
    if (!top.contains(postImagesKey))
        return pictures;
    const QJsonValue value = top.value(postImagesKey);
    const auto fail = [] { return WorkImportError::unreadable(QString::fromLatin1(WorkImportError::postPictures)); };
    if (!value.isObject())
        throw fail();
    const QJsonObject images = value.toObject();
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        if (!WorkPictures::isValidName(it.key()))
            throw fail();
        QByteArray bytes;
        try {
            QSCore::Json::read(it.value(), bytes); // strict, padded standard base64
        } catch (const QSCore::Json::DecodeError&) {
            throw fail();
        }
        if (!isPicture(bytes))
            throw fail();
        pictures.insert(it.key(), std::move(bytes));
    }
    return pictures;
}

// A section as records; an absent one leaves `out` empty.
template <class T>
void readSection(const QJsonObject& data, const QString& key, T& out)
{
    if (!data.contains(key))
        return;
    const QJsonValue value = data.value(key);
    try {
        if (!value.isArray() && !value.isObject())
            throw QSCore::Json::DecodeError(QStringLiteral("is not a list or an object"));
        QSCore::Json::read(value, out);
    } catch (const QSCore::Json::DecodeError&) {
        throw WorkImportError::unreadable(key);
    }
}

} // namespace

WorkArchive read(const QByteArray& bytes)
{
    QJsonValue parsed;
    try {
        parsed = QSCore::Json::parse(bytes);
    } catch (const QSCore::Json::DecodeError&) {
        throw WorkImportError::notAnExport();
    }
    const QJsonObject top = parsed.toObject();
    const auto version = exactInteger(top.value(versionKey));
    if (!parsed.isObject() || top.value(formatKey) != QJsonValue(QString::fromLatin1(WorkExport::format)) || !version
        || !top.value(dataKey).isObject())
        throw WorkImportError::notAnExport();
    if (*version != 1 && *version != 2)
        throw WorkImportError::unsupportedVersion();

    WorkArchive archive;
    archive.postImages = readPictures(top);

    // Every name an action refers to must be a bare file name, pictures
    // carried or not: the restore turns them into file names.
    const QJsonObject data = top.value(dataKey).toObject();
    for (const QString& name : WorkPictures::references(data.value(actionsKey))) {
        if (!WorkPictures::isValidName(name))
            throw WorkImportError::unreadable(QString::fromLatin1(WorkImportError::postPictures));
    }

    readSection(data, productsKey, archive.products);
    readSection(data, actionsKey, archive.actions);
    readSection(data, researchKey, archive.research);
    readSection(data, measurementsKey, archive.measurements);
    readSection(data, schedulesKey, archive.schedules);
    return archive;
}

WorkArchive readFile(const QString& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(QFile::encodeName(path).toStdString(), error);
    if (!error && size > std::uintmax_t(WorkExport::maximumSize))
        throw WorkImportError::notAnExport();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkImportError::fileError(file.errorString());
    // Read in chunks up to one byte past the limit: that tells a file that
    // grew, or one without a size such as a device, from one that fits.
    constexpr qint64 chunk = 1 << 20;
    QByteArray bytes;
    if (!error)
        bytes.reserve(qsizetype(size));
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
    return read(bytes);
}

std::optional<WorkArchive> choose(const ChooseFile& chooseFile)
{
    const auto path = chooseFile();
    if (!path || path->isEmpty())
        return std::nullopt;
    return readFile(*path);
}

} // namespace Quillstar::WorkImport
