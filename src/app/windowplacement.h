#pragma once

#include <QObject>
#include <QRect>

#include <array>

class QSettings;
class QWidget;

// The main window's placement in the settings store: "MainLeft", "MainTop", "MainWidth" and
// "MainHeight" in the section "Settings", in twips, as decimal text. The four values are the
// outer frame, title bar and borders included, as the window manager shows it.
//
// A run that moves nothing writes back exactly what it read: a value whose pixels are
// unchanged is written as it was read, so rounding between twips and pixels cannot make the
// window creep from run to run.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // The placement of a first run, in twips.
    static constexpr std::array<double, 4> defaults = {1000, 1000, 6500, 6500};

    WindowPlacement(QSettings &settings, QWidget *window);

    // Reads the four values and places the window by them. A missing value, one that is not
    // a number, or a size of nothing or less gives that value's default; a placement entirely
    // off every screen gives all four defaults. A window larger than the desktop is cut to it,
    // and one whose title bar is out of reach is moved back onto the desktop.
    void load();
    // Writes the four values of the window as it stands, unless it is minimised. A maximised
    // window writes its maximised position and size.
    void save();

    // What load read, in twips: left, top, width, height.
    std::array<double, 4> loaded() const { return m_twips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect outerFrame() const;
    void fitToFrame();

    QSettings &m_settings;
    QWidget *m_window;
    std::array<double, 4> m_twips = defaults;
    QRect m_loadedPixels;
    QSize m_loadedInnerSize;
    // The window manager adds its frame once the window is shown; until then the inner size
    // cannot be made to match the outer size that was read.
    bool m_waitingForFrame = false;
};
