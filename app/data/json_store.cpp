/*
 * Base for stores kept as one JSON file. It tracks the error message shown to the user and whether
 * saving is still allowed. It reads the file's text within a size limit and writes through
 * `QSaveFile`, so the stored file is replaced only by a complete commit. `writeWith` wraps `save`
 * with a pretty-printing emitter for subclasses that stream their data.
 */
#include "json_store.h"

#include "app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>


namespace Quillstar {

JsonStore::JsonStore(QString file, QObject* parent) : QObject(parent), m_file(std::move(file)) {}

void JsonStore::clearErrorMessage()
{
    // Emits only when there was a message to clear.
    if (!m_errorMessage)
        return;
    m_errorMessage.reset();
    emit errorMessageChanged();
}

void JsonStore::setErrorMessage(const QString& message)
{
    m_errorMessage = message;
    emit errorMessageChanged();
}

bool JsonStore::refuse(const QString& sentence)
{
    setErrorMessage(sentence);
    return false;
}

std::optional<QSCore::Json::Text> JsonStore::readText(const QString& openFailureLeadIn)
{
    auto result = QSCore::Json::Text::readFile(m_file, QSCore::Json::storeFileLimit);
    switch (result.status) {
    case QSCore::Json::Text::Status::read:
        return std::move(result.text);
    // A missing file is no error: the store starts empty and can still save.
    case QSCore::Json::Text::Status::missing:
        return std::nullopt;
    case QSCore::Json::Text::Status::failed:
        break;
    }
    failOpen(openFailureLeadIn, result.reason);
    return std::nullopt;
}

void JsonStore::failOpen(const QString& leadIn, const QString& reason)
{
    // Only a failed read turns saving off; write failures leave it on.
    m_canSave = false;
    setErrorMessage(leadIn + reason);
}

bool JsonStore::writeWith(const std::function<void(QSCore::Json::Emitter&)>& write, const QString& leadIn, bool createFolder)
{
    return save(leadIn, createFolder, [&](QSaveFile& file) {
        QSCore::Json::Emitter out(QSCore::Json::Format::Pretty, &file);
        write(out);
        return out.finish();
    });
}

bool JsonStore::save(const QString& leadIn, bool createFolder, const std::function<bool(QSaveFile&)>& fill)
{
    if (createFolder) {
        // Creates the folder that holds the store file, not the file's own path.
        if (const auto failure = AppData::createFolder(QFileInfo(m_file).absolutePath())) {
            setErrorMessage(leadIn + *failure);
            return false;
        }
    }
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly)) {
        setErrorMessage(leadIn + file.errorString());
        return false;
    }
    bool filled = false;
    try {
        filled = fill(file);
    } catch (const QSCore::Json::EncodeError& error) {
        file.cancelWriting();
        setErrorMessage(leadIn + error.message());
        return false;
    }
    // Covers both a `fill` that reports failure and a commit that fails.
    if (!filled || !file.commit()) {
        setErrorMessage(leadIn + file.errorString());
        return false;
    }
    return true;
}

QString storeFile(const std::optional<QString>& file, const QString& fileName)
{
    // An explicit path wins; without one, the file lies in the data folder under `fileName`.
    return file ? *file : QDir(AppData::directory()).filePath(fileName);
}

} // namespace Quillstar
