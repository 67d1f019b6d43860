/*
 * Tests RecordNavigator, which binds a window's input boxes to the columns of one table in the
 * program's SQLite file, moves between records with First, Previous, Next and Last buttons, and
 * stores the record it leaves. init points ProgramFolder at a fresh temporary folder and installs
 * FakeDialogs. Each test then builds TestWindow instances whose navigators open their table as
 * they load. The helpers cell and rowCount read the file on short-lived connections of their own,
 * and OtherProgram holds locks from outside. The tests fix when a record is stored (on a move, on
 * close, on deletion, at program end) and when nothing is written. They also cover how the file is
 * made and cleaned, and which message or question appears on each failure.
 */
#include "numbers/boxtext.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "support/fakedialogs.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include <unistd.h>

namespace {

// A small calculator-like window: a few bound boxes of one table, an unbound box that is named
// like a column of the table, and the navigator at the foot. It opens its table as it loads.
class TestWindow : public QWidget
{
public:
    // `openFirst`: the navigator opens before it is put into the window.
    explicit TestWindow(const QString &table, const QString &navigatorName = u"Data1"_qs,
                        bool openFirst = false)
    {
        setObjectName(table);
        // With WA_DeleteOnClose, close() deletes the window later, and the tests see that through
        // a QPointer turning null.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        // Each helper makes its box a child of the window before the navigator has a parent. The
        // boxes are therefore earlier children than the navigator.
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
        // The object name is only a label; tests give a second window another name, Data4.
        navigator->setObjectName(navigatorName);
        // Each table gets the boxes its tests use. Any other table gets a single name box.
        if (table == u"gaikayokin") {
            navigator->bind(line(u"meisyo"_qs), u"meisyo"_qs);
            navigator->bind(picker(u"DTPicker1"_qs), u"yonyuubi"_qs);
            // Editable combos let a user type a currency or period that is not in the list.
            navigator->bind(combo(u"Combo1"_qs, {u"米ドル"_qs, u"ユーロ"_qs}), u"yokintsuuka"_qs);
            navigator->bind(line(u"gankin"_qs), u"gankin"_qs);
            navigator->bind(combo(u"yonyukikan"_qs, periods), u"yonyuukikan"_qs);
            navigator->bind(combo(u"fukurikikan"_qs, periods), u"fukurikikan"_qs);
            line(u"ttb"_qs); // not bound, though a column has its name
        } else if (table == u"kokunaikabu") {
            navigator->bind(picker(u"DTPicker2"_qs), u"kounyuubi"_qs);
            // A plain-text edit is bound as well, to show that a multi-line box is stored like a
            // line edit.
            auto *name = new QPlainTextEdit(this);
            name->setObjectName(u"meigaramei"_qs);
            layout->addWidget(name);
            navigator->bind(name, u"meigaramei"_qs);
            navigator->bind(line(u"kaine"_qs), u"kaine"_qs);
            navigator->bind(line(u"flag1"_qs), u"flag1"_qs);
        } else {
            navigator->bind(line(u"meisyo"_qs), u"meisyo"_qs);
        }
        // The file comes from ProgramFolder, so the path that init sets decides which file every
        // window uses.
        navigator->setDatabaseName(ProgramFolder::file(u"kanelogica.db"_qs));
        navigator->setRecordSource(table);
        // With openFirst, the navigator opens before it has a parent. The close tests check that
        // storing does not depend on when it was placed.
        if (openFirst)
            opened = navigator->open();
        layout->addWidget(navigator);
        if (!openFirst)
            opened = navigator->open();
    }

    template<class Box>
    Box *box(const QString &name) const
    {
        // The helper asserts instead of returning null, so a misspelt name stops the test at once.
        Box *found = findChild<Box *>(name);
        Q_ASSERT(found);
        return found;
    }

    RecordNavigator *navigator = nullptr;
    bool opened = false;
};

void press(QWidget *window, const QString &button)
{
    // Buttons are found by object name under the window, so the navigator's buttons must carry
    // these four names.
    auto *found = window->findChild<QToolButton *>(button);
    QVERIFY(found);
    // A real mouse click goes through the button's signal, as a user's press does.
    QTest::mouseClick(found, Qt::LeftButton);
}

QString databasePath()
{
    return ProgramFolder::file(u"kanelogica.db"_qs);
}

// Reads the file directly, on a connection of the test's own that is closed at once.
QVariant cell(const QString &table, int row, const QString &column)
{
    // row is a zero-based position in rowid order, not a rowid. A missing row or table gives a
    // marker text instead of a null, so it can never pass for a NULL cell.
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"probe"_qs);
        db.setDatabaseName(databasePath());
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            // Identifiers are double-quoted, so a misspelt column makes the query fail rather than
            // select a string.
            query.exec(u"SELECT \"%1\" FROM \"%2\" ORDER BY rowid LIMIT 1 OFFSET %3"_qs.arg(
                column, table, QString::number(row)));
            if (query.next())
                value = query.value(0);
            else
                value = u"<no row %1: %2>"_qs.arg(QString::number(row), query.lastError().text());
        }
    }
    // The probe connection is removed after its handle has left scope, so each call starts from a
    // new one.
    QSqlDatabase::removeDatabase(u"probe"_qs);
    return value;
}

int rowCount(const QString &table)
{
    // The count stays -1 when the file or table cannot be read, so it never equals an expected
    // number of rows.
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"probe"_qs);
        db.setDatabaseName(databasePath());
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"SELECT count(*) FROM \"%1\""_qs.arg(table)) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(u"probe"_qs);
    return count;
}

} // namespace

// Each slot checks one rule of the navigator. init and cleanup make every test start from an empty
// folder with no windows.
class tst_RecordNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileHoldsTheTablesWithTheExampleInRowOne_data();
    void newFileHoldsTheTablesWithTheExampleInRowOne();
    void existingFileIsUsedAsItIs();
    void firstRecordOnOpenAndAgainAfterReopen();
    void endsKeepTheRecordAndAddNone_data();
    void endsKeepTheRecordAndAddNone();
    void aRecordToFillInIsAnEmptyOneOrANewOne();
    void typedNameIsStoredOnNextAndShownOnPrevious();
    void typedValueIsKeptWhenTheWindowGoes_data();
    void typedValueIsKeptWhenTheWindowGoes();
    void programChangeIsStored();
    void unboundBoxIsNeverStored();
    void unchangedRecordIsNotWritten();
    void comboTextIsStoredAsTyped_data();
    void comboTextIsStoredAsTyped();
    void multiLineNameIsStored();
    void nullDateStaysNullUntilPicked();
    void recordResetFollowsEveryPressButNotOpening();
    void twoNavigatorsOnDifferentTablesOfOneFile();
    void badFileGivesMessageAndStaysUnchanged_data();
    void badFileGivesMessageAndStaysUnchanged();
    void failedWriteKeepsTheRecordOnScreen();
    void emptyTableIsSaidAndNeverFilled();
    void fileThatCannotBeMadeIsSaid();
    void hotJournalIsRolledBackAndTheRecordsShow();
    void fileInUseIsSaidAndOpenedOnTheNextPress();
    void failedStoreAsksToStayOrMoveOn_data();
    void failedStoreAsksToStayOrMoveOn();
    void programReformattingAloneNeverStops_data();
    void programReformattingAloneNeverStops();
    void closingWithAFailedStoreAsksOnceAndTheEndSaysNothing();
    void leftoverScratchFilesGoWhenTheFileIsOpened();

private:
    // folder and dialogs are made again in init. cleanup deletes the windows before them, so a
    // window that stores as it is deleted still has its folder and its fake dialogs.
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
    // Windows are collected first and deleted through QPointer. Deleting one may delete others,
    // and a raw pointer to those would dangle.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Only windows without a parent are deleted; their children go with them.
        if (!window->parentWidget())
            windows.append(window);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    dialogs.reset();
    // The path is cleared before the folder is deleted, so nothing resolves a path inside a
    // removed folder.
    ProgramFolder::setPath(QString());
    folder.reset();
}

void tst_RecordNavigator::firstRecordOnOpenAndAgainAfterReopen()
{
    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QVERIFY(window->opened);
    QCOMPARE(window->navigator->currentIndex(), 0);
    // Opening on an empty folder makes the file with 50 records per table. Only the first record
    // holds example values.
    QCOMPARE(window->navigator->recordCount(), 50);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    QCOMPARE(window->box<QComboBox>(u"Combo1"_qs)->currentText(), u"米ドル"_qs);
    // The example date is the day the file was made, so here it equals today.
    QCOMPARE(window->box<DatePicker>(u"DTPicker1"_qs)->date(), QDate::currentDate());

    press(window, u"Next"_qs);
    press(window, u"Next"_qs);
    QCOMPARE(window->navigator->currentIndex(), 2);
    // Record 2 holds nothing, so the bound box shows an empty text.
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), QString());
    window->close();
    // QTRY waits because WA_DeleteOnClose deletes the window later, through the event loop.
    QTRY_VERIFY(window.isNull());

    window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    // A new window starts at the first record again; the earlier position is not remembered.
    QCOMPARE(window->navigator->currentIndex(), 0);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

// A window asks for a record to fill in: the first that holds nothing, and once every record is
// in use a new one after the last. The record left is stored as on a move.
void tst_RecordNavigator::aRecordToFillInIsAnEmptyOneOrANewOne()
{
    QString error;
    // With three records made, records 1 and 2 are the empty ones, so the third request has to add
    // a fourth record.
    QVERIFY2(SimDatabase::create(ProgramFolder::file(u"kanelogica.db"_qs), &error, 3),
             qPrintable(error));
    QPointer<TestWindow> window = new TestWindow(u"kokunaikabu"_qs);
    window->show();
    RecordNavigator *records = window->navigator;
    QSignalSpy resets(records, &RecordNavigator::recordReset);
    auto *price = window->box<QLineEdit>(u"kaine"_qs);

    // Record 0 holds the example values, so the first record holding nothing is 1.
    QVERIFY(records->moveToEmptyRecord());
    QCOMPARE(records->currentIndex(), 1);
    QCOMPARE(price->text(), QString());
    QTest::keyClicks(price, u"500"_qs);
    // The typed price makes record 1 no longer empty, so the next request skips it and lands on
    // record 2.
    QVERIFY(records->moveToEmptyRecord());
    QCOMPARE(records->currentIndex(), 2);
    // Each move to an empty record emits recordReset, just as a button press does.
    QCOMPARE(resets.size(), 2);
    // recordReset carries the action and, second, whether the record left was written, as 1 or 0.
    QCOMPARE(resets.at(1).at(0).toInt(), int(RecordNavigator::ActionNew));
    QCOMPARE(resets.at(1).at(1).toInt(), 1); // the record left was written

    QTest::keyClicks(price, u"600"_qs);
    QVERIFY(records->moveToEmptyRecord());
    // No empty record is left, so a new one is added after the last: four records, and index 3.
    QCOMPARE(records->recordCount(), 4);
    QCOMPARE(records->currentIndex(), 3);
    QCOMPARE(price->text(), QString());
    // Going back shows both typed prices, so each move stored the record it left.
    press(window, u"Previous"_qs);
    QCOMPARE(price->text(), u"600"_qs);
    press(window, u"Previous"_qs);
    QCOMPARE(price->text(), u"500"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

namespace {

QByteArray fileDigest(const QString &path)
{
    // The whole file is hashed, so any write shows up as a change, even one that leaves the rows
    // as they were.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList folderEntries()
{
    // Hidden entries are listed too, so journals or scratch files left in the folder also show.
    return QDir(ProgramFolder::path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs SQL on the file from outside the program, as another program would.
bool execute(const QStringList &statements, const QString &path = databasePath())
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"outside"_qs);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            // Execution stops at the first failing statement and warns with the SQL and its error;
            // the statements after it are not run.
            if (ok && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                ok = false;
            }
        }
    }
    // The connection is removed after its handle has left scope, so the next call can add it under
    // the same name.
    QSqlDatabase::removeDatabase(u"outside"_qs);
    return ok;
}

} // namespace

void tst_RecordNavigator::newFileHoldsTheTablesWithTheExampleInRowOne_data()
{
    // Each row names a table, its columns in declared order with spellings exactly as the file
    // keeps them, its single DATE column, and the example values of record 1.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("dateColumn");
    QTest::addColumn<QStringList>("example"); // column=value pairs of row 1

    QTest::newRow("domestic stocks, flag2 and tssuuryoupercents spelt as stored")
        << u"kokunaikabu"_qs
        << QStringList{u"kounyuubi"_qs,
                       u"meigaramei"_qs,
                       u"kaine"_qs,
                       u"kabusuu"_qs,
                       u"urine"_qs,
                       u"flag1"_qs,
                       u"flag2"_qs,
                       u"flag3"_qs,
                       u"tesuuryoupercent"_qs,
                       u"tesuuryoukingaku"_qs,
                       u"tssuuryoupercents"_qs,
                       u"tesuuryoukingakus"_qs,
                       u"torihikizei"_qs}
        << u"kounyuubi"_qs
        << QStringList{u"kaine=1000"_qs, u"kabusuu=1000"_qs, u"urine=1200"_qs,       u"flag1=1"_qs,
                       u"flag3=1"_qs,    u"flag2=1"_qs,      u"torihikizei=0.001"_qs};
    QTest::newRow("foreign stocks, falg3 spelt as stored")
        << u"gaikokukabu"_qs
        << QStringList{u"kounyuubi"_qs,
                       u"yokintsuuka"_qs,
                       u"meigaramei"_qs,
                       u"tts"_qs,
                       u"kaine"_qs,
                       u"kabusuu"_qs,
                       u"urine"_qs,
                       u"ttb"_qs,
                       u"flag1"_qs,
                       u"tesuuryoupercent"_qs,
                       u"tesuuryoukingaku"_qs,
                       u"falg3"_qs,
                       u"tssuuryoupercents"_qs,
                       u"tesuuryoukingakus"_qs}
        << u"kounyuubi"_qs
        << QStringList{u"yokintsuuka=米ドル"_qs, u"tts=110"_qs, u"kaine=10.5"_qs, u"kabusuu=100"_qs,
                       u"urine=12.25"_qs,        u"ttb=108"_qs, u"flag1=1"_qs,    u"falg3=1"_qs};
    QTest::newRow("fixed-term deposits, gannkinn, risoku and yonyuukikann")
        << u"teikij"_qs << QStringList{u"meisyo"_qs, u"yonyuubi"_qs,     u"gannkinn"_qs,
                                       u"risoku"_qs, u"yonyuukikann"_qs, u"fukurikikan"_qs}
        << u"yonyuubi"_qs
        << QStringList{u"gannkinn=1000000"_qs, u"risoku=0.5"_qs, u"yonyuukikann=12"_qs,
                       u"fukurikikan=0"_qs};
    QTest::newRow("foreign-currency deposits, gankin, riritsu and yonyuukikan")
        << u"gaikayokin"_qs
        << QStringList{u"meisyo"_qs,  u"yonyuubi"_qs,    u"yokintsuuka"_qs, u"gankin"_qs, u"tts"_qs,
                       u"riritsu"_qs, u"yonyuukikan"_qs, u"fukurikikan"_qs, u"ttb"_qs}
        << u"yonyuubi"_qs
        << QStringList{
               u"yokintsuuka=米ドル"_qs, u"gankin=1000000"_qs, u"tts=125"_qs, u"riritsu=4"_qs,
               u"yonyuukikan=12"_qs,     u"fukurikikan=0"_qs,  u"ttb=123"_qs};
}

void tst_RecordNavigator::newFileHoldsTheTablesWithTheExampleInRowOne()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, dateColumn);
    QFETCH(QStringList, example);

    // Opening any window on a fresh folder makes the whole file.
    auto *window = new TestWindow(u"teikij"_qs);
    // The window is on teikij, but every table is checked, so the first open makes all of them at
    // once.
    QVERIFY(window->opened);
    QVERIFY(QFile::exists(databasePath()));
    // Only the database remains in the folder: making it leaves no journal or scratch file.
    QCOMPARE(folderEntries(), QStringList{u"kanelogica.db"_qs});

    QStringList actual;
    QStringList types;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"schema"_qs);
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(u"SELECT name, type FROM pragma_table_info('%1')"_qs.arg(table)));
        while (query.next()) {
            actual.append(query.value(0).toString());
            types.append(query.value(1).toString());
        }
    }
    // The schema connection is removed after its scope has ended, as with the other probe
    // connections.
    QSqlDatabase::removeDatabase(u"schema"_qs);
    QCOMPARE(actual, columns);
    for (qsizetype i = 0; i < columns.size(); ++i)
        QCOMPARE(types.at(i), columns.at(i) == dateColumn ? u"DATE"_qs : u"TEXT"_qs);

    QCOMPARE(rowCount(table), 50);
    // The example date is stored as ISO text for today.
    QCOMPARE(cell(table, 0, dateColumn).toString(), QDate::currentDate().toString(Qt::ISODate));
    QStringList exampleColumns{dateColumn};
    for (const QString &pair : example) {
        const QString column = pair.section(u'=', 0, 0);
        exampleColumns.append(column);
        // section(u'=', 1) takes everything after the first '=', so a value may itself contain the
        // character.
        QCOMPARE(cell(table, 0, column).toString(), pair.section(u'=', 1));
    }
    // Columns without an example value are NULL in record 1, and the second and fiftieth records
    // are NULL throughout.
    for (const QString &column : columns) {
        if (!exampleColumns.contains(column))
            QVERIFY2(cell(table, 0, column).isNull(), qPrintable(column));
        QVERIFY2(cell(table, 1, column).isNull(), qPrintable(column));
        QVERIFY2(cell(table, 49, column).isNull(), qPrintable(column));
    }
}

void tst_RecordNavigator::existingFileIsUsedAsItIs()
{
    // A table made outside the program, with three rows and an extra memo column, must be used as
    // it is: no rows are added and no other table is made.
    QVERIFY(execute({u"CREATE TABLE teikij (meisyo TEXT, yonyuubi DATE, gannkinn TEXT, "
                     u"risoku TEXT, yonyuukikann TEXT, fukurikikan TEXT, memo TEXT)"_qs,
                     u"INSERT INTO teikij (meisyo) VALUES ('一'), ('二'), ('三')"_qs}));
    auto *window = new TestWindow(u"teikij"_qs);
    QVERIFY(window->opened);
    QCOMPARE(window->navigator->recordCount(), 3);
    QCOMPARE(window->box<QLineEdit>(u"meisyo"_qs)->text(), u"一"_qs);
    press(window, u"Last"_qs);
    QCOMPARE(window->box<QLineEdit>(u"meisyo"_qs)->text(), u"三"_qs);
    QCOMPARE(window->navigator->currentIndex(), 2);
    // Previous from the last record lands on the middle one, so moves follow rowid order.
    press(window, u"Previous"_qs);
    QCOMPARE(window->box<QLineEdit>(u"meisyo"_qs)->text(), u"二"_qs);
    // Deleting the window stores the record on screen. Nothing was typed, so the count stays at
    // three.
    delete window;
    QCOMPARE(rowCount(u"teikij"_qs), 3);
    // The gaikayokin table was never made, so the probe gives its no-row marker.
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString().left(10), u"<no row 0:"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::endsKeepTheRecordAndAddNone_data()
{
    QTest::addColumn<QString>("goToEnd");
    QTest::addColumn<QString>("pastEnd");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("action");

    // index is the end record's position, and action is the recordReset action expected for a
    // press past that end.
    QTest::newRow("next on the last record")
        << u"Last"_qs << u"Next"_qs << 49 << int(RecordNavigator::ActionNext);
    QTest::newRow("previous on the first record")
        << u"First"_qs << u"Previous"_qs << 0 << int(RecordNavigator::ActionPrevious);
}

void tst_RecordNavigator::endsKeepTheRecordAndAddNone()
{
    QFETCH(QString, goToEnd);
    QFETCH(QString, pastEnd);
    QFETCH(int, index);
    QFETCH(int, action);

    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    // A Next first moves off record 0, so the First row really travels back to its end.
    press(window, u"Next"_qs);
    press(window, goToEnd);
    QCOMPARE(window->navigator->currentIndex(), index);

    // What is typed on the end record is stored by the press that stays, and shown again.
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    name->setText(u"端"_qs);
    QSignalSpy reset(window->navigator, &RecordNavigator::recordReset);
    // Two presses past the end: the first has a change to store and the second has none.
    press(window, pastEnd);
    press(window, pastEnd);
    QCOMPARE(window->navigator->currentIndex(), index);
    QCOMPARE(name->text(), u"端"_qs);
    QCOMPARE(reset.size(), 2);
    // The press that stays on the record still stores the typed name and emits recordReset with 1.
    // The second finds nothing changed and reports 0.
    QCOMPARE(reset.at(0), (QVariantList{action, 1}));
    QCOMPARE(reset.at(1), (QVariantList{action, 0}));
    QCOMPARE(cell(u"gaikayokin"_qs, index, u"meisyo"_qs).toString(), u"端"_qs);
    // Neither press adds a record, in the navigator or in the file.
    QCOMPARE(window->navigator->recordCount(), 50);
    QCOMPARE(rowCount(u"gaikayokin"_qs), 50);
}

void tst_RecordNavigator::typedNameIsStoredOnNextAndShownOnPrevious()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    name->setFocus();
    // keyClicks types as a user would, unlike setText below; both are stored the same way.
    QTest::keyClicks(name, u"Deposit A"_qs);
    press(window, u"Next"_qs);
    QCOMPARE(name->text(), QString());
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString(), u"Deposit A"_qs);

    // This name is typed on record 1, and the Previous press after it must store it before showing
    // record 0.
    name->setText(u"外貨預金 B"_qs);
    press(window, u"Previous"_qs);
    QCOMPARE(name->text(), u"Deposit A"_qs);
    // The rest of record 0 comes back too, so the whole record was reloaded and not only the name.
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    press(window, u"Next"_qs);
    QCOMPARE(name->text(), u"外貨預金 B"_qs);

    // A box emptied by the user stores an empty text.
    name->clear();
    press(window, u"First"_qs);
    // An emptied box is stored as an empty text, not as NULL; this check and the next tell the two
    // apart.
    QVERIFY(!cell(u"gaikayokin"_qs, 1, u"meisyo"_qs).isNull());
    QCOMPARE(cell(u"gaikayokin"_qs, 1, u"meisyo"_qs).toString(), QString());
}

void tst_RecordNavigator::typedValueIsKeptWhenTheWindowGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the window is closed") << u"close"_qs;
    QTest::newRow("the window is closed, its navigator opened before it was placed")
        << u"open first, close"_qs;
    QTest::newRow("the window is deleted while shown") << u"delete"_qs;
    QTest::newRow("the program ends with the window open") << u"quit"_qs;
}

void tst_RecordNavigator::typedValueIsKeptWhenTheWindowGoes()
{
    QFETCH(QString, how);

    QPointer<TestWindow> window
        = new TestWindow(u"gaikayokin"_qs, u"Data1"_qs, how.startsWith(u"open first"));
    window->show();
    press(window, u"Next"_qs);
    window->box<QLineEdit>(u"gankin"_qs)->setText(u"500000"_qs);
    // setEditText changes an editable combo's text without picking a list item. That text is what
    // must be stored.
    window->box<QComboBox>(u"yonyukikan"_qs)->setEditText(u"6"_qs);

    // Both close rows end in "close", so they share this branch.
    if (how.endsWith(u"close")) {
        QVERIFY(window->close());
        QTRY_VERIFY(window.isNull());
    } else if (how == u"quit") {
        // Invoking aboutToQuit ends the program's run as far as the navigator sees it, without
        // stopping the test's event loop. The record must be stored then, while the window still
        // exists.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    } else {
        // Deleted directly, with no close event before it.
        delete window.data();
    }
    // Record 1 is the record Next moved to before the values were set.
    QCOMPARE(cell(u"gaikayokin"_qs, 1, u"gankin"_qs).toString(), u"500000"_qs);
    QCOMPARE(cell(u"gaikayokin"_qs, 1, u"yonyuukikan"_qs).toString(), u"6"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::programChangeIsStored()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    // As a window reformats its inputs in place: the formatted text is what the record keeps.
    window->box<QLineEdit>(u"gankin"_qs)->setText(u"\u00A51,000,000"_qs);
    press(window, u"Last"_qs);
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"gankin"_qs).toString(), u"\u00A51,000,000"_qs);
    // The other columns keep their example values, so only the bound box changed.
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"tts"_qs).toString(), u"125"_qs);
}

void tst_RecordNavigator::unboundBoxIsNeverStored()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->box<QLineEdit>(u"ttb"_qs)->setText(u"99"_qs);
    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"named"_qs);
    press(window, u"Next"_qs);
    delete window;
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString(), u"named"_qs);
    // ttb keeps its example value, although a box with its name held 99 when the record was stored
    // and again when the window was deleted.
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"ttb"_qs).toString(), u"123"_qs);
}

void tst_RecordNavigator::unchangedRecordIsNotWritten()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    // The digest is taken after opening, so only writes made by the moves could change it.
    const QByteArray before = fileDigest(databasePath());
    QSignalSpy reset(window->navigator, &RecordNavigator::recordReset);
    // Moves through records of values, NULLs and an empty date, and a text set to what it was.
    press(window, u"Next"_qs);
    press(window, u"Previous"_qs);
    // Setting a box back to the text it already had is not a change.
    window->box<QLineEdit>(u"gankin"_qs)->setText(u"1000000"_qs);
    press(window, u"Last"_qs);
    press(window, u"First"_qs);
    // Deleting the window stores nothing either, since nothing differs from the file.
    delete window;
    QCOMPARE(fileDigest(databasePath()), before);
    // Four presses give four resets, and each reports that nothing was written.
    QCOMPARE(reset.size(), 4);
    for (const QVariantList &arguments : reset)
        QCOMPARE(arguments.at(1).toInt(), 0);
}

void tst_RecordNavigator::comboTextIsStoredAsTyped_data()
{
    // combo is the box's object name and column its bound column; for yonyukikan the two are spelt
    // differently.
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");

    QTest::newRow("a compounding period of 2, not in the list")
        << u"fukurikikan"_qs << u"fukurikikan"_qs << u"2"_qs;
    QTest::newRow("a deposit period picked from the list")
        << u"yonyukikan"_qs << u"yonyuukikan"_qs << u"36"_qs;
    QTest::newRow("a currency of the user's own")
        << u"Combo1"_qs << u"yokintsuuka"_qs << u"ポンド"_qs;
}

void tst_RecordNavigator::comboTextIsStoredAsTyped()
{
    QFETCH(QString, combo);
    QFETCH(QString, column);
    QFETCH(QString, typed);

    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *box = window->box<QComboBox>(combo);
    // Everything is selected first, so the inserted text replaces the current item's text.
    box->lineEdit()->selectAll();
    box->setFocus();
    // What an input method hands over when the user confirms a word.
    box->lineEdit()->insert(typed);
    // The combo's current text is the typed word even where no list item matches it.
    QCOMPARE(box->currentText(), typed);
    press(window, u"Next"_qs);
    QCOMPARE(cell(u"gaikayokin"_qs, 0, column).toString(), typed);
    press(window, u"Previous"_qs);
    // Coming back shows the stored word, not the nearest list item.
    QCOMPARE(box->currentText(), typed);
}

void tst_RecordNavigator::multiLineNameIsStored()
{
    auto *window = new TestWindow(u"kokunaikabu"_qs, u"Data4"_qs);
    auto *name = window->box<QPlainTextEdit>(u"meigaramei"_qs);
    // meigaramei has no example value, so it is empty on record 0 while kaine shows its example.
    QCOMPARE(name->toPlainText(), QString());
    QCOMPARE(window->box<QLineEdit>(u"kaine"_qs)->text(), u"1000"_qs);
    name->setPlainText(u"トヨタ自動車\n7203"_qs);
    press(window, u"Next"_qs);
    press(window, u"Previous"_qs);
    QCOMPARE(name->toPlainText(), u"トヨタ自動車\n7203"_qs);
    // The newline is kept in the file as well as on screen.
    QCOMPARE(cell(u"kokunaikabu"_qs, 0, u"meigaramei"_qs).toString(), u"トヨタ自動車\n7203"_qs);
}

void tst_RecordNavigator::nullDateStaysNullUntilPicked()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *picker = window->box<DatePicker>(u"DTPicker1"_qs);
    press(window, u"Next"_qs);
    // Record 1's date is NULL, so the picker is empty and its text box shows nothing rather than a
    // default date.
    QVERIFY(picker->isEmpty());
    QCOMPARE(picker->findChild<QLineEdit *>()->text(), QString());

    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"日付なし"_qs);
    press(window, u"Next"_qs);
    press(window, u"Previous"_qs);
    QVERIFY(picker->isEmpty());
    // Storing record 1 for the typed name leaves its date NULL, because the picker was never
    // touched.
    QVERIFY(cell(u"gaikayokin"_qs, 1, u"yonyuubi"_qs).isNull());
    QCOMPARE(cell(u"gaikayokin"_qs, 1, u"meisyo"_qs).toString(), u"日付なし"_qs);

    // Picking a date from the calendar stores it as YYYY-MM-DD.
    auto *button = picker->findChild<QToolButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QVERIFY(calendar && calendar->isVisible());
    // Emitting clicked is what a click on a day does. The picker must take the date and close the
    // calendar.
    emit calendar->clicked(QDate(2024, 3, 5));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(picker->date(), QDate(2024, 3, 5));
    press(window, u"Next"_qs);
    // The picked date is stored as year, month and day in ISO form.
    QCOMPARE(cell(u"gaikayokin"_qs, 1, u"yonyuubi"_qs).toString(), u"2024-03-05"_qs);

    // A date the user clears is stored as no date.
    press(window, u"First"_qs);
    QCOMPARE(picker->date(), QDate::currentDate());
    // An invalid QDate clears the picker, and the cleared date is stored as NULL.
    picker->setDate(QDate());
    press(window, u"Next"_qs);
    QVERIFY(cell(u"gaikayokin"_qs, 0, u"yonyuubi"_qs).isNull());
}

void tst_RecordNavigator::recordResetFollowsEveryPressButNotOpening()
{
    // The window sees the new record when the reset runs, and the record left already stored.
    auto *window = new TestWindow(u"gaikayokin"_qs);
    QStringList seen;
    QSignalSpy reset(window->navigator, &RecordNavigator::recordReset);
    QVERIFY(window->opened);
    // Opening emits no recordReset.
    QCOMPARE(reset.size(), 0);
    // The slot reads the box and the file at the time of each emission. The box already shows the
    // new record, and the cell shows the record left, already stored.
    QObject::connect(window->navigator, &RecordNavigator::recordReset, window, [&] {
        seen.append(window->box<QLineEdit>(u"gankin"_qs)->text() + u'|'
                    + cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString());
    });
    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"left"_qs);
    press(window, u"Next"_qs);
    press(window, u"First"_qs);
    press(window, u"Last"_qs);
    press(window, u"Previous"_qs);
    // Next goes to record 1, where gankin is empty and "left" is already stored. First goes back
    // to 0 and its example value, Last goes to 49, and Previous to 48.
    QCOMPARE(seen, (QStringList{u"|left"_qs, u"1000000|left"_qs, u"|left"_qs, u"|left"_qs}));
    QCOMPARE(reset.size(), 4);
    // Only the first press writes, since the typed name was the only change.
    QCOMPARE(reset.at(0), (QVariantList{int(RecordNavigator::ActionNext), 1}));
    QCOMPARE(reset.at(1), (QVariantList{int(RecordNavigator::ActionFirst), 0}));
    QCOMPARE(reset.at(2), (QVariantList{int(RecordNavigator::ActionLast), 0}));
    QCOMPARE(reset.at(3), (QVariantList{int(RecordNavigator::ActionPrevious), 0}));
    QCOMPARE(window->navigator->currentIndex(), 48);

    // Opening again shows the first record and raises nothing.
    QVERIFY(window->navigator->open());
    QCOMPARE(reset.size(), 4);
    QCOMPARE(window->navigator->currentIndex(), 0);
}

void tst_RecordNavigator::twoNavigatorsOnDifferentTablesOfOneFile()
{
    auto *deposits = new TestWindow(u"gaikayokin"_qs);
    auto *stocks = new TestWindow(u"kokunaikabu"_qs, u"Data4"_qs);
    deposits->show();
    stocks->show();
    QVERIFY(deposits->opened && stocks->opened);

    press(deposits, u"Last"_qs);
    stocks->box<QLineEdit>(u"kaine"_qs)->setText(u"2500"_qs);
    deposits->box<QLineEdit>(u"meisyo"_qs)->setText(u"最後"_qs);
    // This press stores the stocks record 0. The name typed in the deposits window waits for that
    // window's own navigator.
    press(stocks, u"Next"_qs);
    press(deposits, u"Previous"_qs);
    stocks->box<QLineEdit>(u"kaine"_qs)->setText(u"3000"_qs);
    deposits->box<QLineEdit>(u"meisyo"_qs)->setText(u"最後から二番目"_qs);
    // Closing the deposits window stores its second typed name on record 48, while the stocks
    // window still has its own unstored change.
    deposits->close();
    press(stocks, u"Next"_qs);

    // The stocks window moved twice from record 0, to 2, storing 2500 and then 3000.
    QCOMPARE(stocks->navigator->currentIndex(), 2);
    QCOMPARE(cell(u"kokunaikabu"_qs, 0, u"kaine"_qs).toString(), u"2500"_qs);
    QCOMPARE(cell(u"kokunaikabu"_qs, 1, u"kaine"_qs).toString(), u"3000"_qs);
    QCOMPARE(cell(u"gaikayokin"_qs, 49, u"meisyo"_qs).toString(), u"最後"_qs);
    QCOMPARE(cell(u"gaikayokin"_qs, 48, u"meisyo"_qs).toString(), u"最後から二番目"_qs);
    // The deposits example record is untouched by either window.
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"gankin"_qs).toString(), u"1000000"_qs);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::badFileGivesMessageAndStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content"); // raw bytes, or empty to build with `statements`
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("says");

    // The column list leaves out ttb and the closing parenthesis; each row appends what it needs.
    const QString table
        = u"CREATE TABLE gaikayokin (meisyo TEXT, yonyuubi DATE, yokintsuuka TEXT, "
          u"gankin TEXT, tts TEXT, riritsu TEXT, yonyuukikan TEXT, fukurikikan TEXT"_qs;
    QTest::newRow("a text file in the database's place")
        << QByteArray("meisyo,gankin\r\nA,100\r\n") << QStringList() << u"SQLite"_qs;
    // An empty file is written, because the branch below is chosen by statements being empty and
    // not by content.
    QTest::newRow("an empty file") << QByteArray("\0", 0) << QStringList() << u"SQLite"_qs;
    QTest::newRow("a folder in the database's place")
        << QByteArray("<folder>") << QStringList() << u"フォルダー"_qs;
    // The 16-byte SQLite header followed by filler, so the file claims to be a database but its
    // pages are not valid.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4096, '\xA5');
    QTest::newRow("a damaged database") << damaged << QStringList() << u"壊れている"_qs;
    QTest::newRow("a database without the window's table")
        << QByteArray() << QStringList{u"CREATE TABLE teikij (meisyo TEXT)"_qs}
        << u"表 gaikayokin がありません"_qs;
    QTest::newRow("a table missing the column ttb")
        << QByteArray()
        << QStringList{table + u")"_qs, u"INSERT INTO gaikayokin (meisyo) VALUES ('x')"_qs}
        << u"列 ttb がありません"_qs;
    // The table has every column except that one is spelt as the box is named. The message must
    // name the column the navigator expects.
    QTest::newRow("a table with the column spelt as the box, yonyukikan")
        << QByteArray()
        << QStringList{QString(table).replace(u"yonyuukikan"_qs, u"yonyukikan"_qs)
                       + u", ttb TEXT)"_qs}
        << u"列 yonyuukikan がありません"_qs;
}

void tst_RecordNavigator::badFileGivesMessageAndStaysUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, statements);
    QFETCH(QString, says);

    // The text "<folder>" selects a directory made at the database's path instead of a file.
    if (content == "<folder>") {
        QVERIFY(QDir(ProgramFolder::path()).mkdir(u"kanelogica.db"_qs));
    } else if (statements.isEmpty()) {
        QFile file(databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    } else {
        QVERIFY(execute(statements));
    }
    // The digest and the folder listing are taken before the window opens, so the checks after
    // close show that nothing was written or made.
    const QByteArray before = fileDigest(databasePath());
    const QStringList entries = folderEntries();

    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QVERIFY(!window->opened);
    QVERIFY(!window->navigator->isOpen());
    // -1 means no record is current.
    QCOMPARE(window->navigator->currentIndex(), -1);
    QCOMPARE(dialogs->messages.size(), 1);
    // The dialog carries the application name as its title.
    QCOMPARE(dialogs->titles, QStringList{u"Kanelogica"_qs});
    const QString message = dialogs->messages.first();
    // The path is shown in native form, as the user would type it.
    QVERIFY2(message.contains(QDir::toNativeSeparators(databasePath())), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
    // All four buttons are disabled after such a failure.
    for (const QString &name : {u"First"_qs, u"Previous"_qs, u"Next"_qs, u"Last"_qs})
        QVERIFY(!window->findChild<QToolButton *>(name)->isEnabled());

    // The window stays usable: its boxes take typing, and nothing of it reaches the file.
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    QVERIFY(name->isEnabled());
    name->setText(u"typed"_qs);
    // Moving and storing without an open file write nothing, and storeCurrent still reports
    // success.
    window->navigator->moveNext();
    QVERIFY(window->navigator->storeCurrent());
    window->close();
    QTRY_VERIFY(window.isNull());

    QCOMPARE(fileDigest(databasePath()), before);
    QCOMPARE(folderEntries(), entries);
    // Still a single message: neither the calls nor the close add another.
    QCOMPARE(dialogs->messages.size(), 1);
}

void tst_RecordNavigator::failedWriteKeepsTheRecordOnScreen()
{
    auto *window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    name->setText(u"大切な入力"_qs);
    // Another program takes the column away while the record is on screen.
    QVERIFY(execute({u"ALTER TABLE gaikayokin RENAME COLUMN meisyo TO namae"_qs}));
    QSignalSpy reset(window->navigator, &RecordNavigator::recordReset);
    // The answer is queued before the press that asks. No keeps the user on the record.
    dialogs->queueAnswer(QMessageBox::No); // stay
    press(window, u"Next"_qs);
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY2(dialogs->questions.first().contains(u"保存できませんでした"_qs),
             qPrintable(dialogs->questions.first()));
    // The typed text stays on screen after the failed store.
    QCOMPARE(name->text(), u"大切な入力"_qs);
    QCOMPARE(window->navigator->currentIndex(), 0);
    // No reset is emitted, because the move did not happen.
    QCOMPARE(reset.size(), 0);

    // Once the file is right again the same record is stored by the next move.
    QVERIFY(execute({u"ALTER TABLE gaikayokin RENAME COLUMN namae TO meisyo"_qs}));
    // The same unsaved record is stored by this press, and the move then goes ahead.
    press(window, u"Next"_qs);
    QCOMPARE(window->navigator->currentIndex(), 1);
    QCOMPARE(cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString(), u"大切な入力"_qs);
    // No second question is asked, since this store succeeds.
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::emptyTableIsSaidAndNeverFilled()
{
    QVERIFY(execute({u"CREATE TABLE teikij (meisyo TEXT, yonyuubi DATE, gannkinn TEXT, "
                     u"risoku TEXT, yonyuukikann TEXT, fukurikikan TEXT)"_qs}));
    const QByteArray before = fileDigest(databasePath());
    QPointer<TestWindow> window = new TestWindow(u"teikij"_qs);
    window->show();
    QVERIFY(window->opened);
    // The table has its columns but no rows, so nothing is current.
    QCOMPARE(window->navigator->recordCount(), 0);
    QCOMPARE(window->navigator->currentIndex(), -1);
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(u"レコードがありません"_qs),
             qPrintable(dialogs->messages.first()));
    // Next is disabled when there is no record to move to.
    QVERIFY(!window->findChild<QToolButton *>(u"Next"_qs)->isEnabled());

    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"typed"_qs);
    // Neither moveLast on an empty table nor the close after it may create a row.
    window->navigator->moveLast();
    window->close();
    QTRY_VERIFY(window.isNull());
    QCOMPARE(rowCount(u"teikij"_qs), 0);
    // The whole file is unchanged, so not even an empty insert was tried.
    QCOMPARE(fileDigest(databasePath()), before);
}

void tst_RecordNavigator::fileThatCannotBeMadeIsSaid()
{
    // The folder does not exist, so the file cannot be created in it.
    ProgramFolder::setPath(folder->filePath(u"no such folder"_qs));
    auto *window = new TestWindow(u"teikij"_qs);
    QVERIFY(!window->opened);
    QCOMPARE(dialogs->messages.size(), 1);
    const QString message = dialogs->messages.first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(databasePath())), qPrintable(message));
    QVERIFY2(message.contains(u"作成できません"_qs), qPrintable(message));
    QVERIFY(!window->findChild<QToolButton *>(u"First"_qs)->isEnabled());
    // The navigator does not make the missing folder either.
    QVERIFY(!QFileInfo::exists(ProgramFolder::path()));
}

namespace {

// Another program with the file open on a connection of its own.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path = databasePath())
    {
        // The connection name is fixed, so only one OtherProgram can be open at a time.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(path);
        // A failed open is not checked here; later run calls then fail and print a warning.
        db.open();
    }
    ~OtherProgram()
    {
        // The connection is closed before it is removed, so removeDatabase finds it no longer in
        // use.
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    bool run(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(name));
        const bool ok = query.exec(statement);
        if (!ok)
            qWarning() << statement << query.lastError().text();
        return ok;
    }
    // Holds the file as a program writing to it does: no one else can read or write it.
    bool holdExclusively() { return run(u"BEGIN EXCLUSIVE"_qs); }
    // Holds the file as a program in the middle of a store does: others read but cannot write.
    bool holdForWriting() { return run(u"BEGIN IMMEDIATE"_qs); }
    // ROLLBACK ends whichever hold was taken and leaves no changes.
    bool letGo() { return run(u"ROLLBACK"_qs); }

private:
    const QString name = u"other program"_qs;
};

QString integrity(const QString &path = databasePath())
{
    // The reader opens its own connection under the fixed name, so it must not be called while
    // another OtherProgram exists.
    OtherProgram reader(path);
    QSqlQuery query(QSqlDatabase::database(u"other program"_qs));
    if (!query.exec(u"PRAGMA integrity_check"_qs) || !query.next())
        return query.lastError().text();
    return query.value(0).toString();
}

} // namespace

// A store cut off in the middle leaves its journal beside the file, the records half written.
// Copying the file and the journal while a store is under way makes the same pair.
void tst_RecordNavigator::hotJournalIsRolledBackAndTheRecordsShow()
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(u"kanelogica.db"_qs);
    QString error;
    // The file is made elsewhere, so the copies below are the only way the half-written state
    // reaches the program folder.
    QVERIFY2(SimDatabase::create(source, &error), qPrintable(error));
    const QByteArray whole = fileDigest(source);
    {
        OtherProgram writer(source);
        // A cache of a few pages makes SQLite write changed pages into the file before the
        // store ends, once their old contents are safe in the journal.
        QVERIFY(writer.run(u"PRAGMA cache_size = 2"_qs));
        QVERIFY(writer.run(u"BEGIN"_qs));
        // Thousand-byte texts across many rows touch more pages than the cache holds, which forces
        // pages out to the file in the middle of the store.
        QVERIFY(writer.run(u"UPDATE teikij SET meisyo = hex(zeroblob(1000)), gannkinn = '0'"_qs));
        QVERIFY(writer.run(u"UPDATE gaikayokin SET meisyo = hex(zeroblob(1000))"_qs));
        // The journal exists only while the store is open, so it is checked before it is copied.
        QVERIFY(QFile::exists(source + u"-journal"_qs));
        QVERIFY(QFile::copy(source, databasePath()));
        QVERIFY(QFile::copy(source + u"-journal"_qs, databasePath() + u"-journal"_qs));
        // The source's own store is rolled back; only the copies keep the half-written pair.
        QVERIFY(writer.letGo());
    }
    QVERIFY(fileDigest(databasePath()) != whole); // half written

    QPointer<TestWindow> window = new TestWindow(u"teikij"_qs);
    window->show();
    QVERIFY(window->opened);
    QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(u'\n')));
    // Opening rolls back the copied journal, so all 50 records are there with their committed
    // contents.
    QCOMPARE(window->navigator->recordCount(), 50);
    // The name shows empty, as before the cut-off store, not the overwritten text.
    QCOMPARE(window->box<QLineEdit>(u"meisyo"_qs)->text(), QString());
    // The rollback also removes the journal.
    QVERIFY(!QFile::exists(databasePath() + u"-journal"_qs));
    // The example value is back in place of the '0' the cut-off store wrote.
    QCOMPARE(cell(u"teikij"_qs, 0, u"gannkinn"_qs).toString(), u"1000000"_qs);
    QVERIFY(cell(u"gaikayokin"_qs, 7, u"meisyo"_qs).isNull());
    QCOMPARE(integrity(), u"ok"_qs);

    // And the records take stores again.
    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"戻った"_qs);
    press(window, u"Next"_qs);
    QCOMPARE(cell(u"teikij"_qs, 0, u"meisyo"_qs).toString(), u"戻った"_qs);
}

void tst_RecordNavigator::fileInUseIsSaidAndOpenedOnTheNextPress()
{
    QString error;
    // The file is made before the hold is taken, so the open fails only on the lock.
    QVERIFY2(SimDatabase::create(databasePath(), &error), qPrintable(error));
    const QByteArray before = fileDigest(databasePath());
    OtherProgram other;
    // EXCLUSIVE keeps even readers out, so the window's open fails.
    QVERIFY(other.holdExclusively());

    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QVERIFY(!window->opened);
    QCOMPARE(dialogs->messages.size(), 1);
    const QString message = dialogs->messages.first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(databasePath())), qPrintable(message));
    QVERIFY2(message.contains(u"使用中"_qs), qPrintable(message));
    // A locked file must not be reported as damaged.
    QVERIFY2(!message.contains(u"壊れて"_qs), qPrintable(message));
    // Next stays enabled, so a press can try the open again.
    QVERIFY(window->findChild<QToolButton *>(u"Next"_qs)->isEnabled());

    // Still held: the press says so again and opens nothing.
    press(window, u"Next"_qs);
    // A press during the hold shows the message again and opens nothing.
    QCOMPARE(dialogs->messages.size(), 2);
    QVERIFY(!window->navigator->isOpen());

    // Let go: the next press opens the file on its first record.
    QVERIFY(other.letGo());
    QSignalSpy reset(window->navigator, &RecordNavigator::recordReset);
    // This press only opens the file: it shows the first record and does not also move past it.
    press(window, u"Next"_qs);
    QVERIFY(window->navigator->isOpen());
    QCOMPARE(window->navigator->currentIndex(), 0);
    QCOMPARE(window->box<QLineEdit>(u"gankin"_qs)->text(), u"1000000"_qs);
    // The press that opens emits one reset.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(dialogs->messages.size(), 2);
    press(window, u"Next"_qs);
    QCOMPARE(window->navigator->currentIndex(), 1);
    // Neither the opening nor the move after it wrote to the file.
    QCOMPARE(fileDigest(databasePath()), before);
}

void tst_RecordNavigator::failedStoreAsksToStayOrMoveOn_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("moveOn");
    QTest::addColumn<QString>("says");

    QTest::newRow("another program holds the file, the user stays")
        << u"held"_qs << false << u"使用中"_qs;
    QTest::newRow("another program holds the file, the user moves on without storing")
        << u"held"_qs << true << u"使用中"_qs;
    QTest::newRow("the file was moved away, the user moves on without storing")
        << u"moved"_qs << true << u"移動されたか削除されました"_qs;
    QTest::newRow("the file is read-only, the user stays")
        << u"read-only"_qs << false << u"読み取り専用"_qs;
}

void tst_RecordNavigator::failedStoreAsksToStayOrMoveOn()
{
    QFETCH(QString, cause);
    QFETCH(bool, moveOn);
    QFETCH(QString, says);

    QFile file(databasePath());
    if (cause == u"read-only") {
        // The superuser ignores the permission bits, so this row could not fail.
        if (::geteuid() == 0)
            QSKIP("the superuser writes to read-only files");
        QString error;
        // The file has to exist before its write permission can be taken away.
        QVERIFY(SimDatabase::create(databasePath(), &error));
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    QVERIFY(window->opened);
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    name->setFocus();
    QTest::keyClicks(name, u"typed"_qs);

    // The object is made for every row but takes a lock only for the held cause.
    OtherProgram other;
    const QString moved = databasePath() + u".moved"_qs;
    if (cause == u"held")
        QVERIFY(other.holdForWriting());
    else if (cause == u"moved")
        QVERIFY(QFile::rename(databasePath(), moved));

    // Yes moves on without storing; No stays on the record.
    dialogs->queueAnswer(moveOn ? QMessageBox::Yes : QMessageBox::No);
    press(window, u"Next"_qs);
    QCOMPARE(dialogs->questions.size(), 1);
    // The failure is asked as a question, not shown as a message.
    QVERIFY(dialogs->messages.isEmpty());
    const QString question = dialogs->questions.first();
    QVERIFY2(question.contains(QDir::toNativeSeparators(databasePath())), qPrintable(question));
    QVERIFY2(question.contains(says), qPrintable(question));
    QVERIFY2(question.contains(u"保存せずに"_qs), qPrintable(question));
    if (moveOn) {
        QCOMPARE(window->navigator->currentIndex(), 1);
        QCOMPARE(name->text(), QString());
        // Nothing further is asked for the record given up, on this move or any later one.
        press(window, u"Previous"_qs);
        QCOMPARE(window->navigator->currentIndex(), 0);
        QCOMPARE(dialogs->questions.size(), 1);
    } else {
        QCOMPARE(window->navigator->currentIndex(), 0);
        QCOMPARE(name->text(), u"typed"_qs);
    }
    // A held file is let go before close, so closing stores the record. For the other causes
    // closing would ask again, and Yes gives the record up.
    if (cause == u"held")
        QVERIFY(other.letGo());
    else if (!moveOn) // closing asks again; the user gives the record up
        dialogs->queueAnswer(QMessageBox::Yes);
    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(dialogs->messages.isEmpty());
    if (cause == u"held") // let go, the record the user stayed on is stored as it closes
        QCOMPARE(cell(u"gaikayokin"_qs, 0, u"meisyo"_qs).toString(),
                 moveOn ? QString() : u"typed"_qs);
    // Write permission is given back, so the folder can be deleted in cleanup.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}

void tst_RecordNavigator::programReformattingAloneNeverStops_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asked");

    // asked means the press stops on a question instead of moving.
    QTest::newRow("the window's reformatting as it opens") << u"opening"_qs << false;
    QTest::newRow("the record reset's reformatting") << u"reset"_qs << false;
    QTest::newRow("a text the user typed") << u"typed"_qs << true;
    QTest::newRow("a typed text the window then reformats") << u"typed, reformatted"_qs << true;
    QTest::newRow("a value the program writes for the user, as the fee settings do")
        << u"written for the user"_qs << true;
}

void tst_RecordNavigator::programReformattingAloneNeverStops()
{
    QFETCH(QString, change);
    QFETCH(bool, asked);

    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *principal = window->box<QLineEdit>(u"gankin"_qs);
    // Reformats the principal as currency in place, as a window does with its inputs.
    const auto reformat = [principal] {
        principal->setText(BoxText::formatText(principal->text(), BoxText::Pattern::Currency));
    };
    if (change == u"reset") {
        // In this row the reformatting runs from the reset itself, after the First press has shown
        // record 0 again.
        QObject::connect(window->navigator, &RecordNavigator::recordReset, principal, reformat);
        press(window, u"Last"_qs);
        press(window, u"First"_qs);
    } else if (change == u"opening") {
        reformat();
        // After markProgramChanges, a reformat alone does not count as an edit of the record.
        window->navigator->markProgramChanges();
    } else if (change.startsWith(u"typed")) {
        principal->setFocus();
        principal->selectAll();
        QTest::keyClicks(principal, u"2000000"_qs);
        if (change.endsWith(u"reformatted")) {
            reformat();
            // The typing before the reformat still counts, so the press still has to store the
            // record and asks.
            window->navigator->markProgramChanges();
        }
    } else {
        window->box<QLineEdit>(u"ttb"_qs)->setText(u"-"_qs); // unbound: never a change
        // A text set by code without markProgramChanges counts as a change.
        principal->setText(u"123"_qs);
    }
    // Every row leaves the principal different from the file's example value, so a silent move is
    // not just a case of nothing having changed.
    QVERIFY(principal->text() != u"1000000"_qs);

    OtherProgram other;
    // The write lock makes any store fail, so a press asks only when the navigator has something
    // to store.
    QVERIFY(other.holdForWriting());
    const int index = window->navigator->currentIndex();
    press(window, u"Next"_qs);
    QCOMPARE(dialogs->questions.size(), asked ? 1 : 0);
    // Without a question, the move goes ahead by one record.
    QCOMPARE(window->navigator->currentIndex(), asked ? index : index + 1);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::closingWithAFailedStoreAsksOnceAndTheEndSaysNothing()
{
    QPointer<TestWindow> window = new TestWindow(u"gaikayokin"_qs);
    window->show();
    auto *name = window->box<QLineEdit>(u"meisyo"_qs);
    name->setFocus();
    QTest::keyClicks(name, u"typed"_qs);
    OtherProgram other;
    QVERIFY(other.holdForWriting());

    // "No": the window stays open with what was typed.
    dialogs->queueAnswer(QMessageBox::No);
    // close returns false when the user answers No, and the window stays shown.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(name->text(), u"typed"_qs);
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY2(dialogs->questions.first().contains(u"閉じますか"_qs),
             qPrintable(dialogs->questions.first()));

    // "Yes": it closes, and nothing more is said as it goes.
    dialogs->queueAnswer(QMessageBox::Yes);
    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());
    // The second question came from the Yes close; nothing else was asked on the way out.
    QCOMPARE(dialogs->questions.size(), 2);
    QVERIFY(dialogs->messages.isEmpty());

    // The program ends with a typed record that cannot be stored: the windows are gone by
    // then, and neither the navigator nor its window says anything, once or twice.
    window = new TestWindow(u"teikij"_qs);
    window->show();
    window->box<QLineEdit>(u"meisyo"_qs)->setText(u"at the end"_qs);
    // The write lock taken above is still held, so the record typed on this window cannot be
    // stored after aboutToQuit.
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    // storeCurrent reports the failure but asks nothing, and neither does the deletion after it.
    QVERIFY(!window->navigator->storeCurrent());
    delete window.data();
    QCOMPARE(dialogs->questions.size(), 2);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_RecordNavigator::leftoverScratchFilesGoWhenTheFileIsOpened()
{
    const QDir folder(ProgramFolder::path());
    const auto put = [&](const QString &name, const QByteArray &content) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // The content starts with the 16-byte SQLite header, so some leftovers look like databases.
    const QByteArray sqlite("SQLite format 3\0 and the rest", 30);
    // Left by makes that were cut off: marked, or under the older unmarked name while empty,
    // beside its journal or a journal on its own.
    put(u"kanelogica.db.making-aB3dEf"_qs, sqlite);
    put(u"kanelogica.db.making-aB3dEf-journal"_qs, "journal");
    // An empty marked file goes as well.
    put(u"kanelogica.db.making-Zz9Yy8"_qs, {});
    put(u"kanelogica.db.Qw3rTy"_qs, {});
    // This unmarked file has content, but its journal beside it marks it as a leftover.
    put(u"kanelogica.db.AsDfGh"_qs, sqlite);
    put(u"kanelogica.db.AsDfGh-journal"_qs, "journal");
    // A journal on its own is removed.
    put(u"kanelogica.db.ZxCvBn-journal"_qs, "journal");
    // The user's own: never touched.
    put(u"kanelogica.db.backup"_qs, sqlite);
    put(u"kanelogica.db.bak"_qs, {});
    // Its suffix is longer than the six characters of the leftovers, so it is kept.
    put(u"kanelogica.db.making-toolong1"_qs, {});
    // The same suffix pattern under another file's name is left alone: only names built on the
    // database's own are cleaned.
    put(u"notes.db.Qw3rTy"_qs, {});

    // Making the file takes them away, and so does every later open.
    auto *window = new TestWindow(u"teikij"_qs);
    QVERIFY(window->opened);
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    const QStringList kept
        = {u"kanelogica.db"_qs, u"kanelogica.db.backup"_qs, u"kanelogica.db.bak"_qs,
           u"kanelogica.db.making-toolong1"_qs, u"notes.db.Qw3rTy"_qs};
    // Only the database and the user's files remain after the first open.
    QCOMPARE(sorted(folderEntries()), kept);
    delete window;

    // A new leftover placed between two opens is removed on the next open.
    put(u"kanelogica.db.making-Gh7jK2"_qs, sqlite);
    window = new TestWindow(u"teikij"_qs);
    QVERIFY(window->opened);
    QCOMPARE(sorted(folderEntries()), kept);
    QVERIFY(dialogs->messages.isEmpty());
}

QTEST_MAIN(tst_RecordNavigator)
#include "tst_recordnavigator.moc"
