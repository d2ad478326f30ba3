#include "json_store.h"

#include "app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace Quillstar {

JsonStore::JsonStore(QString file, QObject* parent) : QObject(parent), m_file(std::move(file)) {}

void JsonStore::clearErrorMessage()
{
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

std::optional<QByteArray> JsonStore::readBytes(const QString& openFailureLeadIn)
{
    if (!QFileInfo::exists(m_file))
        return std::nullopt;
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        failOpen(openFailureLeadIn, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failOpen(openFailureLeadIn, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

void JsonStore::failOpen(const QString& leadIn, const QString& reason)
{
    m_canSave = false;
    setErrorMessage(leadIn + reason);
}

bool JsonStore::writeBytes(const QByteArray& bytes, const QString& leadIn, bool createFolder)
{
    if (createFolder) {
        std::error_code error;
        std::filesystem::create_directories(QFileInfo(m_file).absolutePath().toStdString(), error);
        if (error) {
            setErrorMessage(leadIn + QString::fromStdString(error.message()));
            return false;
        }
    }
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setErrorMessage(leadIn + file.errorString());
        return false;
    }
    return true;
}

QString storeFile(const std::optional<QString>& file, const QString& fileName)
{
    return file ? *file : QDir(AppData::directory()).filePath(fileName);
}

} // namespace Quillstar
