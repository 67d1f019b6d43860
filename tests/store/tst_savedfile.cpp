#include "store/savedfile.h"
#include "store/watcheddevice.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// A device that takes `room` bytes and then refuses, as a file on a full disk does: the write
// that reaches the end is cut short (or refused) and leaves `systemError` in errno.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(qint64 room, int systemError, bool cutShort)
        : m_room(room)
        , m_systemError(systemError)
        , m_cutShort(cutShort)
    {
        open(QIODevice::WriteOnly);
    }

    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 taken = qMin(size, m_room - written.size());
        if (taken < size) {
            errno = m_systemError;
            if (!m_cutShort || taken == 0)
                return -1;
        }
        written.append(data, taken);
        return taken;
    }

private:
    qint64 m_room;
    int m_systemError;
    bool m_cutShort;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A file written whole: every failure named with the cause it had when it happened, and an
// earlier file of the name kept as it was.
class tst_SavedFile : public QObject
{
    Q_OBJECT

private slots:
    void theCauseIsKeptFromTheWriteThatFailed_data();
    void theCauseIsKeptFromTheWriteThatFailed();
    void aFullDiskIsNamedAndTheEarlierFileStays_data();
    void aFullDiskIsNamedAndTheEarlierFileStays();
    void aWholeFileTakesTheName();
};

void tst_SavedFile::theCauseIsKeptFromTheWriteThatFailed_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a write cut short by a full disk names the full disk")
        << ENOSPC << true << u"ディスクの空き容量が足りません（No space left on device）"_qs;
    QTest::newRow("a write refused by a full disk names the full disk")
        << ENOSPC << false << u"ディスクの空き容量が足りません（No space left on device）"_qs;
    QTest::newRow("a quota used up is a full disk")
        << EDQUOT << true << u"ディスクの空き容量が足りません（Disk quota exceeded）"_qs;
    QTest::newRow("a disk that became read-only")
        << EROFS << false << u"読み取り専用のため書き込めません（Read-only file system）"_qs;
    QTest::newRow("a refused write needs permission")
        << EACCES << false << u"アクセスする権限がありません（Permission denied）"_qs;
    QTest::newRow("a failure the system gives no number for is still a failure")
        << 0 << true << u"ファイルを扱えません"_qs;
}

void tst_SavedFile::theCauseIsKeptFromTheWriteThatFailed()
{
    QFETCH(int, systemError);
    QFETCH(bool, cutShort);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    FailingDevice inner(100, systemError, cutShort);
    WatchedDevice watched(&inner, dir.filePath(u"out.csv"_qs));

    QCOMPARE(watched.write(QByteArray(60, 'a')), 60);
    QVERIFY(!watched.failed());
    // The error number the failure left is overwritten before anyone asks.
    QCOMPARE(watched.write(QByteArray(60, 'b')), -1);
    errno = 0;
    QVERIFY(watched.failed());
    QCOMPARE(watched.reason(), reason);
    QCOMPARE(watched.errorString(), reason);
    // Nothing goes after a failure, even what would fit.
    QCOMPARE(watched.write("c", 1), -1);
    QCOMPARE(inner.written.left(60), QByteArray(60, 'a'));
    QVERIFY(!inner.written.contains('c'));
}

void tst_SavedFile::aFullDiskIsNamedAndTheEarlierFileStays_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("full"); // the disk full before the write starts

    // A file larger than the disk fails in a write; a small one on a full disk only when its
    // buffered bytes go out at the end.
    QTest::newRow("a file larger than the disk") << 200 * 1024 << false;
    QTest::newRow("a small file on a disk already full") << 100 << true;
}

void tst_SavedFile::aFullDiskIsNamedAndTheEarlierFileStays()
{
    QFETCH(int, size);
    QFETCH(bool, full);
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString target = disk.filePath(u"out.csv"_qs);
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    if (full)
        disk.fill();

    SavedFile file(target);
    QVERIFY(file.open());
    file.device()->write(QByteArray(size, 'x'));
    QVERIFY(!file.commit());
    QCOMPARE(file.reason(), u"ディスクの空き容量が足りません（No space left on device）"_qs);
    QCOMPARE(contents(target), QByteArray("earlier\r\n"));
    QStringList left = QDir(QFileInfo(target).path()).entryList(QDir::Files);
    left.removeAll(u"filler"_qs);
    QCOMPARE(left, QStringList{u"out.csv"_qs});
}

void tst_SavedFile::aWholeFileTakesTheName()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"out.csv"_qs);
    SavedFile file(target);
    QVERIFY(file.open());
    QCOMPARE(file.device()->write("a,b\r\n"), 5);
    QVERIFY(!QFile::exists(target));
    QVERIFY(file.commit());
    QVERIFY(!file.failed());
    QCOMPARE(contents(target), QByteArray("a,b\r\n"));

    SavedFile nowhere(dir.filePath(u"missing/out.csv"_qs));
    QVERIFY(!nowhere.open());
    QVERIFY2(nowhere.reason().startsWith(u"ファイルまたはフォルダーが見つかりません"_qs),
             qPrintable(nowhere.reason()));
}

QTEST_MAIN(tst_SavedFile)
#include "tst_savedfile.moc"
