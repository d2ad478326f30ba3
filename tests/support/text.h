#pragma once

#include <QString>

namespace TestSupport {

// A sentence constant of the program (UTF-8, as every one is written) as the
// text a widget or model shows.
inline QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

} // namespace TestSupport
