// The anchors of bench_startup: a bare main window, shown and painted once, then its peak
// resident size printed the same way the program prints its own when KANELOGICA_STARTUP_MEMORY
// is set. With --menus the window carries a menu bar with the main window's nine Japanese
// titles and nothing else: what drawing Japanese text alone costs.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

namespace {

// Prints the process's peak resident size once the window has painted, then quits.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                QFile status(u"/proc/self/status"_qs);
                if (status.open(QIODevice::ReadOnly)) {
                    const QList<QByteArray> lines = status.readAll().split('\n');
                    for (const QByteArray &line : lines) {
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
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(u"Kanelogica"_qs);
    if (QCoreApplication::arguments().contains(u"--menus"_qs)) {
        const QStringList titles = {u"ﾌｧｲﾙ(&F)"_qs,  u"編集(&E)"_qs,   u"表示(&V)"_qs,
                                    u"書式(&S)"_qs,   u"損益シミュレーション(&P)"_qs,
                                    u"お役立ち(&O)"_qs, u"ｵﾌﾟｼｮﾝ(&T)"_qs, u"ｳｨﾝﾄﾞｳ(&W)"_qs,
                                    u"ﾍﾙﾌﾟ(&H)"_qs};
        for (const QString &title : titles)
            window.menuBar()->addMenu(title);
    }
    FirstPaint probe;
    if (!qEnvironmentVariableIsEmpty("KANELOGICA_STARTUP_MEMORY"))
        window.installEventFilter(&probe);
    window.show();
    return application.exec();
}
