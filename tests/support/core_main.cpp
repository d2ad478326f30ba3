/*
 * Runs child mode when `runChildMode` returns a code, exiting with it; otherwise runs every
 * GoogleTest test.
 */
#include "tests/support/child_mode.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (const auto code = TestSupport::runChildMode(argc, argv))
        return *code;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
