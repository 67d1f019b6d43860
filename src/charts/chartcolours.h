#pragma once

#include "widgets/colours.h"

#include <QColor>

// The colours of the charts' lines and markers. The tint of profit and loss is the windows'
// own profit green and loss red.
namespace ChartColours {

inline const QColor curve{0x1F, 0x3A, 0x93};
inline const QColor secondCurve{0xD0, 0x70, 0x00};
inline const QColor buyingPrice{0x50, 0x50, 0x50};
inline const QColor sellingPrice{0x00, 0x66, 0xCC};
// The label of a found break-even price turns loss red in the window; the chart's marker too.
inline const QColor breakEven = Colours::lossRed;
// The window's computed-price cyan, darkened to show on white.
inline const QColor target{0x00, 0x99, 0x99};

} // namespace ChartColours
