// The work export of a large data folder: 10,000 actions, 1,000 of them with
// a post, and 200 pictures of 100 KB.

#include "work_export/work_export.h"
#include "work_export/work_pictures.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace Quillstar;

constexpr int productCount = 20;
constexpr int actionCount = 10'000;
constexpr int postEvery = 10;
constexpr int pictureCount = 200;
constexpr int pictureBytes = 100 * 1024;

QJsonObject slide(const QString& picture)
{
    return QJsonObject{
        {"id", QSCore::uuidText(QSCore::newUuid())},
        {"headline", "Stop guessing what your users want"},
        {"body", "Three questions that tell you more than a survey ever will."},
        {"layout", "auto"},
        {"textPosition", "bottom"},
        {"focusX", 0.5},
        {"focusY", 0.5},
        {"zoom", 1},
        {"image", QJsonObject{{"source", "file"}, {"fileName", picture}}},
    };
}

class LargeDataFolder {
public:
    LargeDataFolder()
    {
        const QDir folder(m_dir.path());
        QList<QUuid> products;
        ProductStore productStore(folder.filePath(QString::fromLatin1(ProductStore::fileName)));
        for (int i = 0; i < productCount; ++i) {
            Product product;
            product.id = QSCore::newUuid();
            product.name = QStringLiteral("Product %1").arg(i);
            product.website = QStringLiteral("https://example.com/%1").arg(i);
            product.audience = QStringLiteral("indie makers");
            product.goal = QStringLiteral("100 signups in 90 days");
            productStore.save(product);
            products.append(product.id);
        }

        QStringList pictures;
        QDir().mkpath(folder.filePath(QString::fromLatin1(WorkPictures::folderName)));
        QByteArray bytes(pictureBytes, Qt::Uninitialized);
        for (int i = 0; i < pictureCount; ++i) {
            const QString name = QSCore::uuidText(QSCore::newUuid()) + QStringLiteral(".jpg");
            QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            QFile file(folder.filePath(QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/') + name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            pictures.append(name);
        }

        QList<GrowthAction> actions;
        actions.reserve(actionCount);
        for (int i = 0; i < actionCount; ++i) {
            GrowthAction action;
            action.id = QSCore::newUuid();
            action.productID = products[i % productCount];
            action.title = QStringLiteral("Share the launch story in community %1").arg(i);
            action.channel = QStringLiteral("Community forum");
            action.notes = QStringLiteral("Lead with the problem, not the product. Reply to every comment in the first hour.");
            action.createdAt = QSCore::Date{700000000.0 + i};
            action.priority = 1 + i % 3;
            action.week = 1 + i % 4;
            if (i % postEvery == 0) {
                const int p = (i / postEvery) % pictureCount;
                const QJsonObject post{
                    {"id", QSCore::uuidText(QSCore::newUuid())},
                    {"hook", slide(pictures[p])},
                    {"slides", QJsonArray{slide(pictures[(p + 1) % pictureCount]), slide(pictures[(p + 2) % pictureCount])}},
                    {"callToAction", slide(pictures[p])},
                    {"caption", "Launching this week. What would you ask first?"},
                };
                QSCore::Json::read(post, action.post.emplace());
            }
            actions.append(action);
        }
        ActionStore(folder.filePath(QString::fromLatin1(ActionStore::fileName))).addPlan(actions);
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const LargeDataFolder& dataFolder()
{
    static const LargeDataFolder folder;
    return folder;
}

void BM_WorkExportData(benchmark::State& state)
{
    const QString path = dataFolder().path();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray document = WorkExport::data(path, QSCore::Date::now());
        size = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["document MB"] = double(size) / 1e6;
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WorkExportData)->Unit(benchmark::kMillisecond);

// The export command as the window runs it. The main thread keeps turning a
// 1 ms timer meanwhile; the longest gap between two of its ticks is the
// longest the window was held, which must stay under one frame (16 ms).
void BM_WorkExportSave(benchmark::State& state)
{
    const QString path = dataFolder().path();
    QTemporaryDir target;
    const QString file = QDir(target.path()).filePath(QString::fromLatin1(WorkExport::defaultFileName));
    qint64 longestStall = 0;
    for (auto _ : state) {
        QObject receiver;
        QEventLoop loop;
        std::optional<QString> failure;
        WorkExport::save(&receiver, [&] { return std::optional<QString>(file); }, path, QSCore::Date::now(),
                         [&](std::optional<QString> outcome) {
                             failure = std::move(outcome);
                             loop.quit();
                         });
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        ticks.start(1);
        loop.exec();
        longestStall = std::max(longestStall, sinceTick.elapsed());
        if (failure)
            state.SkipWithError(failure->toStdString().c_str());
    }
    state.counters["longest main-thread stall ms"] = double(longestStall);
}
BENCHMARK(BM_WorkExportSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
