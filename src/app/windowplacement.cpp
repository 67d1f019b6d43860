#include "app/windowplacement.h"

#include "numbers/boxtext.h"
#include "widgets/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QString section = u"Settings"_qs;
const std::array<QString, 4> keys
    = {u"MainLeft"_qs, u"MainTop"_qs, u"MainWidth"_qs, u"MainHeight"_qs};

bool onSomeScreen(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(frame))
            return true;
    }
    return false;
}

// The screen a frame lies on most, or the primary screen.
const QScreen *screenOf(const QRect &frame)
{
    const QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// A frame held to the desktop of its screen (without the panels the system keeps for itself):
// no wider or higher than that desktop, at its edge where it had to be cut, and with enough of
// its title bar on it to be taken by the mouse.
QRect heldToDesktop(const QRect &frame)
{
    const QScreen *screen = screenOf(frame);
    if (!screen)
        return frame;
    const QRect desktop = screen->availableGeometry();
    constexpr int titleBar = 32; // height of the title bar that must stay on the desktop
    constexpr int grip = 64;     // width of it that must stay on the desktop

    QRect held = frame;
    if (held.width() > desktop.width()) {
        held.setWidth(desktop.width());
        held.moveLeft(desktop.left());
    }
    if (held.height() > desktop.height()) {
        held.setHeight(desktop.height());
        held.moveTop(desktop.top());
    }
    held.moveTop(std::clamp(held.top(), desktop.top(),
                            std::max(desktop.top(), desktop.bottom() + 1 - titleBar)));
    held.moveLeft(std::clamp(held.left(), desktop.left() + grip - held.width(),
                             std::max(desktop.left(), desktop.right() + 1 - grip)));
    return held;
}

QString twipsText(double twips)
{
    return BoxText::numberToText(static_cast<float>(twips));
}

} // namespace

WindowPlacement::WindowPlacement(QSettings &settings, QWidget *window)
    : QObject(window)
    , m_settings(settings)
    , m_window(window)
{}

void WindowPlacement::load()
{
    m_settings.beginGroup(section);
    for (size_t i = 0; i < keys.size(); ++i) {
        m_twips[i] = defaults[i];
        const QVariant stored = m_settings.value(keys[i]);
        if (!stored.isValid())
            continue;
        // Stored as text and read back as a single-precision number.
        // A list, or anything else that is not one number, gives the default; so does a size
        // of nothing or less.
        const bool list = stored.typeId() == QMetaType::QStringList
                          || stored.typeId() == QMetaType::QVariantList;
        const std::optional<float> value
            = list ? std::nullopt : BoxText::readSingle(stored.toString());
        if (value && std::isfinite(*value) && (i < 2 || *value > 0))
            m_twips[i] = *value;
    }
    m_settings.endGroup();

    m_loadedPixels = Twips::toPixels(m_twips[0], m_twips[1], m_twips[2], m_twips[3], m_window);
    if (!onSomeScreen(m_loadedPixels)) {
        m_twips = defaults;
        m_loadedPixels = Twips::toPixels(m_twips[0], m_twips[1], m_twips[2], m_twips[3], m_window);
    }
    // A window larger than the desktop, or out of reach of the mouse, is brought back; what
    // was brought back is what a run that moves nothing writes.
    const QRect read = m_loadedPixels;
    m_loadedPixels = heldToDesktop(read);
    const std::array<int, 4> readPixels = {read.x(), read.y(), read.width(), read.height()};
    const std::array<int, 4> heldPixels
        = {m_loadedPixels.x(), m_loadedPixels.y(), m_loadedPixels.width(), m_loadedPixels.height()};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (heldPixels[i] != readPixels[i])
            m_twips[i] = Twips::fromPixels(heldPixels[i], i % 2 == 0 ? Twips::dpiX(m_window)
                                                                     : Twips::dpiY(m_window));
    }

    // Before the window exists, a move places its outer frame; a resize always sets the inner
    // size, which is corrected once the frame is known.
    m_window->move(m_loadedPixels.topLeft());
    m_window->resize(m_loadedPixels.size());
    m_loadedInnerSize = m_window->size();
    m_waitingForFrame = true;
    m_window->installEventFilter(this);
}

QRect WindowPlacement::outerFrame() const
{
    return m_window->frameGeometry();
}

void WindowPlacement::save()
{
    if (m_window->isMinimized())
        return;

    QRect frame = outerFrame();
    // The frame is there but the inner size has not been fitted to it yet: the window still
    // stands where load put it.
    const QWindow *handle = m_window->windowHandle();
    if (m_waitingForFrame && handle && !handle->frameMargins().isNull()
        && m_window->size() == m_loadedInnerSize && !m_window->isMaximized()
        && !m_window->isFullScreen())
        frame = m_loadedPixels;

    const std::array<int, 4> pixels = {frame.x(), frame.y(), frame.width(), frame.height()};
    const std::array<int, 4> loadedPixels
        = {m_loadedPixels.x(), m_loadedPixels.y(), m_loadedPixels.width(), m_loadedPixels.height()};
    const std::array<qreal, 4> dpi = {Twips::dpiX(m_window), Twips::dpiY(m_window),
                                      Twips::dpiX(m_window), Twips::dpiY(m_window)};

    m_settings.beginGroup(section);
    for (size_t i = 0; i < keys.size(); ++i) {
        const double twips
            = pixels[i] == loadedPixels[i] ? m_twips[i] : Twips::fromPixels(pixels[i], dpi[i]);
        m_settings.setValue(keys[i], twipsText(twips));
    }
    m_settings.endGroup();
    m_settings.sync();
}

void WindowPlacement::fitToFrame()
{
    const QWindow *handle = m_window->windowHandle();
    if (!handle || !m_window->isVisible())
        return;
    if (m_window->isMinimized() || m_window->isMaximized() || m_window->isFullScreen()) {
        // The user or the window manager has taken over; the loaded size no longer applies.
        if (m_window->isMaximized() || m_window->isFullScreen())
            m_waitingForFrame = false;
        return;
    }
    // Resized since load by the program itself: that size stands.
    if (m_window->size() != m_loadedInnerSize) {
        m_waitingForFrame = false;
        return;
    }
    const QMargins margins = handle->frameMargins();
    if (margins.isNull())
        return;
    m_waitingForFrame = false;
    m_window->resize(m_loadedPixels.width() - margins.left() - margins.right(),
                     m_loadedPixels.height() - margins.top() - margins.bottom());
    m_window->move(m_loadedPixels.topLeft());
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && m_waitingForFrame) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::WindowStateChange:
            fitToFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
