#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A picture drawn from a scalable image, stretched to fill the whole widget.
class StretchedPicture : public QWidget
{
    Q_OBJECT

public:
    StretchedPicture(const QString &imageFile, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer m_renderer;
};
