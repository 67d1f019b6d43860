#pragma once

#include <QColor>
#include <QWidget>

// A horizontal separator that looks cut into the surface: a grey line with a white line two
// pixels wide just below it, across the whole widget.
class EtchedLine : public QWidget
{
    Q_OBJECT

public:
    explicit EtchedLine(QWidget *parent = nullptr);

    static inline const QColor shadow = QColor(0x80, 0x80, 0x80);
    static inline const QColor light = QColor(0xFF, 0xFF, 0xFF);

protected:
    void paintEvent(QPaintEvent *event) override;
};
