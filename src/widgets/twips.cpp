/*
 * Converts between twips and pixels using the logical DPI of the screen a widget lies on. When
 * there is no widget or it has no screen yet, the primary screen is used, and 96 DPI applies when
 * no screen exists at all.
 */
#include "widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Twips {

namespace {

constexpr double twipsPerInch = 1440.0;
// Far beyond any screen, well inside int.
constexpr double pixelLimit = 1.0e7;

const QScreen *screenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

qreal dpiX(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

qreal dpiY(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int toPixels(double twips, qreal dpi)
{
    // At 96 DPI, 1440 twips give 96 pixels and 15 twips give one pixel. 10 twips give 0.667, which
    // rounds to 1.
    const double pixels = std::round(twips * dpi / twipsPerInch);
    // A NaN input gives 0. Infinite inputs are clamped to ±1e7 by the next line.
    if (std::isnan(pixels))
        return 0;
    return static_cast<int>(std::clamp(pixels, -pixelLimit, pixelLimit));
}

double fromPixels(int pixels, qreal dpi)
{
    // The inverse of toPixels, also rounded. For example, 96 pixels at 96 DPI give 1440 twips.
    return std::round(pixels * twipsPerInch / dpi);
}

int toPixelsX(double twips, const QWidget *widget)
{
    return toPixels(twips, dpiX(widget));
}

int toPixelsY(double twips, const QWidget *widget)
{
    return toPixels(twips, dpiY(widget));
}

// Each of the four values is rounded on its own, so the width is not derived from the rounded left
// and right edges.
QRect toPixels(double left, double top, double width, double height, const QWidget *widget)
{
    return QRect(toPixelsX(left, widget), toPixelsY(top, widget), toPixelsX(width, widget),
                 toPixelsY(height, widget));
}

} // namespace Twips
