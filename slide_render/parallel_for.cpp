/*
 * Hands out the indices one at a time from a shared atomic counter to at most one thread per core,
 * the caller among them.
 */
#include "parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace SlideRender {

void forEachInParallel(qsizetype count, const std::function<void(qsizetype)>& work)
{
    if (count <= 0)
        return;
    // hardware_concurrency may report 0, so at least one worker remains.
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype workers = std::min(cores, count);
    std::atomic<qsizetype> next{0};
    const auto drain = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            work(i);
    };
    // jthreads join when this vector is destroyed, which is what makes the call wait.
    std::vector<std::jthread> threads;
    threads.reserve(size_t(workers - 1));
    for (qsizetype t = 1; t < workers; ++t)
        threads.emplace_back(drain);
    drain(); // the calling thread takes its share
}

} // namespace SlideRender
