#include "csvexport.h"
#include "csvimport.h"
#include "csvreader.h"
#include "simdatabase.h"
#include "tableresults.h"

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

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString makeDatabase(const QString &name, int rows);
    QByteArray exported(const QString &database, const QString &table,
                        RuleSet rules = RuleSet::Described);
    QStringList column(const QString &database, const QString &table, const QString &name);

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Columns to write into a record before it is exported.
using Changes = QList<std::pair<QString, QVariant>>;

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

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
    explicit FailingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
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
    qint64 m_room;
};

} // namespace

void tst_CsvTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

QString tst_CsvTransfer::makeDatabase(const QString &name, int rows)
{
    const QString file = path(name);
    QString error;
    if (!SimDatabase::create(file, &error, rows, QDate(2026, 12, 13)))
        qWarning() << error;
    return file;
}

QByteArray tst_CsvTransfer::exported(const QString &database, const QString &table, RuleSet rules)
{
    const QString target = path(table + u"-out.csv"_qs);
    QString error;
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
    db.readAll({name}, [&values](const QList<QVariant> &row) {
        values.append(row[0].isNull() ? u"NULL"_qs : row[0].toString());
        return true;
    });
    return values;
}

void tst_CsvTransfer::roundTripGivesTheSameBytes_data()
{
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
    const QString source = makeDatabase(u"source.db"_qs, 5);
    {
        SimDatabase db;
        QVERIFY(db.open(source, table));
        // Japanese with commas, quotes and both kinds of line break; a number as the window
        // reformats it; an empty text beside NULLs; a NULL date.
        QVERIFY(db.update(2, {{nameColumn, u"トヨタ自動車, \"普通株\"\r\n東証\nプライム"_qs},
                              {numberColumn, u"¥1,234,567"_qs},
                              {dateColumn, QVariant()}}));
        QVERIFY(db.update(
            3,
            {{nameColumn, u""_qs}, {numberColumn, u" 007 "_qs}, {dateColumn, u"2000-02-29"_qs}}));
        QVERIFY(db.update(4, {{nameColumn, u"\"\""_qs}, {numberColumn, u"1e3"_qs}}));
    }
    const QByteArray first = exported(source, table);
    QVERIFY(first.startsWith("\xEF\xBB\xBF"));
    QVERIFY(first.contains(u"トヨタ自動車"_qs.toUtf8()));

    const QString csv = path(u"records.csv"_qs);
    writeFile(csv, first);
    const QString fresh = makeDatabase(u"fresh.db"_qs, 0);
    const CsvImport::Outcome outcome
        = CsvImport::importFile(fresh, table, csv, SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.appended, 5);
    QCOMPARE(exported(fresh, table), first);

    const CsvReader::Result rows = CsvReader::read(first);
    QVERIFY(rows.ok);
    QCOMPARE(rows.rows.size(), 6);
    QCOMPARE(rows.rows.first(), CsvExport::header(table));
    for (const QStringList &row : rows.rows)
        QCOMPARE(row.size(), rows.rows.first().size());
}

void tst_CsvTransfer::resultsAreTheComputeButtons_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<Changes>("record");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("remark");

    const auto described = RuleSet::Described;
    QTest::newRow("the domestic example: a profit of 160,160 with the tax withheld")
        << u"kokunaikabu"_qs << described << Changes{}
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥1,240"_qs,
                       u"¥1,200"_qs,     u"¥12,600"_qs,    u"¥160,160"_qs}
        << QString();
    QTest::newRow("the domestic example under today's rules: 26,452 + 8,636 yen of tax on the gain")
        << u"kokunaikabu"_qs << RuleSet::Current << Changes{}
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                       u"¥0"_qs,         u"¥35,088"_qs,    u"¥137,632"_qs}
        << QString();
    QTest::newRow("the domestic example in NISA pays no tax on the gain")
        << u"kokunaikabu"_qs << RuleSet::CurrentNisa << Changes{}
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                       u"¥0"_qs,         u"¥0"_qs,         u"¥172,720"_qs}
        << QString();
    QTest::newRow("a domestic record without a selling price computes nothing")
        << u"kokunaikabu"_qs << described << Changes{{u"urine"_qs, QVariant()}} << QStringList(7)
        << u"買値、株数、売値を入力してください。"_qs;
    QTest::newRow("a fixed-term deposit of a million at half a percent for a year")
        << u"teikij"_qs << described << Changes{} << QStringList{u"¥5,000"_qs, u"¥4,000"_qs}
        << QString();
    QTest::newRow("the same deposit under today's rules keeps what 765 + 250 yen of tax leave")
        << u"teikij"_qs << RuleSet::Current << Changes{} << QStringList{u"¥5,000"_qs, u"¥3,985"_qs}
        << QString();
    QTest::newRow("a deposit period that is no number is named")
        << u"teikij"_qs << described << Changes{{u"yonyuukikann"_qs, u"一年"_qs}} << QStringList(2)
        << u"預入期間"_qs;
    QTest::newRow("the foreign example has no tax column under the old rules")
        << u"gaikokukabu"_qs << described << Changes{}
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, QString(), u"¥15,056"_qs}
        << QString();
    QTest::newRow("the foreign example under today's rules: 2,305 + 752 yen of tax on the yen gain")
        << u"gaikokukabu"_qs << RuleSet::Current << Changes{}
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥3,057"_qs, u"¥11,999"_qs}
        << QString();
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
    const QStringList headers = TableResults::resultHeaders(table);
    QCOMPARE(header.mid(header.size() - headers.size() - 2),
             QStringList{u"計算ルール"_qs} + headers + QStringList{u"備考"_qs});
    QCOMPARE(row[header.indexOf(u"計算ルール"_qs)], RuleSets::caption(rules));
    QCOMPARE(row.mid(row.size() - results.size() - 1, results.size()), results);
    if (remark.isEmpty())
        QCOMPARE(row.last(), QString());
    else
        QVERIFY2(row.last().contains(remark), qPrintable(row.last()));
}

void tst_CsvTransfer::importFillsEmptyRecordsFirstOrAppends()
{
    const QString csv = path(u"three.csv"_qs);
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
    outcome = CsvImport::importFile(appending, u"teikij"_qs, csv, SimDatabase::Placement::Append);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.filled, 0);
    QCOMPARE(outcome.appended, 3);
    QCOMPARE(column(appending, u"teikij"_qs, u"meisyo"_qs),
             (QStringList{u"NULL"_qs, u"NULL"_qs, u"NULL"_qs, u"一"_qs, u"二"_qs, u"三"_qs}));
}

void tst_CsvTransfer::damagedFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");

    QTest::newRow("a short row") << QByteArray("meigaramei,kaine,kabusuu\r\nA,1,2\r\nB,1\r\n")
                                 << u"3 行目 3 列目（kabusuu）"_qs << u"欄が足りません"_qs;
    QTest::newRow("a long row") << QByteArray("meigaramei,kaine\r\nA,1,2\r\n")
                                << u"2 行目 3 列目"_qs << u"欄が多すぎます"_qs;
    QTest::newRow("an unknown column") << QByteArray("meigaramei,kakaku\r\nA,1\r\n")
                                       << u"1 行目 2 列目"_qs << u"見出し「kakaku」"_qs;
    QTest::newRow("a column of another table")
        << QByteArray("\xEF\xBB\xBFmeisyo,gannkinn\r\nA,1\r\n") << u"1 行目 1 列目"_qs
        << u"表 kokunaikabu の列ではありません"_qs;
    QTest::newRow("a column twice")
        << QByteArray("kaine,kaine\r\n1,2\r\n") << u"1 行目 2 列目（kaine）"_qs << u"二度"_qs;
    QTest::newRow("broken quoting") << QByteArray("meigaramei,kaine\r\nA,1\r\n\"B\"x,2\r\n")
                                    << u"3 行目 1 列目"_qs << u"引用符"_qs;
    QTest::newRow("a quote that never closes") << QByteArray("meigaramei,kaine\r\nA,1\r\nB,\"2\r\n")
                                               << u"3 行目 2 列目"_qs << u"閉じられない"_qs;
    QTest::newRow("not UTF-8") << QByteArray("meigaramei,kaine\r\nA,1\r\n\x83\x67\x83\x88,2\r\n")
                               << u"3 行目 1 列目"_qs << u"UTF-8"_qs;
    QTest::newRow("an empty file") << QByteArray() << QString() << u"ファイルが空です"_qs;
    QTest::newRow("only a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") << QString() << u"ファイルが空です"_qs;
    QTest::newRow("a date that is no day of the calendar")
        << QByteArray("kaine,kounyuubi\r\n1,2026-12-13\r\n1,2026-02-30\r\n")
        << u"3 行目 2 列目（kounyuubi）"_qs << u"「2026-02-30」は日付"_qs;
    QTest::newRow("a date in another form")
        << QByteArray("kounyuubi\r\n2026/12/13\r\n") << u"2 行目 1 列目（kounyuubi）"_qs
        << u"日付（YYYY-MM-DD）"_qs;
}

void tst_CsvTransfer::damagedFileWritesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, why);
    const QString database = makeDatabase(u"kanelogica.db"_qs, 3);
    const QByteArray before = hashOf(database);
    const QString csv = path(u"damaged.csv"_qs);
    writeFile(csv, bytes);

    for (const auto placement :
         {SimDatabase::Placement::EmptyRecordsFirst, SimDatabase::Placement::Append}) {
        const CsvImport::Outcome outcome
            = CsvImport::importFile(database, u"kokunaikabu"_qs, csv, placement);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(where), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(why), qPrintable(outcome.message));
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
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"trigger"_qs);
    const QByteArray before = hashOf(database);
    const QString csv = path(u"four.csv"_qs);
    writeFile(csv, "meisyo\r\n一\r\n二\r\n三\r\nrefused\r\n");

    const CsvImport::Outcome outcome = CsvImport::importFile(
        database, u"teikij"_qs, csv, SimDatabase::Placement::EmptyRecordsFirst);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(u"refused"_qs), qPrintable(outcome.message));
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
    const auto cancel = [&steps](int done, int total) {
        steps.append(done);
        return total != 2500;
    };
    QVERIFY(!CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, target, cancel,
                                   &error, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(steps, QList<int>{1000});
    QCOMPARE(hashOf(target), earlier);

    // The disk fills up.
    SimDatabase db;
    QVERIFY(db.open(database, u"kokunaikabu"_qs));
    FailingDevice full(100'000);
    QVERIFY(!CsvExport::write(db, RuleSet::Described, &full, {}, &error, &cancelled));
    QVERIFY(!cancelled);
    QCOMPARE(error, u"disk full"_qs);

    // The database itself is never the target.
    const QByteArray databaseBefore = hashOf(database);
    QVERIFY(!CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, database, {},
                                   &error));
    QVERIFY2(error.contains(u"元のファイルは変更していません"_qs), qPrintable(error));
    QCOMPARE(hashOf(database), databaseBefore);

    // An export that goes through replaces the earlier file, and leaves no scratch file.
    QVERIFY2(
        CsvExport::exportFile(database, u"kokunaikabu"_qs, RuleSet::Described, target, {}, &error),
        qPrintable(error));
    QVERIFY(hashOf(target) != earlier);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             (QStringList{u"earlier.csv"_qs, u"kanelogica.db"_qs}));
}

QTEST_GUILESS_MAIN(tst_CsvTransfer)
#include "tst_csvtransfer.moc"
