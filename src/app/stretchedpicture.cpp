/*
 * Draws a scalable image over the widget's whole rectangle on each paint, stretched on both axes
 * without keeping its proportions.
 */
#include "app/stretchedpicture.h"

#include <QPainter>

StretchedPicture::StretchedPicture(const QString &imageFile, QWidget *parent)
    : QWidget(parent)
    , m_renderer(imageFile)
{
    m_renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void StretchedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer.render(&painter, QRectF(rect()));
}
