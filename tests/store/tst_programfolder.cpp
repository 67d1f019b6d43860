/*
 * Checks where ProgramFolder puts the shipped documents and the database. For a given executable
 * folder, locate decides the two places and whether the run counts as portable, without touching
 * the disk. databaseFile and file resolve names for the current run, and setPath forces one folder
 * for all of them. Each test builds a bin folder in a fresh temporary root and points
 * XDG_DATA_HOME into that root, so the user data folder QStandardPaths reports also lands there.
 * cleanup gives bin back its write permission and unsets the variable.
 */
#include "store/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A program folder laid out as a build tree, an unpacked folder or an installation prefix, with
// the user's data folder in the same temporary folder.
class tst_ProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void locate_data();
    void locate();
    void installedProgramMakesTheUserDataFolderForItsDatabase();

private:
    void makeFile(const QString &path);

    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_ProgramFolder::initTestCase()
{
    // The organization and application names make up the user data path, so they are set before
    // any test asks for it. The expected path in the data rows repeats them.
    QCoreApplication::setOrganizationName(u"Kanelogica"_qs);
    QCoreApplication::setApplicationName(u"Kanelogica"_qs);
}

void tst_ProgramFolder::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // XDG_DATA_HOME is redirected into this test's root, so the user folder is created only inside
    // the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root->filePath(u"home/.local/share"_qs)));
}

void tst_ProgramFolder::cleanup()
{
    // Read-only folders are made writable again so the temporary folder can go.
    QFile(m_root->filePath(u"bin"_qs))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_root.reset();
    // The variable is unset after the root is gone, so later tests see the default user folder
    // again.
    qunsetenv("XDG_DATA_HOME");
}

void tst_ProgramFolder::makeFile(const QString &path)
{
    // Parent folders are made as needed, so bin appears on the first file written into it.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte is written, so each file exists and is not empty.
    file.write("x");
}

void tst_ProgramFolder::locate_data()
{
    QTest::addColumn<QStringList>("programFiles");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("database");

    const QString bin = u"bin"_qs;
    // The data folder's place relative to bin is fixed at build time. cleanPath removes any dot
    // parts, so the path compares equal with what locate returns.
    const QString data = QDir::cleanPath(u"bin/"_qs + QStringLiteral(KANELOGICA_DATA_FROM_BIN));
    const QString user = u"home/.local/share/Kanelogica/Kanelogica"_qs;
    // The rows show that these four files, or the executable with its help file, make a writable
    // folder count as the program's own.
    const QStringList shipped{u"kanelogica"_qs, u"linksite.rtf"_qs, u"usstock.rtf"_qs,
                              u"japanstock.rtf"_qs};

    QTest::newRow("a writable build tree keeps everything beside the executable")
        << shipped << false << true << bin << bin;
    // The help file alone beside the executable is enough to make the folder the program's own.
    QTest::newRow("a writable folder with only the help file is the program's own")
        << QStringList{u"kanelogica"_qs, u"Kanelogica.hlp"_qs} << false << true << bin << bin;
    QTest::newRow("an installed program reads its documents from the data folder")
        << QStringList{u"kanelogica"_qs} << true << false << data << user;
    // An unknown document beside the executable means the folder is not the program's own, even
    // though it is writable.
    QTest::newRow("a writable folder of other programs is not the program's own")
        << QStringList{u"kanelogica"_qs, u"other.rtf"_qs} << false << false << data << user;
    // A read-only folder still supplies its documents, but the database moves to the user folder
    // because it cannot be written beside them.
    QTest::newRow("a read-only unpacked folder keeps its documents but not the database")
        << shipped << true << false << bin << user;
}

void tst_ProgramFolder::locate()
{
    QFETCH(QStringList, programFiles);
    QFETCH(bool, readOnly);
    QFETCH(bool, portable);
    QFETCH(QString, documents);
    QFETCH(QString, database);

    const QDir root(m_root->path());
    for (const QString &name : programFiles)
        makeFile(root.filePath(u"bin/"_qs + name));
    if (readOnly) {
        // Write permission is removed for everyone, so locate sees a folder it cannot write to.
        // cleanup gives the owner write access back.
        QVERIFY(QFile(root.filePath(u"bin"_qs))
                    .setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }

    const ProgramFolder::Locations locations = ProgramFolder::locate(root.filePath(u"bin"_qs));
    QCOMPARE(locations.portable, portable);
    // Both sides are cleaned, so a trailing slash or dot part in locate's answer does not fail the
    // comparison.
    QCOMPARE(QDir::cleanPath(locations.documents), QDir::cleanPath(root.filePath(documents)));
    QCOMPARE(QDir::cleanPath(locations.database), QDir::cleanPath(root.filePath(database)));
    // Deciding leaves the disk alone.
    QVERIFY(!QFileInfo::exists(root.filePath(u"home"_qs)));
}

void tst_ProgramFolder::installedProgramMakesTheUserDataFolderForItsDatabase()
{
    // The test's own folder holds none of the program's files, as an installed program's.
    ProgramFolder::setPath(QString());
    // With the path cleared, the test executable's own folder holds none of the program's files,
    // so the database goes to the user data folder.
    const QString expected
        = m_root->filePath(u"home/.local/share/Kanelogica/Kanelogica/kanelogica.db"_qs);
    QCOMPARE(ProgramFolder::databaseFile(), expected);
    // Unlike locate, databaseFile creates the folder that will hold the database.
    QVERIFY(QFileInfo(expected).absoluteDir().exists());
    // Documents are still found beside the running executable, through the same build-time
    // relative path.
    QCOMPARE(QDir::cleanPath(ProgramFolder::file(u"usstock.rtf"_qs)),
             QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/'
                             + QStringLiteral(KANELOGICA_DATA_FROM_BIN) + u"/usstock.rtf"_qs));

    // A folder set for the run keeps everything there.
    ProgramFolder::setPath(m_root->path());
    // A path set for the run overrides both the data folder and the user folder.
    QCOMPARE(ProgramFolder::databaseFile(), m_root->filePath(u"kanelogica.db"_qs));
    QCOMPARE(ProgramFolder::file(u"usstock.rtf"_qs), m_root->filePath(u"usstock.rtf"_qs));
    // The path is cleared again so the override does not carry into the other tests.
    ProgramFolder::setPath(QString());
}

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_programfolder.moc"
