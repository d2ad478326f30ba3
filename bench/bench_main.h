#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <type_traits>

namespace Quillstar::Bench {

// Runs the program's benchmarks inside a Qt application of type `App`; one
// that draws does so offscreen unless a platform was chosen.
template <class App>
int run(int argc, char** argv)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Quillstar::Bench
