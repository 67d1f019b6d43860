/*
 * Checks FileFailure::reason for each cause of a failed read or write that it names. It is given a
 * path in a prepared temporary folder, the access kind, and the error number and text the system
 * reported. Its result is placed in the message shown through showMessage. FakeDialogs captures
 * that message instead of showing a dialog, so the test can require exactly one recorded message
 * equal to the expected text.
 */
#include "store/filefailure.h"
#include "support/fakedialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// Registers the enum so QTest can use it as the type of a data column.
Q_DECLARE_METATYPE(FileFailure::Access)

// Every cause of a file failure the program names, once each, as the user reads it: in
// Japanese, with the system's English only in parentheses after it.
class tst_FileFailure : public QObject
{
    Q_OBJECT

private slots:
    void eachCauseIsNamedInJapanese_data();
    void eachCauseIsNamedInJapanese();
};

void tst_FileFailure::eachCauseIsNamedInJapanese_data()
{
    QTest::addColumn<QString>("file"); // in the temporary folder; "folder" is a folder there
    QTest::addColumn<FileFailure::Access>("access");
    // systemError is an errno value. The folder row passes 0, so there the reason must come from
    // the path being a folder and not from the error number.
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("reason");

    const auto read = FileFailure::Access::Read;
    const auto write = FileFailure::Access::Write;
    // Each row pairs a system text with the reason expected for it. Except in the full-disk row,
    // the system's words reappear in parentheses after the Japanese.
    QTest::newRow("a file that is not there is not found")
        << u"missing.csv"_qs << read << ENOENT << u"No such file or directory"_qs
        << u"ファイルまたはフォルダーが見つかりません（No such file or directory）"_qs;
    QTest::newRow("a refused file needs permission")
        << u"there.csv"_qs << read << EACCES << u"Permission denied"_qs
        << u"アクセスする権限がありません（Permission denied）"_qs;
    QTest::newRow("a folder's name is a folder, whatever the system says")
        << u"folder"_qs << read << 0 << u"file to open is a directory"_qs
        << u"その名前はフォルダーです（file to open is a directory）"_qs;
    // The expected reason leaves the vague system text out, so for ENOSPC the wording is chosen by
    // the number alone.
    QTest::newRow("a full disk says so even when the system says Unknown error")
        << u"there.csv"_qs << write << ENOSPC << u"Unknown error"_qs
        << u"ディスクの空き容量が足りません"_qs;
    QTest::newRow("a read-only disk")
        << u"there.csv"_qs << write << EROFS << u"Read-only file system"_qs
        << u"読み取り専用のため書き込めません（Read-only file system）"_qs;
    QTest::newRow("a file another program holds is in use")
        << u"there.csv"_qs << write << EBUSY << u"Device or resource busy"_qs
        << u"ほかのプログラムが使用中です（Device or resource busy）"_qs;
}

void tst_FileFailure::eachCauseIsNamedInJapanese()
{
    QFETCH(QString, file);
    QFETCH(FileFailure::Access, access);
    QFETCH(int, systemError);
    QFETCH(QString, systemText);
    QFETCH(QString, reason);
    // Each row gets a fresh folder holding an empty file and a subfolder. Rows can then name
    // something that exists, something missing, or a directory.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_qs));
    QFile there(dir.filePath(u"there.csv"_qs));
    QVERIFY(there.open(QIODevice::WriteOnly));
    there.close();

    // Created before showMessage runs, so it is in place to capture the message.
    FakeDialogs dialogs;
    const QString path = dir.filePath(file);
    showMessage(nullptr, u"ファイル「%1」を開けません。%2。"_qs.arg(
                             path, FileFailure::reason(path, access, systemError, systemText)));
    // Exactly one message is recorded, so the call did not show a second dialog of its own.
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0], u"ファイル「%1」を開けません。%2。"_qs.arg(path, reason));
}

QTEST_MAIN(tst_FileFailure)
#include "tst_filefailure.moc"
