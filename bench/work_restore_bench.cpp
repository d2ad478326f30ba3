// The restore of a work export as the window runs it, from the chosen file
// to the stores: the export of the work export benchmark's data folder
// (10,000 actions, 1,000 of them with a post, 200 pictures of 100 KB, here
// pictures that decode), an export of 150 MB whose one large member is
// no picture, and exports of one post whose one picture declares a large
// area (the slide decoder's table of large pictures), each against the same
// export with a small picture, measured in the same run.

#include "bench_main.h"
#include "large_work_folder.h"

#include "large_pictures.h"

#include "work_export/work_export.h"
#include "work_export/work_import.h"
#include "work_export/work_restore.h"
#include "work_export/work_store_set.h"

#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include <malloc.h>

namespace {

using namespace Quillstar;

constexpr int pictureSide = 184; // random colours: about 100 KB as PNG
constexpr qsizetype largeNoteLength = 150'000'000;

QByteArray noisePicture(int seed)
{
    QImage image(pictureSide, pictureSide, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An export file made by the work export from a data folder.
class ExportFile {
public:
    template <class Fill>
    explicit ExportFile(Fill fill)
    {
        QTemporaryDir data;
        fill(QDir(data.path()));
        const QByteArray document = WorkExport::data(data.path(), QSCore::Date::now());
        m_size = document.size();
        WorkExport::write(document, path());
    }

    QString path() const { return QDir(m_dir.path()).filePath(QString::fromLatin1(WorkExport::defaultFileName)); }
    qint64 size() const { return m_size; }

private:
    QTemporaryDir m_dir;
    qint64 m_size = 0;
};

const ExportFile& largeExport()
{
    static const ExportFile file(
        [](const QDir& folder) { LargeWorkFolder::fill(folder, &noisePicture, QStringLiteral(".png")); });
    return file;
}

const ExportFile& largeMemberExport()
{
    static const ExportFile file([](const QDir& folder) {
        const Product p = LargeWorkFolder::product(0);
        ProductStore(folder.filePath(QString::fromLatin1(ProductStore::fileName))).save(p);
        GrowthAction a = LargeWorkFolder::action(p.id, 0);
        a.notes = QString(largeNoteLength, QLatin1Char('n'));
        ActionStore(folder.filePath(QString::fromLatin1(ActionStore::fileName))).save(a);
    });
    return file;
}

// One product, one action whose post shows one picture holding `bytes`.
const ExportFile& onePictureExport(const QByteArray& bytes)
{
    static std::map<QByteArray, std::unique_ptr<ExportFile>> files;
    std::unique_ptr<ExportFile>& file = files[bytes];
    if (!file) {
        file = std::make_unique<ExportFile>([&](const QDir& folder) {
            const Product p = LargeWorkFolder::product(0);
            ProductStore(folder.filePath(QString::fromLatin1(ProductStore::fileName))).save(p);
            const QString name = QSCore::uuidText(QSCore::newUuid()) + QStringLiteral(".picture");
            QDir().mkpath(folder.filePath(QString::fromLatin1(WorkPictures::folderName)));
            QFile picture(QDir(folder.filePath(QString::fromLatin1(WorkPictures::folderName))).filePath(name));
            picture.open(QIODevice::WriteOnly);
            picture.write(bytes);
            GrowthAction a = LargeWorkFolder::action(p.id, 0);
            const QJsonObject post{
                {"id", QSCore::uuidText(QSCore::newUuid())},
                {"hook", LargeWorkFolder::slide(name)},
                {"slides", QJsonArray{}},
                {"callToAction", LargeWorkFolder::slide(name)},
                {"caption", "Launching this week."},
            };
            QSCore::Json::read(post, a.post.emplace());
            ActionStore(folder.filePath(QString::fromLatin1(ActionStore::fileName))).save(a);
        });
    }
    return *file;
}

// An empty data folder with the stores on it.
struct Target {
    QTemporaryDir dir;
    ProductStore products{file(ProductStore::fileName)};
    ActionStore actions{file(ActionStore::fileName)};
    ResearchStore research{file(ResearchStore::fileName)};
    MeasurementStore measurements{file(MeasurementStore::fileName)};
    ScheduleStore schedules{file(ScheduleStore::fileName)};

    QString file(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    WorkStoreSet stores() { return {products, actions, research, measurements, schedules}; }
};

// The peak of this process's resident memory since the last reset, in bytes;
// nothing where the system does not tell.
std::optional<qint64> peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return std::nullopt;
}

bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct RestoreRun {
    qint64 longestStall = 0; // ms
    qint64 peak = 0;         // bytes of resident memory above the start, when known
    bool failed = false;
};

// The restore command after the panel: the export is read on a worker, the
// confirmation's message worked out, the restore started (its pictures
// written on a worker) and the stores changed, and the archive let go as
// the window does when the confirmation closes. The main thread turns a
// 1 ms timer meanwhile; the longest gap between two of its ticks is the
// longest the window was held.
RestoreRun restore(const QString& exportFile)
{
    Target target;
    QObject receiver;
    QEventLoop loop;
    RestoreRun run;
    // Memory freed before (by an earlier run, or by making the export) is
    // given back first, so that the peak counts only what this run touches.
    malloc_trim(0);
    const std::optional<qint64> base = resetPeakResident() ? peakResident() : std::nullopt;
    auto archive = std::make_shared<std::optional<WorkArchive>>();
    const QString pictures = QDir(target.dir.path()).filePath(QString::fromLatin1(WorkPictures::folderName));

    WorkImport::open(&receiver, exportFile, [&](WorkImport::Opened opened) {
        if (!opened.archive) {
            run.failed = true;
            return loop.quit();
        }
        *archive = std::move(opened.archive);
        const QString message = WorkRestore::confirmationMessage(WorkRestore::additions(**archive, target.stores()));
        benchmark::DoNotOptimize(message.size());
        WorkRestore::start(&receiver, **archive, target.stores(), pictures, [&](WorkRestore::Outcome outcome) {
            run.failed = outcome.errorMessage.has_value();
            archive->reset();
            loop.quit();
        });
    });

    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] { run.longestStall = std::max(run.longestStall, sinceTick.restart()); });
    ticks.start(1);
    loop.exec();
    run.longestStall = std::max(run.longestStall, sinceTick.elapsed());
    if (const auto peak = peakResident(); peak && base)
        run.peak = *peak - *base;
    return run;
}

void reportRuns(benchmark::State& state, const ExportFile& file)
{
    qint64 longestStall = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        const RestoreRun run = restore(file.path());
        if (run.failed)
            state.SkipWithError("the restore failed");
        longestStall = std::max(longestStall, run.longestStall);
        peak = std::max(peak, run.peak);
    }
    state.counters["export MB"] = double(file.size()) / 1e6;
    state.counters["longest main-thread stall ms"] = double(longestStall);
    if (peak > 0)
        state.counters["peak memory x export"] = double(peak) / double(file.size());
}

void BM_WorkRestoreRead(benchmark::State& state)
{
    const ExportFile& file = largeExport();
    for (auto _ : state) {
        const WorkArchive archive = WorkImport::readFile(file.path());
        benchmark::DoNotOptimize(archive.actions.size());
    }
    state.counters["export MB"] = double(file.size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_WorkRestoreRead)->Unit(benchmark::kMillisecond);

void BM_WorkRestoreCommand(benchmark::State& state)
{
    reportRuns(state, largeExport());
}
BENCHMARK(BM_WorkRestoreCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The large member costs its size in the text, in the records (twice, as
// UTF-16) and in the store's writing; the peak memory counter is taken
// above what the process held before each run.
void BM_WorkRestoreLargeMember(benchmark::State& state)
{
    reportRuns(state, largeMemberExport());
}
BENCHMARK(BM_WorkRestoreLargeMember)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The restore of an export whose one picture is a picture of the table,
// against the same export with a small picture in the same run. Peak memory
// is the resident peak above the process's before each restore, in MB; the
// figures in docs/performance.md ran each picture in a process of its own
// (--benchmark_filter), so that no other picture's pages were left to reuse.
void BM_WorkRestorePicture(benchmark::State& state, const LargePictures::Picture& picture)
{
    const ExportFile& baseline = onePictureExport(noisePicture(0));
    const ExportFile& file = onePictureExport(picture.bytes);
    qint64 peak = 0;
    qint64 baselinePeak = 0;
    bool restored = false;
    for (auto _ : state) {
        const RestoreRun run = restore(file.path());
        restored = !run.failed;
        peak = std::max(peak, run.peak);
        state.PauseTiming();
        baselinePeak = std::max(baselinePeak, restore(baseline.path()).peak);
        state.ResumeTiming();
    }
    state.counters["picture KB"] = double(picture.bytes.size()) / 1e3;
    state.counters["declared Mpx"] = double(picture.declared.width()) * picture.declared.height() / 1e6;
    state.counters["restored"] = restored ? 1 : 0;
    state.counters["peak MB"] = double(peak) / 1e6;
    state.counters["small picture peak MB"] = double(baselinePeak) / 1e6;
}

void registerPictures()
{
    static const QList<LargePictures::Picture> pictures = LargePictures::table() + LargePictures::reported();
    for (const LargePictures::Picture& picture : pictures) {
        benchmark::RegisterBenchmark((std::string("BM_WorkRestorePicture/") + picture.name).c_str(),
                                     [&picture](benchmark::State& state) { BM_WorkRestorePicture(state, picture); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    registerPictures();
    return Quillstar::Bench::run<QCoreApplication>(argc, argv);
}
