#pragma once

#include <QString>

namespace SlideRender {

// Why an image could not be produced; `description()` is the sentence shown.
enum class RenderError { couldNotWrite, verificationFailed };

QString description(RenderError error);

} // namespace SlideRender
