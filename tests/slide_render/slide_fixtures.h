#pragma once

#include "slide_render/render_canvas.h"
#include "slide_render/render_slide.h"
#include "slide_render/render_theme.h"

#include <QImage>
#include <QList>
#include <QString>

namespace SlideFixtures {

// Pictures drawn from shapes alone, so they are the same on every machine.
QImage photo(int width, int height);
QImage icon(int side);
QImage screenshot(int width, int height);

SlideRender::RenderTheme darkTheme();
SlideRender::RenderTheme lightGradientTheme();

struct NamedCanvas {
    const char* name;
    SlideRender::RenderCanvas canvas;
};
// One canvas of each shape the platforms use, with their covered edges.
QList<NamedCanvas> canvases();

struct NamedSlide {
    const char* name;
    SlideRender::RenderSlide slide;
};
// A post as the renderer receives it: hook, ranked slides (one over a
// photo, one with a screenshot), summary and call to action with the icon.
QList<NamedSlide> post();

// The share of pixels whose largest channel difference exceeds `tolerance`;
// 1 when the sizes differ.
double differingShare(const QImage& a, const QImage& b, int tolerance);

// The mean difference of all channels of all pixels, 0…255; 255 when the
// sizes differ.
double meanDifference(const QImage& a, const QImage& b);

// Where a test leaves pictures for a person to look at.
QString artifactPath(const QString& name);

} // namespace SlideFixtures
