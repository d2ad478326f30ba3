#pragma once

#include <QStringList>
#include <functional>
#include <optional>

// A test program can run as a child process of its own tests:
// `program --child <name> args…` runs the entry registered under <name>
// instead of the tests. Tests use it for real processes (one killed during a
// save, for example) without building another program.
namespace TestSupport {

using ChildEntry = std::function<int(const QStringList& arguments)>;

struct ChildMode {
    ChildMode(const char* name, ChildEntry entry);
};

// Runs the child entry named on the command line, if any; returns its exit code.
std::optional<int> runChildMode(int argc, char* argv[]);

// The path of the running test program.
QString programPath();

} // namespace TestSupport
