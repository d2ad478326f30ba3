// Reads one picture file through the slide decoder, as the application
// does, and prints what came back and the peak memory the decoding added,
// so that bench/picture_peak.py can measure each picture in a fresh process.
//
//   bench_picture_peak <file> [maxPixels]   prints "<width>x<height> <peak growth in bytes>"
//                                           or "refused <peak growth in bytes>"

#include "slide_render/render_output.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A figure of /proc/self/status, in bytes.
long long statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [maxPixels]\n", argv[0]);
        return 2;
    }
    const int maxPixels = argc > 2 ? std::atoi(argv[2]) : 2400;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray bytes = file.readAll();
    // The file's bytes are held before the peak is set back to what the
    // process holds now: the growth is the decoding's alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = statusBytes("VmRSS");
    const QImage image = SlideRender::RenderOutput::loadImage(bytes, maxPixels);
    const long long growth = statusBytes("VmHWM") - before;
    if (image.isNull())
        std::printf("refused %lld\n", growth);
    else
        std::printf("%dx%d %lld\n", image.width(), image.height(), growth);
    return 0;
}
