/*
 * Drives SysInfo against a FakeRegistry, a FakeLauncher and a FakeDialogs, and checks each result
 * together with what the fakes recorded. getKeyValue stores one value of a given type and size,
 * reads it through SysInfo::GetKeyValue, and checks four things: the returned flag, the text left
 * in the caller's string, the access mask requested and that no key stays open. startSysInfo sets
 * up a temporary folder and up to two registry values, calls StartSysInfo, then checks which path
 * was launched, which keys were asked for and in what order, and whether the message was shown.
 * FakeDialogs is built before the call but not passed to it, and its lists are read afterwards.
 */
#include "app/emptyregistry.h"
#include "app/sysinfo.h"
#include "fakelauncher.h"
#include "fakeregistry.h"
#include "support/fakedialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading registry values and finding the system information tool through them.
class tst_SysInfo : public QObject
{
    Q_OBJECT

private slots:
    void getKeyValue_data();
    void getKeyValue();
    void startSysInfo_data();
    void startSysInfo();
    void startSysInfoWithoutRegistry();
};

namespace {

// Stored as bytes for the fake and passed to GetKeyValue through fromLatin1, so both sides name
// the same key.
const QByteArray key = "SOFTWARE\\Test";
// The registered path is looked up here first; the asked lists expect this key before locationKey.
const QByteArray msinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QByteArray locationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Lays out a 32-bit value lowest byte first: 0x01020304 gives bytes 04 03 02 01, and 256 gives 00
// 01 00 00, whose zero bytes the reader must not treat as an end.
QByteArray number32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

void tst_SysInfo::getKeyValue_data()
{
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<bool>("valueExists");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("value");

    // The explicit length 22 keeps the closing zero in the array; built from the literal alone,
    // the array would stop at the first zero.
    QTest::newRow("a string is its text up to the closing zero")
        << true << true << quint32(1) << QByteArray("C:\\Tools\\msinfo32.exe\0", 22) << true
        << u"C:\\Tools\\msinfo32.exe"_qs;
    QTest::newRow("a string ends at its first zero")
        << true << true << quint32(1) << QByteArray("abc\0def\0", 8) << true << u"abc"_qs;
    QTest::newRow("a string in the system's code page reads as its text")
        << true << true << quint32(1) << (u"ツール"_qs.toLocal8Bit() + '\0') << true
        << u"ツール"_qs;
    // A single zero byte of length 1, so the value exists but holds no text.
    QTest::newRow("an empty string is the empty text")
        << true << true << quint32(1) << QByteArray("\0", 1) << true << QString();
    QTest::newRow("a 32-bit number is its decimal digits")
        << true << true << quint32(4) << number32(0x01020304) << true << u"16909060"_qs;
    QTest::newRow("a 32-bit number with zero bytes inside keeps them")
        << true << true << quint32(4) << number32(256) << true << u"256"_qs;
    QTest::newRow("the largest 32-bit number is not negative")
        << true << true << quint32(4) << number32(0xFFFFFFFF) << true << u"4294967295"_qs;
    // Type 3 is neither of the types read here, so the call still answers true but leaves "before"
    // in the string.
    QTest::newRow("a value of another type leaves the caller's text")
        << true << true << quint32(3) << QByteArray("\x01\x02", 2) << true << u"before"_qs;
    // 1023 letters plus the zero make exactly 1024 bytes and are read; the next row's 1024 letters
    // plus the zero make 1025 and fail, emptying the text.
    QTest::newRow("a string of exactly 1024 bytes is read")
        << true << true << quint32(1) << (QByteArray(1023, 'a') + '\0') << true
        << QString(1023, u'a');
    QTest::newRow("a value longer than 1024 bytes is not read")
        << true << true << quint32(1) << (QByteArray(1024, 'a') + '\0') << false << QString();
    QTest::newRow("a missing value empties the text")
        << true << false << quint32(1) << QByteArray() << false << QString();
    QTest::newRow("a missing key empties the text")
        << false << false << quint32(1) << QByteArray() << false << QString();
}

void tst_SysInfo::getKeyValue()
{
    QFETCH(bool, keyExists);
    QFETCH(bool, valueExists);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, answer);
    QFETCH(QString, value);

    FakeRegistry registry;
    if (valueExists)
        registry.setValue(Registry::LocalMachine, key, "Value", type, data);
    else if (keyExists)
        registry.addKey(Registry::LocalMachine, key);

    // Starting from "before" lets each row tell a string left untouched from one that was emptied
    // or overwritten.
    QString text = u"before"_qs;
    QCOMPARE(SysInfo::GetKeyValue(registry, Registry::LocalMachine, QString::fromLatin1(key),
                                  u"Value"_qs, text),
             answer);
    QCOMPARE(text, value);
    // The fake records each access mask asked for, and every row, the missing key included, must
    // ask exactly once with this mask.
    QCOMPARE(registry.accesses, QList<quint32>{0x2003F});
    // Each key opened must be closed again, on the failure paths as well.
    QCOMPARE(registry.openKeys(), 0);
}

void tst_SysInfo::startSysInfo_data()
{
    QTest::addColumn<QString>("toolPath");  // the first value, if any
    QTest::addColumn<bool>("toolFolder");   // the second value names a folder
    QTest::addColumn<bool>("toolInFolder"); // and MSINFO32.EXE lies in it
    QTest::addColumn<bool>("launcherStarts");
    QTest::addColumn<QString>("started"); // "folder" for the tool in the folder
    QTest::addColumn<QList<QByteArray>>("asked");
    QTest::addColumn<bool>("message");

    // Columns in order: path stored under msinfoKey, folder value present, tool file present,
    // launcher result, path expected to start, keys asked, message expected.
    QTest::newRow("the registered path starts and the second value is not read")
        << u"C:\\Program Files\\Common Files\\msinfo32.exe"_qs << true << true << true
        << u"C:\\Program Files\\Common Files\\msinfo32.exe"_qs << QList<QByteArray>{msinfoKey}
        << false;
    QTest::newRow("a registered path that fails to start is reported")
        << u"C:\\missing\\msinfo32.exe"_qs << true << true << false
        << u"C:\\missing\\msinfo32.exe"_qs << QList<QByteArray>{msinfoKey} << true;
    // An empty toolPath means no PATH value is written, so the lookup has to fall through to the
    // folder value.
    QTest::newRow("the tool in the shared tools' folder starts")
        << QString() << true << true << true << u"folder"_qs
        << QList<QByteArray>{msinfoKey, locationKey} << false;
    QTest::newRow("a shared tools' folder without MSINFO32.EXE is reported")
        << QString() << true << false << true << QString()
        << QList<QByteArray>{msinfoKey, locationKey} << true;
    QTest::newRow("the tool in the folder that fails to start is reported")
        << QString() << true << true << false << u"folder"_qs
        << QList<QByteArray>{msinfoKey, locationKey} << true;
    QTest::newRow("no value at all is reported")
        << QString() << false << false << true << QString()
        << QList<QByteArray>{msinfoKey, locationKey} << true;
}

void tst_SysInfo::startSysInfo()
{
    QFETCH(QString, toolPath);
    QFETCH(bool, toolFolder);
    QFETCH(bool, toolInFolder);
    QFETCH(bool, launcherStarts);
    QFETCH(QString, started);
    QFETCH(QList<QByteArray>, asked);
    QFETCH(bool, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The "folder" rows expect the launcher to receive exactly this path, the temporary folder
    // joined with MSINFO32.EXE.
    const QString tool = QDir(folder.path()).filePath(u"MSINFO32.EXE"_qs);
    if (toolInFolder) {
        QFile file(tool);
        // Opening for writing creates an empty file, which is closed at the end of the block; only
        // its existence matters to the lookup.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    FakeRegistry registry;
    // Written in the local 8-bit encoding with a closing zero, the form GetKeyValue reads back as
    // text.
    if (!toolPath.isEmpty())
        registry.setValue(Registry::LocalMachine, msinfoKey, "PATH", Registry::String,
                          toolPath.toLocal8Bit() + '\0');
    if (toolFolder)
        registry.setValue(Registry::LocalMachine, locationKey, "MSINFO", Registry::String,
                          folder.path().toLocal8Bit() + '\0');
    FakeLauncher launcher;
    launcher.succeeds = launcherStarts;
    FakeDialogs dialogs;

    // StartSysInfo answers true exactly in the rows where no message is expected.
    QCOMPARE(SysInfo::StartSysInfo(registry, launcher, nullptr), !message);

    // The word "folder" stands for the tool path built above; an empty started means nothing must
    // be launched.
    QCOMPARE(launcher.started, started.isEmpty()
                                   ? QStringList()
                                   : QStringList{started == u"folder"_qs ? tool : started});
    QCOMPARE(registry.asked, asked);
    QCOMPARE(dialogs.messages,
             message ? QStringList{u"現時点ではｼｽﾃﾑ情報を使用できません"_qs} : QStringList());
    // The title is checked only when a message was shown, since no dialog exists otherwise.
    if (message)
        QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
}

// The program's own registry on this system has no keys: the button reports at once.
void tst_SysInfo::startSysInfoWithoutRegistry()
{
    // EmptyRegistry has no keys at all, so both lookups fail and no file system setup is needed.
    EmptyRegistry registry;
    FakeLauncher launcher;
    FakeDialogs dialogs;

    QVERIFY(!SysInfo::StartSysInfo(registry, launcher, nullptr));
    QVERIFY(launcher.started.isEmpty());
    QCOMPARE(dialogs.messages, QStringList{u"現時点ではｼｽﾃﾑ情報を使用できません"_qs});
}

QTEST_MAIN(tst_SysInfo)
#include "tst_sysinfo.moc"
