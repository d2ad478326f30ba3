// Reads picture files through the slide decoder as the application does
// (RenderOutput::loadImage at the longer side the restore and the post
// pictures ask for), each in a process of its own, and prints for each the
// outcome, the size that came back and the peak memory the read added to the
// process, beside the file's size. bench/large_photos.py makes the pictures
// and runs this on them.
//
//   bench_picture_load <picture>...
//
// One line a picture, tab-separated: file, file bytes, "read" or "refused",
// result size, peak growth in bytes (the process's resident peak during the
// read above what it held just before, after giving freed memory back). The
// first picture named is the baseline the others stand beside.

#include "slide_render/render_output.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <cstdio>
#include <optional>

#include <malloc.h>

namespace {

namespace Output = SlideRender::RenderOutput;

constexpr int readPixels = 2400;
constexpr const char* childFlag = "--one";

std::optional<qint64> statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return std::nullopt;
}

// The resident peak starts again from what is resident now.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The readers and libraries a first read sets up once are set up before the
// measured read, with a small picture of each kind.
void warmUp()
{
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    for (const char* format : {"png", "jpeg", "bmp", "gif", "ppm"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, format);
        Output::loadImage(bytes, readPixels);
    }
}

int measureOne(const QString& path)
{
    warmUp();
    malloc_trim(0);
    if (!resetPeakResident())
        return 2;
    const std::optional<qint64> before = statusBytes("VmHWM:");
    const QImage image = Output::loadImage(path, readPixels);
    const std::optional<qint64> peak = statusBytes("VmHWM:");
    if (!before || !peak)
        return 2;
    std::printf("%s\t%lld\t%s\t%dx%d\t%lld\n", qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size(),
                image.isNull() ? "refused" : "read", image.width(), image.height(), *peak - *before);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String(childFlag))
        return measureOne(arguments[1]);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: bench_picture_load <picture>...\n");
        return 1;
    }
    std::printf("file\tbytes\toutcome\tresult\tpeak growth\n");
    // A process for each picture, so that none reuses pages another freed.
    for (const QString& path : arguments) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), path});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("%s\t%lld\tfailed\t-\t-\n", qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size());
            continue;
        }
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
