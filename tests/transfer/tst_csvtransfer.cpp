/*
 * Exports calculator tables to CSV with their computed result columns, imports CSV back, and
 * checks both directions against a SimDatabase file. Each test builds databases in a fresh
 * temporary folder, changes records through SimDatabase, exports with the exported helper, then
 * parses or re-imports the bytes and compares. Failure cases take a SHA-256 of the database or
 * target file before the call and compare it afterwards, so any partial write shows as a changed
 * hash. FailingDevice gives CsvExport::write a target that runs out of room after a set number of
 * bytes.
 */
#include "numbers/boxtext.h"
#include "store/simdatabase.h"
#include "transfer/csvexport.h"
#include "transfer/csvimport.h"
#include "csv/csvreader.h"
#include "transfer/tableresults.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Records out as CSV with the calculators' results and back in: byte for byte through a fresh
// database, nothing written from a damaged file, and an earlier file kept when an export
// stops.
class tst_CsvTransfer : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function, so each one, and each data row, starts in an
    // empty folder and can reuse the same file names.
    void init();
    void roundTripGivesTheSameBytes_data();
    void roundTripGivesTheSameBytes();
    void resultsAreTheComputeButtons_data();
    void resultsAreTheComputeButtons();
    void importFillsEmptyRecordsFirstOrAppends();
    void damagedFileWritesNothing_data();
    void damagedFileWritesNothing();
    void failedStoreInTheMiddleWritesNothing();
    void stoppedOrFailedExportKeepsTheEarlierFile();
    void formulaLikeTextsStayTextAndComeBack_data();
    void formulaLikeTextsStayTextAndComeBack();
    void spreadsheetFileFromAJapaneseSystemReadsAsTheWindowsRead();
    void hugeFieldIsRefusedQuotedShort_data();
    void hugeFieldIsRefusedQuotedShort();
    void stoppedImportWritesNothing();
    void resultCellIsTheShownNumberPlain_data();
    void resultCellIsTheShownNumberPlain();
    void everyRecordOfALongExportHasItsOwnResults();

private:
    // Every file a test makes goes through here. The scratch-file check at the end of
    // stoppedOrFailedExportKeepsTheEarlierFile relies on the folder holding nothing else.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Creates a database with the given number of records in each table. On failure it only warns
    // and still returns the path, so the next open or verify is what fails.
    QString makeDatabase(const QString &name, int rows);
    // Exports into "<table>-out.csv" and returns the bytes, or an empty array after a warning. A
    // second export of the same table overwrites that file, so callers keep the first result in
    // memory before exporting again.
    QByteArray exported(const QString &database, const QString &table,
                        RuleSet rules = RuleSet::Described);
    // Reads one column of every record in read order. NULL comes back as the text "NULL" so it
    // differs from an empty text. If the database won't open, the list holds the error text alone,
    // and a QCOMPARE then shows the reason.
    QStringList column(const QString &database, const QString &table, const QString &name);

    // Replaced in init; the old folder and its files are deleted when the pointer lets go of it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Columns to write into a record before it is exported.
using Changes = QList<std::pair<QString, QVariant>>;

// Returns an empty array when the file can't be opened, so "unchanged" checks compare whole-file
// digests, not sizes or dates.
QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// QVERIFY returns from this helper only, so a failed open is recorded and the calling test goes
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A device that takes `room` bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    // The device opens itself for writing so that QIODevice::write accepts data at once, with no
    // open call by the user.
    explicit FailingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // Write-only device: any read reports failure.
    qint64 readData(char *, qint64) override { return -1; }
    // A write larger than the room left fails whole and sets the error string that the export
    // passes on. Smaller writes use up room. Example: with 100,000 bytes of room, writes of 60,000
    // and then 50,000 leave 40,000 after the first, and the second returns -1 with "disk full".
    qint64 writeData(const char *, qint64 size) override
    {
        if (size > m_room) {
            setErrorString(u"disk full"_qs);
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    // Bytes still accepted. A write that would overrun is refused rather than partly taken, so
    // this never goes below zero.
    qint64 m_room;
};

} // namespace

void tst_CsvTransfer::init()
{
    // The previous QTemporaryDir is destroyed here, removing the last test's files.
    m_dir = std::make_unique<QTemporaryDir>();
}

QString tst_CsvTransfer::makeDatabase(const QString &name, int rows)
{
    const QString file = path(name);
    QString error;
    // The fixed date keeps date cells identical on every run, which the byte-for-byte comparisons
    // and the expected line in the formula test depend on.
    if (!SimDatabase::create(file, &error, rows, QDate(2026, 12, 13)))
        qWarning() << error;
    return file;
}

QByteArray tst_CsvTransfer::exported(const QString &database, const QString &table, RuleSet rules)
{
    const QString target = path(table + u"-out.csv"_qs);
    QString error;
    // The empty callback means no progress reports and no way to stop.
    if (!CsvExport::exportFile(database, table, rules, target, {}, &error)) {
        qWarning() << error;
        return {};
    }
    QFile file(target);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QStringList tst_CsvTransfer::column(const QString &database, const QString &table,
                                    const QString &name)
{
    SimDatabase db;
    QStringList values;
    if (!db.open(database, table))
        return {db.errorString()};
    // Returning true asks for the next row. Each row holds only the one requested column.
    db.readAll({name}, [&values](const QList<QVariant> &row) {
        values.append(row[0].isNull() ? u"NULL"_qs : row[0].toString());
        return true;
    });
    return values;
}

void tst_CsvTransfer::roundTripGivesTheSameBytes_data()
{
    // Each table is named together with one of its text, number and date columns, so the same
    // edits can be written to every table.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("numberColumn");
    QTest::addColumn<QString>("dateColumn");
    QTest::newRow("domestic stocks")
        << u"kokunaikabu"_qs << u"meigaramei"_qs << u"kaine"_qs << u"kounyuubi"_qs;
    QTest::newRow("foreign stocks")
        << u"gaikokukabu"_qs << u"meigaramei"_qs << u"tts"_qs << u"kounyuubi"_qs;
    QTest::newRow("fixed-term deposits")
        << u"teikij"_qs << u"meisyo"_qs << u"gannkinn"_qs << u"yonyuubi"_qs;
    QTest::newRow("foreign-currency deposits")
        << u"gaikayokin"_qs << u"meisyo"_qs << u"gankin"_qs << u"yonyuubi"_qs;
}

void tst_CsvTransfer::roundTripGivesTheSameBytes()
{
    QFETCH(QString, table);
    QFETCH(QString, nameColumn);
    QFETCH(QString, numberColumn);
    QFETCH(QString, dateColumn);
    // Five records, so records 2 to 4 can be edited while record 1 keeps the values it was created
    // with.
    const QString source = makeDatabase(u"source.db"_qs, 5);
    {
        SimDatabase db;
        QVERIFY(db.open(source, table));
        // Japanese with commas, quotes and both kinds of line break; a number as the window
        // reformats it; an empty text beside NULLs; a NULL date.
        QVERIFY(db.update(2, {{nameColumn, u"トヨタ自動車, \"普通株\"\r\n東証\nプライム"_qs},
                              {numberColumn, u"¥1,234,567"_qs},
                              {dateColumn, QVariant()}}));
        // Leading zeros and spaces around a number are stored text and must come back unchanged,
        // not reformatted as a number.
        QVERIFY(db.update(
            3,
            {{nameColumn, u""_qs}, {numberColumn, u" 007 "_qs}, {dateColumn, u"2000-02-29"_qs}}));
        // A text of two quote characters needs doubled quotes in CSV, and "1e3" must stay text
        // rather than become 1000.
        QVERIFY(db.update(4, {{nameColumn, u"\"\""_qs}, {numberColumn, u"1e3"_qs}}));
    }
    const QByteArray first = exported(source, table);
    // A UTF-8 byte-order mark starts the file.
    QVERIFY(first.startsWith("\xEF\xBB\xBF"));
    QVERIFY(first.contains(u"トヨタ自動車"_qs.toUtf8()));

    const QString csv = path(u"records.csv"_qs);
    writeFile(csv, first);
    // An empty database, so every imported row is appended: five appended, none filled.
    const QString fresh = makeDatabase(u"fresh.db"_qs, 0);
    const CsvImport::Outcome outcome
        = CsvImport::importFile(fresh, table, csv, SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.appended, 5);
    // Identical bytes after the second export prove that NULL versus empty text, commas, quotes
    // and both line breaks inside a field, and the computed result cells all survived both
    // directions.
    QCOMPARE(exported(fresh, table), first);

    const CsvReader::Result rows = CsvReader::read(first);
    QVERIFY(rows.ok);
    // Header plus five records. The equal widths below show that line breaks inside quoted fields
    // did not split a row.
    QCOMPARE(rows.rows.size(), 6);
    QCOMPARE(rows.rows.first(), CsvExport::header(table));
    for (const QStringList &row : rows.rows)
        QCOMPARE(row.size(), rows.rows.first().size());
}

// Each row gives a table, the rule set, edits to its single record, the result cells expected just
// before the last column, and a text the remark cell must contain (empty means the remark cell is
// empty).
void tst_CsvTransfer::resultsAreTheComputeButtons_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<Changes>("record");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("remark");

    const auto described = RuleSet::Described;
    // The profit is the second amount minus the others: 1,200,000 − 1,000,000 − 24,800 − 1,240 −
    // 1,200 − 12,600 = 160,160.
    QTest::newRow("the domestic example: a profit of 160,160 with the tax withheld, as numbers")
        << u"kokunaikabu"_qs << described << Changes{}
        << QStringList{u"1000000"_qs, u"1200000"_qs, u"24800"_qs, u"1240"_qs,
                       u"1200"_qs,    u"12600"_qs,   u"160160"_qs}
        << QString();
    // 26,452 + 8,636 = 35,088 in the sixth cell; 200,000 − 24,800 − 2,480 − 35,088 = 137,632.
    QTest::newRow("the domestic example under today's rules: 26,452 + 8,636 yen of tax on the gain")
        << u"kokunaikabu"_qs << RuleSet::Current << Changes{}
        << QStringList{u"1000000"_qs, u"1200000"_qs, u"24800"_qs, u"2480"_qs,
                       u"0"_qs,       u"35088"_qs,   u"137632"_qs}
        << QString();
    // The same costs with no tax: 200,000 − 24,800 − 2,480 = 172,720.
    QTest::newRow("the domestic example in NISA pays no tax on the gain")
        << u"kokunaikabu"_qs << RuleSet::CurrentNisa << Changes{}
        << QStringList{u"1000000"_qs, u"1200000"_qs, u"24800"_qs, u"2480"_qs,
                       u"0"_qs,       u"0"_qs,       u"172720"_qs}
        << QString();
    // QStringList(7) is seven empty texts: when a computation is refused, every result cell is
    // blank and only the remark explains why.
    QTest::newRow("a domestic record without a selling price computes nothing")
        << u"kokunaikabu"_qs << described << Changes{{u"urine"_qs, QVariant()}} << QStringList(7)
        << u"買値、株数、売値を入力してください。"_qs;
    QTest::newRow("a fixed-term deposit of a million at half a percent for a year")
        << u"teikij"_qs << described << Changes{} << QStringList{u"5000"_qs, u"4000"_qs}
        << QString();
    // 5,000 − 765 − 250 = 3,985.
    QTest::newRow("the same deposit under today's rules keeps what 765 + 250 yen of tax leave")
        << u"teikij"_qs << RuleSet::Current << Changes{} << QStringList{u"5000"_qs, u"3985"_qs}
        << QString();
    QTest::newRow("a deposit period that is no number is named")
        << u"teikij"_qs << described << Changes{{u"yonyuukikann"_qs, u"一年"_qs}} << QStringList(2)
        << u"預入期間"_qs;
    // An empty cell, not a zero, marks the column with nothing under these rules.
    QTest::newRow("the foreign example has no tax column under the old rules")
        << u"gaikokukabu"_qs << described << Changes{}
        << QStringList{u"1050"_qs, u"1225"_qs, u"16"_qs, QString(), u"15056"_qs} << QString();
    // 2,305 + 752 = 3,057, and 15,056 − 3,057 = 11,999.
    QTest::newRow("the foreign example under today's rules: 2,305 + 752 yen of tax on the yen gain")
        << u"gaikokukabu"_qs << RuleSet::Current << Changes{}
        << QStringList{u"1050"_qs, u"1225"_qs, u"16"_qs, u"3057"_qs, u"11999"_qs} << QString();
    // Three shares instead of the record's own count: 36.75 keeps its fraction, and the yen result
    // comes out negative.
    QTest::newRow("a foreign loss with cents: dollars with their fraction, yen below zero")
        << u"gaikokukabu"_qs << described
        << Changes{{u"kaine"_qs, u"10.3"_qs}, {u"kabusuu"_qs, u"3"_qs}}
        << QStringList{u"31"_qs, u"36.75"_qs, u"16"_qs, QString(), u"-1185"_qs} << QString();
    QTest::newRow("an empty foreign stock record computes nothing")
        << u"gaikokukabu"_qs << described
        << Changes{{u"kaine"_qs, QVariant()}, {u"tts"_qs, QVariant()}} << QStringList(5)
        << u"入力してください。"_qs;
}

void tst_CsvTransfer::resultsAreTheComputeButtons()
{
    QFETCH(QString, table);
    QFETCH(RuleSet, rules);
    QFETCH(Changes, record);
    QFETCH(QStringList, results);
    QFETCH(QString, remark);
    // One record holding the values the database was created with; an empty Changes list leaves
    // them untouched.
    const QString database = makeDatabase(u"results.db"_qs, 1);
    if (!record.isEmpty()) {
        SimDatabase db;
        QVERIFY(db.open(database, table));
        QVERIFY(db.update(1, record));
    }
    const CsvReader::Result rows = CsvReader::read(exported(database, table, rules));
    QVERIFY(rows.ok);
    QCOMPARE(rows.rows.size(), 2);
    const QStringList header = rows.rows[0];
    const QStringList row = rows.rows[1];
    const QStringList headers = TableResults::exportHeaders(table);
    // The header ends with the rule-set caption, the table's result headers and the remark header,
    // so result cells can be found by counting from the end.
    QCOMPARE(header.mid(header.size() - headers.size() - 2),
             QStringList{u"計算ルール"_qs} + headers + QStringList{u"備考"_qs});
    QCOMPARE(row[header.indexOf(u"計算ルール"_qs)], RuleSets::caption(rules));
    // For the seven domestic results in a row of n cells, this compares cells n−8 to n−2, skipping
    // the remark in the last cell.
    QCOMPARE(row.mid(row.size() - results.size() - 1, results.size()), results);
    if (remark.isEmpty())
        QCOMPARE(row.last(), QString());
    else
        QVERIFY2(row.last().contains(remark), qPrintable(row.last()));
}

void tst_CsvTransfer::importFillsEmptyRecordsFirstOrAppends()
{
    const QString csv = path(u"three.csv"_qs);
    // Three rows for the deposit table, each with only a name and a principal.
    writeFile(csv, "meisyo,gannkinn\r\n一,1\r\n二,2\r\n三,3\r\n");

    // The first record holds the example, the other two are empty.
    const QString filling = makeDatabase(u"filling.db"_qs, 3);
    CsvImport::Outcome outcome = CsvImport::importFile(filling, u"teikij"_qs, csv,
                                                       SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.filled, 2);
    QCOMPARE(outcome.appended, 1);
    QCOMPARE(column(filling, u"teikij"_qs, u"meisyo"_qs),
             (QStringList{u"NULL"_qs, u"一"_qs, u"二"_qs, u"三"_qs}));
    QCOMPARE(column(filling, u"teikij"_qs, u"gannkinn"_qs),
             (QStringList{u"1000000"_qs, u"1"_qs, u"2"_qs, u"3"_qs}));

    const QString appending = makeDatabase(u"appending.db"_qs, 3);
    // Append leaves all three existing records alone and adds three, giving six records.
    outcome = CsvImport::importFile(appending, u"teikij"_qs, csv, SimDatabase::Placement::Append);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.filled, 0);
    QCOMPARE(outcome.appended, 3);
    QCOMPARE(column(appending, u"teikij"_qs, u"meisyo"_qs),
             (QStringList{u"NULL"_qs, u"NULL"_qs, u"NULL"_qs, u"一"_qs, u"二"_qs, u"三"_qs}));
}

void tst_CsvTransfer::damagedFileWritesNothing_data()
{
    // Rows and columns in the expected location count from 1, with the header as row 1. A column
    // name in brackets appears where the column is known. A null location, as for the empty files,
    // is contained in any message.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");

    // Row 3 holds only two fields, so the missing one is column 3, kabusuu.
    QTest::newRow("a short row") << QByteArray("meigaramei,kaine,kabusuu\r\nA,1,2\r\nB,1\r\n")
                                 << u"3 行目 3 列目（kabusuu）"_qs << u"欄が足りません"_qs;
    QTest::newRow("a long row") << QByteArray("meigaramei,kaine\r\nA,1,2\r\n")
                                << u"2 行目 3 列目"_qs << u"欄が多すぎます"_qs;
    QTest::newRow("an unknown column") << QByteArray("meigaramei,kakaku\r\nA,1\r\n")
                                       << u"1 行目 2 列目"_qs << u"見出し「kakaku」"_qs;
    // The byte-order mark in front of a known deposit column must not hide that the column belongs
    // to another table than the import target.
    QTest::newRow("a column of another table")
        << QByteArray("\xEF\xBB\xBFmeisyo,gannkinn\r\nA,1\r\n") << u"1 行目 1 列目"_qs
        << u"表 kokunaikabu の列ではありません"_qs;
    QTest::newRow("a column twice")
        << QByteArray("kaine,kaine\r\n1,2\r\n") << u"1 行目 2 列目（kaine）"_qs << u"二度"_qs;
    QTest::newRow("broken quoting") << QByteArray("meigaramei,kaine\r\nA,1\r\n\"B\"x,2\r\n")
                                    << u"3 行目 1 列目"_qs << u"引用符"_qs;
    QTest::newRow("a quote that never closes") << QByteArray("meigaramei,kaine\r\nA,1\r\nB,\"2\r\n")
                                               << u"3 行目 2 列目"_qs << u"閉じられない"_qs;
    QTest::newRow("bytes neither UTF-8 nor CP932 say how to save as UTF-8")
        << QByteArray("meigaramei,kaine\r\nA,1\r\n\x83\x7F,2\r\n") << u"3 行目 1 列目"_qs
        << u"「CSV UTF-8 (コンマ区切り)」の形式を選んで保存し直して"_qs;
    // The explicit length of 29 keeps the NUL byte and the two bytes after it; the char-pointer
    // constructor alone stops at the NUL.
    QTest::newRow("a NUL byte is named with its row and column")
        << QByteArray("meigaramei,kaine\r\nA,1\r\nB,1\0\r\n", 29) << u"3 行目 2 列目"_qs
        << u"NUL 文字"_qs;
    // A 100-character header is quoted only to its first 40 characters and an ellipsis.
    QTest::newRow("a long unknown header is quoted to 40 characters")
        << (QByteArray("meigaramei,") + QByteArray(100, 'x') + "\r\n") << u"1 行目 2 列目"_qs
        << u"見出し「%1…」"_qs.arg(QString(40, u'x'));
    QTest::newRow("an empty file") << QByteArray() << QString() << u"ファイルが空です"_qs;
    QTest::newRow("only a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") << QString() << u"ファイルが空です"_qs;
    // The first data row has a real date, so the failure lands on row 3.
    QTest::newRow("a date that is no day of the calendar")
        << QByteArray("kaine,kounyuubi\r\n1,2026-12-13\r\n1,2026-02-30\r\n")
        << u"3 行目 2 列目（kounyuubi）"_qs << u"「2026-02-30」は日付"_qs;
    QTest::newRow("a date in another form")
        << QByteArray("kounyuubi\r\n13.12.2026\r\n") << u"2 行目 1 列目（kounyuubi）"_qs
        << u"「13.12.2026」は日付ではありません（2026-01-05、2026/01/05 または 2026/1/5"_qs;
}

void tst_CsvTransfer::damagedFileWritesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, why);
    // Three records, so fill-first placement has empty records it could write into.
    const QString database = makeDatabase(u"kanelogica.db"_qs, 3);
    const QByteArray before = hashOf(database);
    const QString csv = path(u"damaged.csv"_qs);
    writeFile(csv, bytes);

    // Both placements run on the same file. A single hash check after both shows that neither one
    // wrote anything.
    for (const auto placement :
         {SimDatabase::Placement::EmptyRecordsFirst, SimDatabase::Placement::Append}) {
        const CsvImport::Outcome outcome
            = CsvImport::importFile(database, u"kokunaikabu"_qs, csv, placement);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(where), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(why), qPrintable(outcome.message));
        // Every failure also tells the user that the database is unchanged.
        QVERIFY2(outcome.message.contains(u"データベースは変更していません"_qs),
                 qPrintable(outcome.message));
    }
    QCOMPARE(hashOf(database), before);
}

void tst_CsvTransfer::failedStoreInTheMiddleWritesNothing()
{
    const QString database = makeDatabase(u"kanelogica.db"_qs, 3);
    {
        // The file refuses one record, as a full disk would refuse some write.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"trigger"_qs);
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(
            query.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON teikij "
                       "WHEN NEW.meisyo = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs));
        // Releases the statement before closing, so nothing keeps the connection busy.
        query.finish();
        db.close();
    }
    // Removed only after the block has destroyed its QSqlDatabase copy; otherwise Qt warns that
    // the connection is still in use.
    QSqlDatabase::removeDatabase(u"trigger"_qs);
    // Hashed after the trigger exists, so only the import's own writes could change it.
    const QByteArray before = hashOf(database);
    const QString csv = path(u"four.csv"_qs);
    writeFile(csv, "meisyo\r\n一\r\n二\r\n三\r\nrefused\r\n");

    const CsvImport::Outcome outcome = CsvImport::importFile(
        database, u"teikij"_qs, csv, SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(u"refused"_qs), qPrintable(outcome.message));
    // The same hash and three NULL names show that the rows placed before the refusal were undone
    // too.
    QCOMPARE(hashOf(database), before);
    QCOMPARE(column(database, u"teikij"_qs, u"meisyo"_qs),
             (QStringList{u"NULL"_qs, u"NULL"_qs, u"NULL"_qs}));
}

void tst_CsvTransfer::stoppedOrFailedExportKeepsTheEarlierFile()
{
    const QString database = makeDatabase(u"kanelogica.db"_qs, 2500);
    const QString target = path(u"earlier.csv"_qs);
    writeFile(target, "earlier\r\n");
    const QByteArray earlier = hashOf(target);

    // The user cancels in the progress dialog once the first rows are written.
    QString error;
    bool cancelled = false;
    QList<int> steps;
    // Answers false whenever the total is 2,500, so the export stops at its first report. The one
    // step recorded, 1,000, shows that report comes after 1,000 records.
    const auto cancel = [&steps](int done, int total) {
        steps.append(done);
        return total != 2500;
    };
    QVERIFY(!CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, target, cancel,
                                   &error, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(steps, QList<int>{1000});
    // The earlier file is untouched, so the export does not write into the target directly while
    // it runs.
    QCOMPARE(hashOf(target), earlier);

    // The disk fills up.
    SimDatabase db;
    QVERIFY(db.open(database, u"kokunaikabu"_qs));
    // 100,000 bytes is less than the export of 2,500 records needs, so a write fails part way. The
    // error is the device's own text, and cancelled stays false to tell a failure from a stop.
    FailingDevice full(100'000);
    QVERIFY(!CsvExport::write(db, RuleSet::Described, &full, {}, &error, &cancelled));
    QVERIFY(!cancelled);
    QCOMPARE(error, u"disk full"_qs);

    // The database itself is never the target.
    const QByteArray databaseBefore = hashOf(database);
    // The database path as the target is refused, and the message says the original file is
    // unchanged.
    QVERIFY(!CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, database, {},
                                   &error));
    QVERIFY2(error.contains(u"元のファイルは変更していません"_qs), qPrintable(error));
    QCOMPARE(hashOf(database), databaseBefore);

    // An export that goes through replaces the earlier file, and leaves no scratch file.
    QVERIFY2(
        CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, target, {}, &error),
        qPrintable(error));
    QVERIFY(hashOf(target) != earlier);
    // QDir sorts by name by default. Only the two files the test made are left, so a successful
    // export leaves no temporary file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             (QStringList{u"earlier.csv"_qs, u"kanelogica.db"_qs}));
}

void tst_CsvTransfer::formulaLikeTextsStayTextAndComeBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cell"); // as the export writes it

    // Leading =, +, -, @ and tab get an apostrophe so a spreadsheet shows the cell as text. Import
    // removes one leading apostrophe again.
    QTest::newRow("a sum is written after an apostrophe") << u"=1+1"_qs << QByteArray("'=1+1");
    QTest::newRow("a telephone number with a plus") << u"+81-3"_qs << QByteArray("'+81-3");
    QTest::newRow("a name that looks like a negative number") << u"-5"_qs << QByteArray("'-5");
    QTest::newRow("an at sign function") << u"@SUM(A1)"_qs << QByteArray("'@SUM(A1)");
    QTest::newRow("a leading tab") << u"\tA"_qs << QByteArray("'\tA");
    // Carriage return also forces quotes around the cell, so the apostrophe goes inside them.
    QTest::newRow("a leading carriage return is quoted as well")
        << u"\rA"_qs << QByteArray("\"'\rA\"");
    // A name that already starts with an apostrophe gets a second one, so removing one on import
    // gives the name back.
    QTest::newRow("a name that begins with an apostrophe keeps it")
        << u"'=x"_qs << QByteArray("''=x");
    QTest::newRow("a sign inside a name is left alone") << u"A=B"_qs << QByteArray("A=B");
}

void tst_CsvTransfer::formulaLikeTextsStayTextAndComeBack()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, cell);
    const QString source = makeDatabase(u"source.db"_qs, 1);
    {
        SimDatabase db;
        QVERIFY(db.open(source, u"teikij"_qs));
        // The principal is set to -5 as well, to show the apostrophe is only for text columns.
        QVERIFY(db.update(1, {{u"meisyo"_qs, name}, {u"gannkinn"_qs, u"-5"_qs}}));
    }
    const QByteArray first = exported(source, u"teikij"_qs);
    // The name is text for a spreadsheet; the negative principal stays a number.
    QVERIFY2(first.contains("\r\n" + cell + ",2026-12-13,-5,"), first.constData());

    const QString csv = path(u"records.csv"_qs);
    writeFile(csv, first);
    const QString fresh = makeDatabase(u"fresh.db"_qs, 0);
    const CsvImport::Outcome outcome = CsvImport::importFile(
        fresh, u"teikij"_qs, csv, SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // The imported name equals the original, without the apostrophe the export added.
    QCOMPARE(column(fresh, u"teikij"_qs, u"meisyo"_qs), QStringList{name});
    QCOMPARE(exported(fresh, u"teikij"_qs), first);
}

void tst_CsvTransfer::spreadsheetFileFromAJapaneseSystemReadsAsTheWindowsRead()
{
    // CP932 without a byte-order mark, CR LF, quoted fields with commas, dates as 2026/1/5,
    // amounts as "1,000", "\1,200" (the yen sign of CP932), "￥1,200" and full-width digits.
    const QString fixture = QFINDTESTDATA("excel-japanese.csv");
    QVERIFY(!fixture.isEmpty());
    const QString database = makeDatabase(u"kanelogica.db"_qs, 0);
    const CsvImport::Outcome outcome = CsvImport::importFile(database, u"kokunaikabu"_qs, fixture,
                                                             SimDatabase::Placement::Append);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Three records appended to an empty table.
    QCOMPARE(outcome.appended, 3);

    QCOMPARE(column(database, u"kokunaikabu"_qs, u"kounyuubi"_qs),
             (QStringList{u"2026-01-05"_qs, u"2026-12-31"_qs, u"2026-02-03"_qs}));
    QCOMPARE(column(database, u"kokunaikabu"_qs, u"meigaramei"_qs),
             (QStringList{u"トヨタ自動車, 普通株"_qs, u"ソニーグループ"_qs, u"任天堂"_qs}));
    // The boxes show the amounts as the spreadsheet wrote them and read them as numbers.
    const QStringList kaine = column(database, u"kokunaikabu"_qs, u"kaine"_qs);
    const QStringList urine = column(database, u"kokunaikabu"_qs, u"urine"_qs);
    // Amounts are stored as the text the spreadsheet wrote. Byte 0x5C in CP932 comes in as "¥",
    // the way Windows shows it, and full-width digits stay full-width.
    QCOMPARE(kaine, (QStringList{u"1,000"_qs, u"¥1,500"_qs, u"1000"_qs}));
    QCOMPARE(urine, (QStringList{u"¥1,200"_qs, u"１，８００"_qs, u"￥1,200"_qs}));
    const QList<double> bought = {1000, 1500, 1000};
    const QList<double> sold = {1200, 1800, 1200};
    for (qsizetype i = 0; i < 3; ++i) {
        // Each stored form still reads as a plain number.
        QCOMPARE(BoxText::readDouble(kaine[i]), std::optional<double>(bought[i]));
        QCOMPARE(BoxText::readDouble(urine[i]), std::optional<double>(sold[i]));
    }

    // The first record is the domestic example: the export computes its profit of 160,160.
    const CsvReader::Result rows = CsvReader::read(exported(database, u"kokunaikabu"_qs));
    QVERIFY(rows.ok);
    const qsizetype profit = rows.rows[0].indexOf(u"損益額(円)"_qs);
    // Greater than zero because the profit column is never the first column.
    QVERIFY(profit > 0);
    QCOMPARE(rows.rows[1][profit], u"160160"_qs);
}

void tst_CsvTransfer::hugeFieldIsRefusedQuotedShort_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<char>("filler");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QString>("where");

    // Each row builds a 50 MiB field from a start, a filler and an end. A line of nothing but
    // commas has no single field to blame, so its location names only the row.
    QTest::newRow("a 50 MB header field")
        << QByteArray("meisyo,\"") << 'x' << QByteArray("\"\r\n") << u"1 行目 2 列目"_qs;
    QTest::newRow("a 50 MB name") << QByteArray("meisyo,gannkinn\r\n") << 'x'
                                  << QByteArray(",1\r\n") << u"2 行目 1 列目"_qs;
    QTest::newRow("a 50 MB line of empty fields")
        << QByteArray("meisyo\r\n") << ',' << QByteArray("\r\n") << u"2 行目"_qs;
}

void tst_CsvTransfer::hugeFieldIsRefusedQuotedShort()
{
    QFETCH(QByteArray, start);
    QFETCH(char, filler);
    QFETCH(QByteArray, end);
    QFETCH(QString, where);
    QByteArray bytes = start;
    bytes.append(QByteArray(50 * 1024 * 1024, filler));
    bytes.append(end);
    // CsvImport::read checks the bytes without touching a database.
    const CsvImport::Plan plan = CsvImport::read(u"teikij"_qs, bytes);
    QVERIFY(!plan.ok);
    QVERIFY2(plan.problem.startsWith(where), qPrintable(plan.problem));
    // The message stays under 200 characters, so the huge field is never quoted in full. Printing
    // only 300 characters keeps a failure's output short.
    QVERIFY2(plan.problem.size() < 200, qPrintable(plan.problem.left(300)));
}

void tst_CsvTransfer::stoppedImportWritesNothing()
{
    QByteArray bytes = "meisyo,gannkinn\r\n";
    // 5,000 rows, enough for several progress reports in reading and writing alike.
    for (int i = 0; i < 5000; ++i)
        bytes += "name " + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    const QString csv = path(u"large.csv"_qs);
    writeFile(csv, bytes);
    const QString database = makeDatabase(u"kanelogica.db"_qs, 3);
    const QByteArray before = hashOf(database);

    // Stopped while the file is read, and stopped while the records are written.
    for (const int stopAt : {1, 3}) {
        int steps = 0;
        qint64 last = -1;
        const CsvImport::Outcome outcome
            = CsvImport::importFile(database, u"teikij"_qs, csv, SimDatabase::Placement::Append,
                                    [&](qint64 done, qint64 total) {
                                        last = done;
                                        // Progress comes as a share of 1,000. With stopAt 1, the
                                        // first report makes steps 1, and 1 < 1 is false, so it
                                        // stops; with 3 it stops at the third report. A report
                                        // with another total short-circuits before counting, so
                                        // steps would then fall short of stopAt.
                                        return total == 1000 && ++steps < stopAt;
                                    });
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.cancelled);
        QCOMPARE(steps, stopAt);
        // Reports up to 500 belong to reading the file and those above 500 to writing, so the two
        // runs stop in different phases.
        QVERIFY2(stopAt == 1 ? last <= 500 : last > 500, qPrintable(QString::number(last)));
        QCOMPARE(outcome.message, u"読み込みを中止しました。データベースは変更していません。"_qs);
        QCOMPARE(hashOf(database), before);
    }
}

// main is generated from the class declaration, so the test functions defined after it still run.
QTEST_GUILESS_MAIN(tst_CsvTransfer)
void tst_CsvTransfer::resultCellIsTheShownNumberPlain_data()
{
    QTest::addColumn<QString>("shown");

    // Each is written as BoxText reads and writes it back: the export takes a shorter way for
    // the usual forms and must land on the same text.
    QTest::newRow("a yen amount with grouping") << u"¥1,234,567"_qs;
    QTest::newRow("a loss in yen") << u"-¥35,650"_qs;
    QTest::newRow("nothing in yen") << u"¥0"_qs;
    QTest::newRow("a loss of nothing is nothing") << u"-¥0"_qs;
    QTest::newRow("two decimals, the last a zero") << u"1,234.50"_qs;
    QTest::newRow("two zero decimals") << u"12.00"_qs;
    QTest::newRow("a fraction below one") << u"0.25"_qs;
    QTest::newRow("a small fraction") << u"0.00012"_qs;
    QTest::newRow("a fraction small enough for its own form") << u"0.00001"_qs;
    QTest::newRow("fifteen digits") << u"¥123,456,789,012,345"_qs;
    QTest::newRow("sixteen digits lose the last") << u"¥1,234,567,890,123,456"_qs;
    QTest::newRow("fifteen significant digits with decimals") << u"1,234,567,890,123.45"_qs;
    QTest::newRow("grouping in the wrong place") << u"1,23"_qs;
    QTest::newRow("a full-width yen sign") << u"￥1,000"_qs;
    QTest::newRow("a plain number") << u"1000"_qs;
    QTest::newRow("no number at all") << u"計算できません"_qs;
    QTest::newRow("an empty box") << QString();
}

// The export may format usual forms its own way, but it must match reading the shown text with
// BoxText and writing the number back, or give an empty cell when the text is no number.
void tst_CsvTransfer::resultCellIsTheShownNumberPlain()
{
    QFETCH(QString, shown);
    const std::optional<double> value = BoxText::readDouble(shown);
    QCOMPARE(CsvExport::resultCell(shown), value ? BoxText::numberToText(*value) : QString());
}

void tst_CsvTransfer::everyRecordOfALongExportHasItsOwnResults()
{
    // Enough records for the results to be worked out in parts side by side: each row must
    // still carry the results of its own record.
    const QString database = makeDatabase(u"long.db"_qs, 0);
    const SimDatabase::Table *table = SimDatabase::table(u"kokunaikabu"_qs);
    QVERIFY(table);
    {
        SimDatabase db;
        QVERIFY(db.open(database, table->name));
        QList<QList<QVariant>> rows;
        // Prices change with i, so every record's results differ and a row carrying a neighbour's
        // results would not match.
        for (int i = 0; i < 2600; ++i)
            rows.append({QString::number(1000 + i), u"100"_qs, QString::number(1500 + 3 * i),
                         u"1"_qs, u"1"_qs, u"1"_qs});
        QVERIFY(db.importRows(
            {u"kaine"_qs, u"kabusuu"_qs, u"urine"_qs, u"flag1"_qs, u"flag3"_qs, u"flag2"_qs}, rows,
            SimDatabase::Placement::Append));
    }
    const CsvReader::Result csv = CsvReader::read(exported(database, table->name));
    QVERIFY(csv.ok);
    QCOMPARE(csv.rows.size(), 1 + 2600);

    SimDatabase db;
    QVERIFY(db.open(database, table->name));
    // Result cells start after the record's own columns and the rule-set caption column.
    const qsizetype firstResult = table->columns.size() + 1;
    int r = 0;
    // readAll visits records in the order the export wrote them. r counts from 1, so csv.rows[r]
    // skips the header.
    QVERIFY(db.readAll(table->columns, [&](const QList<QVariant> &values) {
        ++r;
        const TableResults::Results results
            = TableResults::compute(table->name, table->columns, values, RuleSet::Described);
        QStringList expected;
        for (const QString &shown : results.texts)
            expected.append(CsvExport::resultCell(shown));
        const QStringList &row = csv.rows[r];
        if (row.mid(firstResult, expected.size()) != expected) {
            qWarning() << "row" << r << row << expected;
            // Returning false stops reading, and readAll's failure fails the QVERIFY after the
            // warning names the row.
            return false;
        }
        return true;
    }));
    // Every record was checked, not only those before a stop.
    QCOMPARE(r, 2600);
}

#include "tst_csvtransfer.moc"
