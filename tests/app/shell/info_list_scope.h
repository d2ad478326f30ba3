#pragma once

#include "app/data/info_list.h"

namespace ShellTests {

// Puts the build's own information list back when a test ends, however it ends.
struct InfoListScope {
    InfoListScope() = default;
    InfoListScope(const InfoListScope&) = delete;
    InfoListScope& operator=(const InfoListScope&) = delete;
    ~InfoListScope() { Quillstar::InfoList::setMain(Quillstar::InfoList::built()); }
};

} // namespace ShellTests
