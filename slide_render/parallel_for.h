#pragma once

#include <QtGlobal>

#include <functional>

namespace SlideRender {

// Runs work(0) … work(count − 1) spread over every core and returns when all
// have finished. The frames of one export are independent and cost far more
// than a thread, so a few plain threads per call are enough; `work` must be
// safe to run concurrently and must not throw.
void forEachInParallel(qsizetype count, const std::function<void(qsizetype)>& work);

} // namespace SlideRender
