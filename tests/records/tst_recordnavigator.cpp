/*
 * Tests RecordNavigator against a database file placed in a fresh temporary program folder. Each
 * test builds a TestWindow whose boxes are bound to columns of one table, shows it, and drives the
 * navigator's buttons. init points ProgramFolder at a new QTemporaryDir and installs FakeDialogs,
 * whose messages list the test expects to stay empty. cleanup deletes every top-level window
 * before resetting both, so whatever a navigator does while it is deleted still happens inside
 * that folder. cell reads the file on its own read-only connection to see what was actually
 * stored.
 */
#include "datepicker.h"
#include "fakedialogs.h"
#include "programfolder.h"
#include "recordnavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A small calculator-like window: a few bound boxes of one table, an unbound box that is named
// like a column of the table, and the navigator at the foot. It opens its table as it loads.
class TestWindow : public QWidget
{
public:
    explicit TestWindow(const QString &table, const QString &navigatorName = u"Data1"_qs)
    {
        setObjectName(table);
        // With WA_DeleteOnClose, close() deletes the window, which the test waits for by watching
        // a QPointer turn null.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        // Each helper creates a named child box and adds it to the layout; the name is how box<>()
        // and the tests find it again.
        const auto line = [&](const QString &name) {
            auto *box = new QLineEdit(this);
            box->setObjectName(name);
            layout->addWidget(box);
            return box;
        };
        const auto combo = [&](const QString &name, const QStringList &items) {
            auto *box = new QComboBox(this);
            box->setObjectName(name);
            box->setEditable(true);
            box->addItems(items);
            layout->addWidget(box);
            return box;
        };
        const auto picker = [&](const QString &name) {
            auto *box = new DatePicker(this);
            box->setObjectName(name);
            layout->addWidget(box);
            return box;
        };
        const QStringList periods = {u"1"_qs, u"3"_qs, u"6"_qs, u"12"_qs, u"24"_qs, u"36"_qs};

        // The boxes come before the navigator, so they are gone before it when the window is
        // deleted: the navigator must have stored by then.
        navigator = new RecordNavigator;
        navigator->setObjectName(navigatorName);
        if (table == u"gaikayokin") {
            navigator->bind(line(u"meisyo"_qs), u"meisyo"_qs);
            navigator->bind(picker(u"DTPicker1"_qs), u"yonyuubi"_qs);
            navigator->bind(combo(u"Combo1"_qs, {u"米ドル"_qs, u"ユーロ"_qs}), u"yokintsuuka"_qs);
            navigator->bind(line(u"gankin"_qs), u"gankin"_qs);
            navigator->bind(combo(u"yonyukikan"_qs, periods), u"yonyuukikan"_qs);
            navigator->bind(combo(u"fukurikikan"_qs, periods), u"fukurikikan"_qs);
            line(u"ttb"_qs); // not bound, though a column has its name
        } else if (table == u"kokunaikabu") {
            navigator->bind(picker(u"DTPicker2"_qs), u"kounyuubi"_qs);
            // A multi-line QPlainTextEdit is bound as well, so binding covers it alongside line
            // edits, combo boxes and date pickers.
            auto *name = new QPlainTextEdit(this);
            name->setObjectName(u"meigaramei"_qs);
            layout->addWidget(name);
            navigator->bind(name, u"meigaramei"_qs);
            navigator->bind(line(u"kaine"_qs), u"kaine"_qs);
            navigator->bind(line(u"flag1"_qs), u"flag1"_qs);
        } else {
            navigator->bind(line(u"meisyo"_qs), u"meisyo"_qs);
        }
        // The navigator is added to the layout after every box it binds, so it sits at the foot of
        // the window.
        layout->addWidget(navigator);
        navigator->setParent(this);

        // The file path goes through ProgramFolder, so it lands in the temporary folder set by
        // init. open() is called only after both the file and the table are set, and its result is
        // kept for the test to check.
        navigator->setDatabaseName(ProgramFolder::file(u"kanelogica.db"_qs));
        navigator->setRecordSource(table);
        opened = navigator->open();
    }

    // Returns the named child of the given type; the assertion stops a debug build at once when
    // the name or the type is wrong.
    template<class Box>
    Box *box(const QString &name) const
    {
        Box *found = findChild<Box *>(name);
        Q_ASSERT(found);
        return found;
    }

    RecordNavigator *navigator = nullptr;
    bool opened = false;
};

// Clicks the child tool button with that object name, failing the test if there is none.
void press(QWidget *window, const QString &button)
{
    auto *found = window->findChild<QToolButton *>(button);
    QVERIFY(found);
    QTest::mouseClick(found, Qt::LeftButton);
}

QString databasePath()
{
    return ProgramFolder::file(u"kanelogica.db"_qs);
}

// Reads the file directly, on a connection of the test's own that is closed at once.
QVariant cell(const QString &table, int row, const QString &column)
{
    QVariant value;
    {
        // The connection name "probe" keeps this connection apart from the navigator's own, and
        // read-only mode keeps the probe from writing to the file.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"probe"_qs);
        db.setDatabaseName(databasePath());
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            // rowid order with OFFSET picks the stored row numbered row, counting from 0. A
            // missing row yields text naming the row and the SQL error, so a failed comparison
            // shows the cause.
            query.exec(u"SELECT \"%1\" FROM \"%2\" ORDER BY rowid LIMIT 1 OFFSET %3"_qs.arg(
                column, table, QString::number(row)));
            if (query.next())
                value = query.value(0);
            else
                value = u"<no row %1: %2>"_qs.arg(QString::number(row), query.lastError().text());
        }
    }
    // removeDatabase runs after the inner block, once db and query are destroyed, so no handle to
    // the connection remains while it is removed.
    QSqlDatabase::removeDatabase(u"probe"_qs);
    return value;
}

[[maybe_unused]] int rowCount(const QString &table)
{
    // The column passed is a scalar subquery, so the first row carries the table's count. An empty
    // table has no first row, and toInt on the "<no row" text gives 0.
    const QVariant value = cell(table, 0, u"(SELECT count(*) FROM \"%1\") AS n"_qs.arg(table));
    return value.toInt();
}

} // namespace

class tst_RecordNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRecordOnOpenAndAgainAfterReopen();

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeDialogs> dialogs;
};

void tst_RecordNavigator::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    ProgramFolder::setPath(folder->path());
    dialogs = std::make_unique<FakeDialogs>();
}

void tst_RecordNavigator::cleanup()
{
    // Windows are gathered as QPointers first because deleting one can delete others; a pointer to
    // a window already gone reads null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            windows.append(window);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    // The dialogs and the program folder are reset only after every window is gone, so a navigator
    // being deleted can still use them.
    dialogs.reset();
    ProgramFolder::setPath(QString());
    folder.reset();
}

void tst_RecordNavigator::firstRecordOnOpenAndAgainAfterReopen()
{
    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QVERIFY(window->opened);
    // Opening shows the first of the table's 50 records, and the bound boxes carry its values,
    // including a date of today in the picker.
    QCOMPARE(window->navigator->currentIndex(), 0);
    QCOMPARE(window->navigator->recordCount(), 50);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    QCOMPARE(window->box<QComboBox>(u"Combo1"_qs)->currentText(), u"米ドル"_qs);
    QCOMPARE(window->box<DatePicker>(u"DTPicker1"_qs)->date(), QDate::currentDate());

    press(window, u"Next"_qs);
    press(window, u"Next"_qs);
    // Two Next presses reach index 2, whose gankin is empty.
    QCOMPARE(window->navigator->currentIndex(), 2);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), QString());
    // Closing deletes the window and its navigator; QTRY_VERIFY spins the event loop until the
    // deletion has happened.
    window->close();
    QTRY_VERIFY(window.isNull());

    // A new window on the same table must open again on the first record, not on index 2 where the
    // last one was left, and no message may have been shown.
    window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QCOMPARE(window->navigator->currentIndex(), 0);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

QTEST_MAIN(tst_RecordNavigator)
#include "tst_recordnavigator.moc"
