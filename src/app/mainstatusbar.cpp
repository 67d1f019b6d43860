#include "app/mainstatusbar.h"

#include "app/clock.h"

#include <QLabel>

namespace {

QLabel *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setContentsMargins(4, 0, 4, 0);
    return panel;
}

// The Japanese short forms, as every other text of the program is Japanese, whatever the
// system's locale: 2026/12/13 and 9:05.
const QString dateFormat = u"yyyy/MM/dd"_qs;
const QString timeFormat = u"H:mm"_qs;

} // namespace

MainStatusBar::MainStatusBar(Clock &clock, QWidget *parent)
    : QStatusBar(parent)
    , m_clock(clock)
{
    setObjectName(u"sbStatusBar"_qs);
    m_text = makePanel(u"Panels(1)"_qs, this);
    m_text->setText(u"Welcome to Kanelogica"_qs);
    m_date = makePanel(u"Panels(2)"_qs, this);
    m_time = makePanel(u"Panels(3)"_qs, this);
    addWidget(m_text, 1);
    addPermanentWidget(m_date);
    addPermanentWidget(m_time);

    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MainStatusBar::refresh);
    refresh();
}

int MainStatusBar::msecsToNextMinute(const QDateTime &now)
{
    const QTime time = now.time();
    const int intoMinute = time.second() * 1000 + time.msec();
    // A little past the boundary, so that the minute has surely turned.
    return 60000 - intoMinute + 20;
}

int MainStatusBar::nextUpdateIn() const
{
    return m_timer.isActive() ? m_timer.remainingTime() : -1;
}

void MainStatusBar::refresh()
{
    const QDateTime now = m_clock.now();
    m_date->setText(now.date().toString(dateFormat));
    m_time->setText(now.time().toString(timeFormat));
    m_timer.start(msecsToNextMinute(now));
}
