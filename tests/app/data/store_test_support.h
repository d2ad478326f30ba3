/*
 * A temporary folder for each test, with helpers to build paths, read files and plant files, which
 * QTemporaryDir removes with all its contents when the DataFolder is destroyed.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary data folder with helpers to read and plant files in it.
class DataFolder {
public:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A missing or unreadable file reads as an empty byte array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        // Creates any parent folders first, so a nested name such as "config/x.json" can be
        // written.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};
