// What a chart gives away: its title block, the PNG and the printout.
#include "charts/chartview.h"

#include <QChart>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Around the title block of a saved image.
constexpr double titleMargin = 10;

} // namespace

// Always at least two lines. The first is the calculator's name, or the chart's title when that is
// empty, and the last is the rule set, if any, then the date with no leading zeros. The 銘柄名 and
// inputs lines appear only when non-empty, joined by full-width spaces.
QStringList ChartView::titleBlock(const QDate &date) const
{
    QStringList lines;
    lines.append(m_data.calculator.isEmpty() ? m_data.title : m_data.calculator);
    if (!m_data.name.isEmpty())
        lines.append(QStringLiteral("銘柄名　") + m_data.name.simplified());
    if (!m_data.inputs.isEmpty())
        lines.append(m_data.inputs.join(QStringLiteral("　")));
    QString last = m_data.rules.isEmpty() ? QString() : m_data.rules + QStringLiteral("　");
    lines.append(last + date.toString(QStringLiteral("yyyy年M月d日")));
    return lines;
}

// Each line wraps within the area's width, and the next starts below the height it actually took,
// so a long inputs line pushes the rest down. The first line is 13 pt bold, the others 9.5 pt.
double ChartView::paintTitleBlock(QPainter *painter, const QRectF &area, const QDate &date) const
{
    const QStringList lines = titleBlock(date);
    double y = area.top();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QFont font = this->font();
        font.setPointSizeF(i == 0 ? 13 : 9.5);
        font.setBold(i == 0);
        painter->setFont(font);
        const QRectF room(area.left(), y, area.width(), area.bottom() - y);
        QRectF used;
        painter->drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.at(i),
                          &used);
        y += used.height();
    }
    // Measured on the painter's own device, so the gaps around the grey rule scale with a
    // printer's or an image's resolution.
    const QFontMetricsF metrics(painter->font(), painter->device());
    y += metrics.height() * 0.4;
    painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter->setPen(Qt::black);
    // The height counts the gap under the rule, from the area's top, so the chart can start right
    // there.
    return y + metrics.height() * 0.4 - area.top();
}

void ChartView::paintTitled(QPainter *painter, const QRectF &area, const QDate &date)
{
    const double block = paintTitleBlock(painter, area, date);
    const QRectF room(area.left(), area.top() + block, area.width(), area.height() - block);
    QSizeF size = this->size();
    // The chart keeps the view's aspect ratio in the room left below the block, centred across it
    // and set at its top.
    size.scale(room.size(), Qt::KeepAspectRatio);
    const QPointF at(room.left() + (room.width() - size.width()) / 2, room.top());
    render(painter, QRectF(at, size), rect());
}

QImage ChartView::image(const QDate &date)
{
    hideCrosshair();
    hideBand();
    // The block's height depends on wrapping and font metrics at this pixel ratio, so it is
    // painted once on a throwaway image before the real image's height is known.
    const double ratio = devicePixelRatioF();
    // The title block's height at the image's resolution, measured on a scratch image.
    double block = 0;
    {
        QImage scratch(qRound(width() * ratio), qRound(height() * ratio), QImage::Format_ARGB32);
        scratch.setDevicePixelRatio(ratio);
        QPainter painter(&scratch);
        block = paintTitleBlock(
            &painter, QRectF(titleMargin, titleMargin, width() - 2 * titleMargin, height()), date);
    }
    // A view of 800 by 500 with a block of 62.3 gives 500 + 73 = 573, or 1146 rows at a ratio of
    // 2. The top margin is counted here once, since the block's height starts below it.
    const int total = height() + qCeil(block + titleMargin);
    QImage image(qRound(width() * ratio), qRound(total * ratio), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitleBlock(&painter, QRectF(titleMargin, titleMargin, width() - 2 * titleMargin, block),
                    date);
    // The chart fills the bottom height() rows, directly under the block.
    render(&painter, QRectF(0, total - height(), width(), height()), rect());
    painter.end();
    // The title block as text too, for programs that list or search images by it.
    image.setText(QStringLiteral("Title"), titleBlock(date).constFirst());
    image.setText(QStringLiteral("Description"), titleBlock(date).join(QLatin1Char('\n')));
    return image;
}

bool ChartView::print(QPrinter *printer, const QDate &date)
{
    hideCrosshair();
    hideBand();
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // The printable area inside the page's margins.
    paintTitled(&painter, QRectF(0, 0, printer->width(), printer->height()), date);
    // False when painting cannot start on the printer, otherwise whatever ending the painting
    // reports.
    return painter.end();
}
