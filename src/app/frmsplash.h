#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The splash window shown while the main window loads: no title bar, centred on the screen,
// an orange frame with the program's picture, title, version and notes. Every position and
// size is given in twips.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Shows the window without blocking and paints it at once.
    void showAndPaint();

    QFrame *fraMainFrame = nullptr;
    QWidget *Image1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;

private:
    QLabel *addLabel(const QString &name, const QString &text, const QFont &font, double left,
                     double top, double width, double height);
    void fitInside(QLabel *label);
};
