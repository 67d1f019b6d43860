#pragma once

#include <QStatusBar>
#include <QTimer>

class Clock;
class QLabel;

// The status bar sbStatusBar: a fixed welcome text, the date and the time (hours and minutes),
// both in the Japanese short forms (2026/12/13, 9:05) whatever the system's locale. Date and
// time are brought up to date at every minute boundary.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    // `clock` must outlive the status bar.
    explicit MainStatusBar(Clock &clock, QWidget *parent = nullptr);

    QLabel *textPanel() const { return m_text; }
    QLabel *datePanel() const { return m_date; }
    QLabel *timePanel() const { return m_time; }

    // Milliseconds from `now` until just past the next minute boundary.
    static int msecsToNextMinute(const QDateTime &now);
    // How long until the panels are next brought up to date.
    int nextUpdateIn() const;

public slots:
    // Shows the clock's date and time now and waits for the next minute boundary.
    void refresh();

private:
    Clock &m_clock;
    QLabel *m_text;
    QLabel *m_date;
    QLabel *m_time;
    QTimer m_timer;
};
