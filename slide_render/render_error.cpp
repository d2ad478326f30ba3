/*
 * Maps each RenderError to the sentence shown for it; a value outside the enum's cases gives an
 * empty string.
 */
#include "render_error.h"

namespace SlideRender {

QString description(RenderError error)
{
    switch (error) {
    case RenderError::couldNotWrite:
        return QStringLiteral("The image couldn't be written.");
    case RenderError::verificationFailed:
        return QStringLiteral("The written image failed its size, colour or transparency check.");
    }
    return {};
}

} // namespace SlideRender
