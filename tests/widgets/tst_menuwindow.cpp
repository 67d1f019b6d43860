#include "widgets/menuwindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

namespace {

// A class of window that a menu entry opens, counting how often one was made; `Kind` makes
// two classes of it.
template<int Kind>
class CountedWindow : public QWidget
{
public:
    CountedWindow()
        : QWidget(nullptr, Qt::Window)
    {
        ++made;
    }
    static inline int made = 0;
};
using Ledger = CountedWindow<1>;
using Report = CountedWindow<2>;

template<typename Window>
Window *openFromMenu()
{
    return MenuWindow<Window>::show([] { return new Window; });
}

template<typename Window>
void closeAndDelete()
{
    if (Window *window = MenuWindow<Window>::current())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The one window of a menu entry: what the windows' own tests do not reach, since each window
// is opened from its menu with nothing but its first use and a second one.
class tst_MenuWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void aMinimisedWindowComesBackToTheFront();
    void aClosedWindowIsMadeAnew();
    void everyUseRunsBeforeTheWindowIsShown();
    void eachClassOfWindowHasItsOwn();
};

void tst_MenuWindow::cleanup()
{
    closeAndDelete<Ledger>();
    closeAndDelete<Report>();
    QVERIFY(!MenuWindow<Ledger>::current());
    QVERIFY(!MenuWindow<Report>::current());
}

void tst_MenuWindow::aMinimisedWindowComesBackToTheFront()
{
    Ledger::made = 0;
    Ledger *first = openFromMenu<Ledger>();
    QVERIFY(first->isVisible());
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());

    QCOMPARE(openFromMenu<Ledger>(), first);
    QCOMPARE(Ledger::made, 1);
    QVERIFY(first->isVisible());
    QVERIFY(!first->isMinimized());
}

void tst_MenuWindow::aClosedWindowIsMadeAnew()
{
    Ledger::made = 0;
    QPointer<Ledger> first = openFromMenu<Ledger>();
    // The menu entry's window goes when closed, though its class keeps a closed one.
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(!MenuWindow<Ledger>::current());

    Ledger *second = openFromMenu<Ledger>();
    QVERIFY(second);
    QCOMPARE(Ledger::made, 2);
    QVERIFY(second->isVisible());
    QCOMPARE(MenuWindow<Ledger>::current(), second);
}

void tst_MenuWindow::everyUseRunsBeforeTheWindowIsShown()
{
    QList<bool> shownAtUse;
    const auto use = [&] {
        return MenuWindow<Ledger>::show(
            [] { return new Ledger; },
            [&](Ledger *window) { shownAtUse.append(window->isVisible()); });
    };
    Ledger *window = use();
    window->hide();
    QCOMPARE(use(), window);
    QCOMPARE(use(), window);
    // What the step changes is in place as the window comes up, the first time as later.
    QCOMPARE(shownAtUse, (QList<bool>{false, false, true}));
}

void tst_MenuWindow::eachClassOfWindowHasItsOwn()
{
    Ledger::made = 0;
    Report::made = 0;
    Ledger *ledger = openFromMenu<Ledger>();
    Report *report = openFromMenu<Report>();
    QVERIFY(static_cast<QWidget *>(ledger) != static_cast<QWidget *>(report));
    QCOMPARE(openFromMenu<Report>(), report);
    QCOMPARE(openFromMenu<Ledger>(), ledger);
    QCOMPARE(Ledger::made, 1);
    QCOMPARE(Report::made, 1);

    closeAndDelete<Report>();
    QCOMPARE(MenuWindow<Ledger>::current(), ledger); // closing one leaves the other open
}

QTEST_MAIN(tst_MenuWindow)
#include "tst_menuwindow.moc"
