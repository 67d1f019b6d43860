/*
 * Checks the database's behaviour when a write meets a full disk. A small disk from SmallDisk is
 * filled after a database has been made on it, and then an update too large for the space left
 * must fail with Failure::Full and the expected phrase. Afterwards the record must read back with
 * its old values. The test is skipped where the disk cannot be mounted, with the reason SmallDisk
 * gives.
 */
#include "store/simdatabase.h"
#include "support/smalldisk.h"

#include <QTest>

// The database's writes on a disk without room: the message says so in Japanese, and the
// record stays as it was.
class tst_FullDisk : public QObject
{
    Q_OBJECT

private slots:
    void aStoreOnAFullDiskSaysSoAndKeepsTheRecord();
};

void tst_FullDisk::aStoreOnAFullDiskSaysSoAndKeepsTheRecord()
{
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString path = disk.filePath(u"kanelogica.db"_qs);
    QString error;
    QVERIFY2(SimDatabase::create(path, &error, 5), qPrintable(error));
    // The file is made before the disk is filled, so only the later update meets the lack of
    // space.
    disk.fill();

    SimDatabase db;
    QVERIFY2(db.open(path, u"teikij"_qs), qPrintable(db.errorString()));
    const std::optional<SimDatabase::Row> first
        = db.fetch(SimDatabase::Step::First, -1, {u"meisyo"_qs});
    QVERIFY(first);
    // A text of 100,000 characters needs more pages than the filled disk has, so the update must
    // fail.
    QVERIFY(!db.update(first->rowid, {{u"meisyo"_qs, QString(100000, u'x')}}));
    QCOMPARE(db.failure(), SimDatabase::Failure::Full);
    QVERIFY2(db.errorString().contains(u"ディスクの空きが足りません"_qs),
             qPrintable(db.errorString()));
    const std::optional<SimDatabase::Row> again
        = db.fetch(SimDatabase::Step::Same, first->rowid, {u"meisyo"_qs});
    QVERIFY(again);
    QCOMPARE(again->values, first->values);
}

QTEST_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
