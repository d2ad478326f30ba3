#include "tests/support/child_mode.h"

#include <QApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Widgets are tested without a display unless a run asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const auto code = TestSupport::runChildMode(argc, argv))
        return *code;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's pool threads (smooth scaling starts some) are ended before the
    // leak check at exit stops every thread to look at its memory.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
