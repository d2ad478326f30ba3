#include "large_pictures.h"

#include "slide_render/render_output.h"

#include <QImageReader>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>

namespace Output = SlideRender::RenderOutput;

namespace {

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                             void (*freeHook)(const volatile void*));
size_t __sanitizer_get_current_allocated_bytes();
}

std::atomic<size_t> heapPeak{0};

void notePeak(const volatile void*, size_t)
{
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t seen = heapPeak.load(std::memory_order_relaxed);
    while (now > seen && !heapPeak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void noteFree(const volatile void*) {}

// The most heap the call held at once above what was held before it: every
// allocation of the process counts, libpng's, libjpeg's and libheif's too.
// Only the address sanitizer's allocator tells it.
template <class Call>
std::optional<qint64> heapHeldBy(Call call)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(notePeak, noteFree) != 0;
    if (!installed)
        return std::nullopt;
    const size_t before = __sanitizer_get_current_allocated_bytes();
    heapPeak = before;
    call();
    return qint64(heapPeak.load()) - qint64(before);
}
#else
template <class Call>
std::optional<qint64> heapHeldBy(Call call)
{
    call();
    return std::nullopt;
}
#endif

// Qt's own limit, for the time of a call, at the budget: every image Qt's
// readers allocate is checked against it (at four bytes a pixel or more).
class StrictAllocationLimit {
public:
    StrictAllocationLimit() { QImageReader::setAllocationLimit(int(Output::pictureBudget / (1024 * 1024))); }
    ~StrictAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    StrictAllocationLimit(const StrictAllocationLimit&) = delete;
    StrictAllocationLimit& operator=(const StrictAllocationLimit&) = delete;

private:
    int m_previous = QImageReader::allocationLimit();
};

} // namespace

// Each picture of the table is read within the budget, scaled, or refused;
// none of them costs what its header declares.
TEST(RenderOutput, ReadsLargePicturesWithinTheBudgetOrRefusesThem)
{
    for (const LargePictures::Picture& picture : LargePictures::table()) {
        SCOPED_TRACE(picture.name);
        ASSERT_FALSE(picture.bytes.isEmpty());
        QImage image;
        const std::optional<qint64> held = heapHeldBy([&] {
            const StrictAllocationLimit limit;
            image = Output::loadImage(picture.bytes, LargePictures::readPixels);
        });
        if (held) {
            EXPECT_LE(*held, Output::pictureBudget)
                << "the header declares " << picture.declared.width() << " × " << picture.declared.height();
        }
        EXPECT_EQ(image.isNull(), picture.refused);
        if (image.isNull())
            continue;
        EXPECT_LE(std::max(image.width(), image.height()), LargePictures::readPixels);
        EXPECT_LE(image.sizeInBytes(), Output::pictureBudget);
        if (picture.read.isValid()) {
            EXPECT_EQ(image.size(), picture.read);
        }
        const double shape = double(picture.declared.width()) / picture.declared.height();
        EXPECT_NEAR(double(image.width()) / image.height(), shape, 0.02);
        if (!picture.read.isValid())
            continue;
        // The middles of the first light and the first dark square of 64
        // pixels still differ: the rows were read, shrunk and placed.
        const double scale = double(image.width()) / picture.declared.width();
        const QRgb light = image.pixel(int(32 * scale), int(32 * scale));
        const QRgb dark = image.pixel(int(96 * scale), int(32 * scale));
        EXPECT_GT(std::abs(qGray(light) - qGray(dark)) + std::abs(qAlpha(light) - qAlpha(dark)), 50);
    }
}
