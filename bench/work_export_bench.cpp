// The work export of a large data folder: 10,000 actions, 1,000 of them with
// a post, and 200 pictures of 100 KB.

#include "bench_main.h"
#include "large_work_folder.h"

#include "work_export/work_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace Quillstar;

constexpr int pictureBytes = 100 * 1024;

class LargeDataFolder {
public:
    LargeDataFolder()
    {
        // Random bytes: the export carries pictures as they are.
        LargeWorkFolder::fill(
            QDir(m_dir.path()),
            [](int i) {
                QByteArray bytes(pictureBytes, Qt::Uninitialized);
                QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
                return bytes;
            },
            QStringLiteral(".jpg"));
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
    return Quillstar::Bench::run<QCoreApplication>(argc, argv);
}
