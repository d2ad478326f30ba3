// The preview draws on the main thread while that is quick, and moves to a
// worker, drawing only the newest request, once a drawing is slow.
#include "studio/preview_renderer.h"

#include "tests/support/event_wait.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

QImage sized(int width)
{
    return QImage(width, 1, QImage::Format_RGB32);
}

} // namespace

TEST(PreviewRenderer, SlowDrawingsMoveToAWorkerAndOnlyTheNewestIsDrawn)
{
    PreviewRenderer renderer;
    int drawnSignals = 0;
    QObject::connect(&renderer, &PreviewRenderer::drawn, [&] { ++drawnSignals; });

    // Quick: drawn at once, on this thread.
    const QThread* main = QThread::currentThread();
    const QThread* drewOn = nullptr;
    renderer.request([&] {
        drewOn = QThread::currentThread();
        return QList<QImage>{sized(1)};
    });
    EXPECT_EQ(drewOn, main);
    EXPECT_EQ(renderer.images().first().width(), 1);
    EXPECT_FALSE(renderer.pending());

    // Slow: this one is still drawn at once, the next go to a worker.
    renderer.request([] {
        QThread::msleep(2 * PreviewRenderer::frameTime.count());
        return QList<QImage>{sized(2)};
    });
    ASSERT_TRUE(renderer.drawsOnWorker());

    std::atomic<int> started = 0;
    const auto slow = [&](int width) {
        return [&started, width] {
            ++started;
            QThread::msleep(2 * PreviewRenderer::frameTime.count());
            return QList<QImage>{sized(width)};
        };
    };
    renderer.request(slow(3));
    EXPECT_TRUE(renderer.pending());
    renderer.request(slow(4)); // outdated before it starts
    renderer.request(slow(5));
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !renderer.pending(); }));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(renderer.images().first().width(), 5);
    EXPECT_EQ(drawnSignals, 4);
}
