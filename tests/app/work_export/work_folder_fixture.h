/*
 * Creates a temporary data folder and opens the product, action, research, measurement and
 * schedule stores on their files inside it. Tests can seed raw files with write or addPicture, act
 * through the stores, and read the files back. reopen rebuilds every store from disk, so a test
 * can check what the next start would load. The folder is deleted with the fixture, after the
 * stores, because it is declared first.
 */
#pragma once

#include "work_export/work_pictures.h"
#include "work_export/work_store_set.h"
#include "work_export/work_stores.h"

#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A real data folder with the real stores of a product's work on its files.
class WorkFolder {
    QTemporaryDir m_dir; // first, so that it outlives the stores on its files

public:
    WorkFolder() { reopen(); }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(path()).filePath(name); }
    QString pictureFolder() const { return file(QString::fromLatin1(Quillstar::WorkPictures::folderName)); }

    // Makes the stores afresh from the files, as at the next start.
    void reopen()
    {
        using namespace Quillstar;
        // These two are released before their successors are built, so the old object is destroyed
        // before the new one opens its file. The other three stores are replaced only after their
        // new object exists.
        m_schedules.reset();
        m_research.reset();
        products = std::make_unique<ProductStore>(file(QString::fromLatin1(ProductStore::fileName)));
        actions = std::make_unique<ActionStore>(file(QString::fromLatin1(ActionStore::fileName)));
        m_research = std::make_unique<ResearchStore>(file(QString::fromLatin1(ResearchStore::fileName)));
        measurements = std::make_unique<MeasurementStore>(file(QString::fromLatin1(MeasurementStore::fileName)));
        m_schedules = std::make_unique<ScheduleStore>(file(QString::fromLatin1(ScheduleStore::fileName)));
    }

    Quillstar::WorkStoreSet stores() const { return {*products, *actions, *m_research, *measurements, *m_schedules}; }
    Quillstar::ResearchStore& research() const { return *m_research; }
    Quillstar::ScheduleStore& schedules() const { return *m_schedules; }

    void write(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString target = file(relativePath);
        // Missing parent folders are created first, so a picture path works even in a fresh, empty
        // data folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    QByteArray read(const QString& relativePath) const
    {
        QFile in(file(relativePath));
        // A file that is missing or cannot be opened reads as an empty array, so a test cannot
        // tell it from an empty file.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The names in the picture folder, sorted.
    QStringList pictureNames() const { return QDir(pictureFolder()).entryList(QDir::Files, QDir::Name); }

    QByteArray addPicture(const QString& name, QRgb colour) const
    {
        // A name ending in .jpg is encoded as JPEG and any other name as PNG, so the contents
        // match the extension.
        const QByteArray bytes = picture(colour, name.endsWith(u".jpg") ? "JPEG" : "PNG");
        write(QString::fromLatin1(Quillstar::WorkPictures::folderName) + QLatin1Char('/') + name, bytes);
        return bytes;
    }

    static QByteArray picture(QRgb colour, const char* format = "PNG")
    {
        // A 12 by 8 image filled with one colour, encoded in memory in the given Qt image format;
        // nothing is written to disk here.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // Public, so tests can call these stores directly; research and schedules are reached through
    // their accessors instead.
    std::unique_ptr<Quillstar::ProductStore> products;
    std::unique_ptr<Quillstar::ActionStore> actions;
    std::unique_ptr<Quillstar::MeasurementStore> measurements;

private:
    std::unique_ptr<Quillstar::ResearchStore> m_research;
    std::unique_ptr<Quillstar::ScheduleStore> m_schedules;
};
