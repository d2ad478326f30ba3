#include "work_export.h"

#include "work_export_error.h"
#include "work_pictures.h"
#include "work_stores.h"

#include "core/background_task.h"
#include "core/json_codec.h"
#include "data/app_data.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <variant>

namespace Quillstar::WorkExport {

namespace {

const QString formatKey = QStringLiteral("format");
const QString versionKey = QStringLiteral("version");
const QString exportedAtKey = QStringLiteral("exportedAt");
const QString dateEncodingKey = QStringLiteral("dateEncoding");
const QString dataKey = QStringLiteral("data");
const QString postImagesKey = QStringLiteral("postImages");
const QString missingPostImagesKey = QStringLiteral("missingPostImages");
const QString actionsKey = QStringLiteral("actions");
const QString notAFile = QStringLiteral("it is not a file");

qint64 base64Size(qint64 bytes)
{
    return (bytes + 2) / 3 * 4;
}

std::optional<QByteArray> readWhole(const QString& path, QString* reason = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// A picture's bytes; nothing unless it is a regular file that reads whole (a
// pipe or a device under a picture's name would never end). A picture that
// would take the document past `budget` bytes stops the export before it is read.
std::optional<QByteArray> readPicture(const QString& path, qint64 budget)
{
    const std::string name = QFile::encodeName(path).toStdString();
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    if (error || status.type() != std::filesystem::file_type::regular)
        return std::nullopt;
    const auto size = std::filesystem::file_size(name, error);
    if (error)
        return std::nullopt;
    if (base64Size(qint64(std::min<std::uintmax_t>(size, std::uintmax_t(maximumSize)))) > budget)
        throw WorkExportError::tooLarge();
    auto bytes = readWhole(path);
    if (bytes && base64Size(bytes->size()) > budget) // it grew while we looked
        throw WorkExportError::tooLarge();
    return bytes;
}

// A store file's content as JSON; nothing when there is no such file.
std::optional<QJsonValue> readStoreFile(const QDir& folder, const QString& fileName)
{
    const QString path = folder.filePath(fileName);
    // Only a file that is not there is left out: a folder that cannot be
    // searched must fail the export rather than make a quietly empty one.
    std::error_code error;
    const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    if (error)
        throw WorkExportError::unreadableStoreFile(fileName, QString::fromStdString(error.message()));
    if (status.type() != std::filesystem::file_type::regular)
        throw WorkExportError::unreadableStoreFile(fileName, notAFile);
    if (const auto size = std::filesystem::file_size(QFile::encodeName(path).toStdString(), error);
        !error && size > std::uintmax_t(maximumSize))
        throw WorkExportError::tooLarge();
    QString reason;
    const auto bytes = readWhole(path, &reason);
    if (!bytes)
        throw WorkExportError::unreadableStoreFile(fileName, reason);
    try {
        return QSCore::Json::parse(*bytes);
    } catch (const QSCore::Json::DecodeError&) {
        throw WorkExportError::notJson(fileName);
    }
}

} // namespace

QString exportedAtText(QSCore::Date date)
{
    const auto seconds = qint64(std::floor(date.unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QByteArray data(const QString& directory, QSCore::Date date)
{
    const QDir folder(directory);

    QJsonObject stores;
    for (const WorkStore& entry : workStores) {
        const QString name = QString::fromLatin1(entry.fileName);
        if (auto value = readStoreFile(folder, name))
            stores.insert(name.chopped(5), *value);
    }

    // Pictures are looked up only by names that cannot leave the picture folder.
    QStringList names = WorkPictures::references(stores.value(actionsKey)).values();
    std::sort(names.begin(), names.end());
    const QDir pictures(folder.filePath(QString::fromLatin1(WorkPictures::folderName)));
    QJsonObject postImages;
    QJsonArray missingPostImages;
    // The compact store data is less than the document will hold, so the
    // count stops an export that is bound to be too large before every
    // picture is read; the document's own size decides at the end.
    qint64 budget = maximumSize - QSCore::Json::serialize(stores, QSCore::Json::Format::Compact).size();
    for (const QString& name : names) {
        const auto bytes = WorkPictures::isValidName(name) ? readPicture(pictures.filePath(name), budget) : std::nullopt;
        if (bytes) {
            budget -= base64Size(bytes->size()) + name.size();
            postImages.insert(name, QString::fromLatin1(bytes->toBase64()));
        } else {
            missingPostImages.append(name);
        }
    }

    const QJsonObject document{
        {formatKey, QString::fromLatin1(format)},
        {versionKey, version},
        {exportedAtKey, exportedAtText(date)},
        {dateEncodingKey, QString::fromLatin1(dateEncoding)},
        {dataKey, stores},
        {postImagesKey, postImages},
        {missingPostImagesKey, missingPostImages},
    };
    QByteArray bytes;
    try {
        bytes = QSCore::Json::serialize(document, QSCore::Json::Format::Pretty);
    } catch (const QSCore::Json::EncodeError& error) {
        throw WorkExportError::unwritable(error.message());
    }
    if (bytes.size() > maximumSize)
        throw WorkExportError::tooLarge();
    return bytes;
}

void write(const QByteArray& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        throw WorkExportError::saveFailed(file.errorString());
}

void save(QObject* receiver, ChooseLocation chooseLocation, Finished finished)
{
    save(receiver, std::move(chooseLocation), AppData::directory(), QSCore::Date::now(), std::move(finished));
}

void save(QObject* receiver, ChooseLocation chooseLocation, const QString& directory, QSCore::Date now, Finished finished)
{
    // Each step ends with the document or the sentence that says why not.
    using Step = std::variant<QByteArray, QString>;
    QSCore::startBackgroundTask(
        receiver,
        [directory, now](const QSCore::CancelToken&) -> Step {
            try {
                return data(directory, now);
            } catch (const WorkExportError& error) {
                return error.message();
            }
        },
        [receiver = QPointer<QObject>(receiver), chooseLocation = std::move(chooseLocation), finished = std::move(finished)](Step built) {
            if (const auto* failure = std::get_if<QString>(&built))
                return finished(*failure);
            const auto location = chooseLocation();
            // The receiver may have gone while the panel was open.
            if (!receiver)
                return;
            if (!location || location->isEmpty())
                return finished(std::nullopt);
            QSCore::startBackgroundTask(
                receiver.data(),
                [document = std::get<QByteArray>(std::move(built)), path = *location](const QSCore::CancelToken&) -> std::optional<QString> {
                    try {
                        write(document, path);
                        return std::nullopt;
                    } catch (const WorkExportError& error) {
                        return error.message();
                    }
                },
                finished);
        });
}

} // namespace Quillstar::WorkExport
