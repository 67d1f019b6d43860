#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Window geometry of this program is given in twips (1/1440 inch). A twip becomes pixels by
// the screen's logical DPI, horizontally and vertically on their own.
namespace Twips {

// The logical DPI of the screen `widget` lies on (the primary screen when it has none yet).
qreal dpiX(const QWidget *widget = nullptr);
qreal dpiY(const QWidget *widget = nullptr);

// Nearest whole pixel; values far outside any screen are held to a range that cannot overflow.
int toPixels(double twips, qreal dpi);
// Nearest whole twip.
double fromPixels(int pixels, qreal dpi);

int toPixelsX(double twips, const QWidget *widget = nullptr);
int toPixelsY(double twips, const QWidget *widget = nullptr);
QRect toPixels(double left, double top, double width, double height,
               const QWidget *widget = nullptr);

} // namespace Twips
