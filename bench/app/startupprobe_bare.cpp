// The anchor of bench_startup: a bare main window, shown and painted once, then its peak
// resident size printed the same way the program prints its own when KANELOGICA_STARTUP_MEMORY
// is set.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Prints the process's peak resident size once `window` has painted, then quits.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                QFile status(u"/proc/self/status"_qs);
                if (status.open(QIODevice::ReadOnly)) {
                    for (const QByteArray &line : status.readAll().split('\n')) {
                        if (line.startsWith("VmHWM:"))
                            std::printf("%s\n", line.constData());
                    }
                }
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(u"Kanelogica"_qs);
    FirstPaint probe;
    if (!qEnvironmentVariableIsEmpty("KANELOGICA_STARTUP_MEMORY"))
        window.installEventFilter(&probe);
    window.show();
    return application.exec();
}
