/*
 * Checks DatabaseBackup::copy against a database that SimDatabase::create makes in a fresh
 * temporary folder before each test. In one test the copy is taken while two SimDatabase
 * connections have the file open and a third raw connection holds an uncommitted write; it must
 * match the rows as last committed and still open as a database. A second copy must replace the
 * first. A failing source or target must leave the database and an earlier copy byte for byte as
 * they were, with no other files left in the folder. allRows and hashOf read files on their own,
 * apart from the code under test.
 */
#include "store/databasebackup.h"
#include "store/simdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The backup copy: taken while windows have the file open and one holds a store half done, it
// is the file as the last finished store left it; a failure leaves an earlier copy alone.
class tst_DatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyHoldsTheRowsWhileWindowsHaveTheFileOpen();
    void copyReplacesAnEarlierCopyInOneStep();
    void failureLeavesTheEarlierCopy_data();
    void failureLeavesTheEarlierCopy();

private:
    QString m_database;
    // Recreated in init, so the previous test's folder and everything in it is deleted before the
    // next test starts.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Every row of every table of the file at `path`, as text.
QStringList allRows(const QString &path)
{
    // Lists every row in rowid order, table by table, so two files compare equal only when each
    // table holds the same rows in the same order.
    QStringList rows;
    {
        // The connection is named and read-only, so it neither disturbs the program's connections
        // nor writes to the file it checks.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"reader"_qs);
        db.setDatabaseName(path);
        // Read-only also means a missing file is not created. It fails to open instead, and the
        // result is the single "cannot open" entry.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (!db.open())
            return {u"cannot open"_qs};
        for (const SimDatabase::Table &table : SimDatabase::tables()) {
            QSqlQuery query(db);
            // The rowid is selected as well as the columns, so two rows with the same values but
            // different rowids do not compare equal.
            query.exec(u"SELECT rowid, * FROM %1 ORDER BY rowid"_qs.arg(table.name));
            while (query.next()) {
                // Each entry starts with the table name, so equal rows in different tables stay
                // apart.
                QStringList values{table.name};
                for (int i = 0; i < query.record().count(); ++i)
                    values.append(query.value(i).isNull() ? u"NULL"_qs : query.value(i).toString());
                rows.append(values.join(u'|'));
            }
        }
        // The handle goes out of scope at the closing brace before removeDatabase runs. Removing a
        // connection that is still referenced would make Qt warn that it is in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(u"reader"_qs);
    return rows;
}

QByteArray hashOf(const QString &path)
{
    // An unreadable or missing file hashes to an empty array. A file removed by a failing copy
    // therefore shows up as a changed hash.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void tst_DatabaseBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_database = m_dir->filePath(u"kanelogica.db"_qs);
    QString error;
    // The date and the count of five are passed to create. The row total checked in the first test
    // rests on that count.
    QVERIFY2(SimDatabase::create(m_database, &error, 5, QDate(2026, 12, 1)), qPrintable(error));
}

void tst_DatabaseBackup::copyHoldsTheRowsWhileWindowsHaveTheFileOpen()
{
    // Two windows on the file, as their navigators hold it.
    SimDatabase deposits;
    // Two windows' connections are opened on different tables of the one file, as the program has
    // them.
    QVERIFY(deposits.open(m_database, u"teikij"_qs));
    SimDatabase stocks;
    QVERIFY(stocks.open(m_database, u"kokunaikabu"_qs));
    // One window stores a change before the snapshot, so the expected rows include a committed
    // edit and not only what create made.
    QVERIFY(deposits.update(2, {{u"meisyo"_qs, u"定期、その２"_qs}}));
    const QStringList stored = allRows(m_database);

    // A third connection is in the middle of a store: the copy has the rows as they were.
    QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"writer"_qs);
    writer.setDatabaseName(m_database);
    QVERIFY(writer.open());
    QSqlQuery store(writer);
    // BEGIN IMMEDIATE takes the write lock, and the update after it stays uncommitted. The copy is
    // taken under that lock and must not contain the half-done text.
    QVERIFY(store.exec(u"BEGIN IMMEDIATE"_qs));
    QVERIFY(store.exec(u"UPDATE teikij SET meisyo = 'half done' WHERE rowid = 3"_qs));

    const QString copy = m_dir->filePath(u"copy.db"_qs);
    QString error;
    QVERIFY2(DatabaseBackup::copy(m_database, copy, &error), qPrintable(error));
    // The store is rolled back only after the copy is taken. The query is finished and the handle
    // cleared before the connection is removed.
    QVERIFY(store.exec(u"ROLLBACK"_qs));
    store.finish();
    writer.close();
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"writer"_qs);

    // The copy holds exactly the rows as they stood before the uncommitted update.
    QCOMPARE(allRows(copy), stored);
    // Twenty rows in all. Together with the name check, this keeps the comparison from passing on
    // two empty or unreadable files.
    QVERIFY(stored.size() == 4 * 5);
    QVERIFY(stored.join(u'\n').contains(u"定期、その２"_qs));
    // The copy opens as a database of the program, and the windows go on storing.
    SimDatabase reopened;
    // Opening the copy as the program would checks that it is a usable database and not just a
    // file with the right rows.
    QVERIFY2(reopened.open(copy, u"gaikayokin"_qs), qPrintable(reopened.errorString()));
    // The original stays writable after the copy, so the backup released everything it held on the
    // file.
    QVERIFY(deposits.update(4, {{u"meisyo"_qs, u"after"_qs}}));
    // No file named after the copy with a suffix may remain beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({u"copy.db.*"_qs}, QDir::Files), QStringList());
}

void tst_DatabaseBackup::copyReplacesAnEarlierCopyInOneStep()
{
    const QString copy = m_dir->filePath(u"copy.db"_qs);
    QString error;
    QVERIFY(DatabaseBackup::copy(m_database, copy, &error));
    SimDatabase deposits;
    QVERIFY(deposits.open(m_database, u"teikij"_qs));
    QVERIFY(deposits.update(1, {{u"meisyo"_qs, u"changed"_qs}}));
    // The second copy is written over an existing one, and its rows must then equal the changed
    // database.
    QVERIFY2(DatabaseBackup::copy(m_database, copy, &error), qPrintable(error));
    QCOMPARE(allRows(copy), allRows(m_database));
}

void tst_DatabaseBackup::failureLeavesTheEarlierCopy_data()
{
    // source and target are names inside the test folder. reason is a fragment the error must
    // contain, besides the common phrase checked below.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // Copying a file onto itself must fail rather than truncate the database.
    QTest::newRow("the database itself as the target")
        << u"kanelogica.db"_qs << u"kanelogica.db"_qs << u"そのもの"_qs;
    QTest::newRow("a missing database") << u"gone.db"_qs << u"copy.db"_qs << u"gone.db"_qs;
    // The source is the text file the test writes; it has content but is not a database.
    QTest::newRow("a file that is no database")
        << u"copy.db.txt"_qs << u"copy.db"_qs << u"copy.db"_qs;
    // The target's folder does not exist, so the copy cannot even be started there.
    QTest::newRow("a folder that does not exist")
        << u"kanelogica.db"_qs << u"no/such/copy.db"_qs << u"copy.db"_qs;
}

void tst_DatabaseBackup::failureLeavesTheEarlierCopy()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // The text file is made for every row, so the list of files left at the end is the same
    // whatever the row.
    QFile text(m_dir->filePath(u"copy.db.txt"_qs));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a database, only text that is long enough to be read as a header\n");
    text.close();
    const QString earlier = m_dir->filePath(u"copy.db"_qs);
    QString error;
    // A good earlier copy exists before each failing call, and it must survive byte for byte.
    QVERIFY(DatabaseBackup::copy(m_database, earlier, &error));
    const QByteArray databaseBefore = hashOf(m_database);
    const QByteArray copyBefore = hashOf(earlier);

    QVERIFY(!DatabaseBackup::copy(m_dir->filePath(source), m_dir->filePath(target), &error));
    // The message names the specific cause through reason and also carries the general phrase
    // checked on the next line.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.contains(u"作成できません"_qs), qPrintable(error));
    // A failing copy must not write to the database it reads.
    QCOMPARE(hashOf(m_database), databaseBefore);
    QCOMPARE(hashOf(earlier), copyBefore);
    // Only the three known files remain, so a failing copy leaves no partial or scratch file
    // beside them.
    QStringList left = QDir(m_dir->path()).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{u"copy.db"_qs, u"copy.db.txt"_qs, u"kanelogica.db"_qs}));
}

QTEST_GUILESS_MAIN(tst_DatabaseBackup)
#include "tst_databasebackup.moc"
