/*
 * Checks CsvWriter and CsvReader. appendRow adds one row to a byte array, quoting a field only
 * when it needs it and ending the row in CR LF; byteOrderMark gives a prefix the reader skips.
 * CsvReader::read returns a Result that is either ok with the rows, or failed with no rows and the
 * row, column and reason where it stopped; isUtf8 validates raw bytes on its own.
 */
#include "csv/csvreader.h"
#include "csv/csvwriter.h"

#include <QTest>

// The CSV writer and reader: the quoting a spreadsheet expects, and every damaged form the
// reader must stop at, with the row and field where it stopped.
class tst_Csv : public QObject
{
    Q_OBJECT

private slots:
    void writtenRow_data();
    void writtenRow();
    void fieldsReadBackAsWritten();
    void lineEnds_data();
    void lineEnds();
    void damaged_data();
    void damaged();
    void utf8_data();
    void utf8();
};

void tst_Csv::writtenRow_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain fields go unquoted")
        << QStringList{u"kaine"_qs, u"1000"_qs} << QByteArray("kaine,1000\r\n");
    // The byte literal is split so the hex escape cannot swallow the following "1", itself a hex
    // digit.
    QTest::newRow("a comma quotes the field") << QStringList{u"¥1,000"_qs}
                                              << QByteArray("\"\xC2\xA5"
                                                            "1,000\"\r\n");
    QTest::newRow("a quote is doubled inside quotes")
        << QStringList{u"say \"hi\""_qs} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    QTest::newRow("a line break stays as it is inside quotes")
        << QStringList{u"a\r\nb"_qs, u"c\nd"_qs} << QByteArray("\"a\r\nb\",\"c\nd\"\r\n");
    // Three empty fields are written as two commas with no quotes.
    QTest::newRow("empty fields stay empty")
        << QStringList{QString(), QString(), QString()} << QByteArray(",,\r\n");
    // appendRow writes no byte-order mark of its own; the expected bytes hold only the field's
    // UTF-8 encoding and the row end.
    QTest::newRow("Japanese is written as UTF-8")
        << QStringList{u"米ドル"_qs} << QByteArray("\xE7\xB1\xB3\xE3\x83\x89\xE3\x83\xAB\r\n");
}

void tst_Csv::writtenRow()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    CsvWriter::appendRow(out, fields);
    QCOMPARE(out, bytes);
}

void tst_Csv::fieldsReadBackAsWritten()
{
    // The rows hold commas, quotes, CR LF, lone CR and LF, surrounding spaces and an all-empty
    // row; reading back must keep the spaces and must not drop the empty row.
    const QList<QStringList> rows = {
        {u"meigaramei"_qs, u"kaine"_qs, u"kounyuubi"_qs},
        {u"トヨタ, \"新\"株\r\n二行目"_qs, u" 1000 "_qs, QString()},
        {QString(), u"a\nb\rc"_qs, u"2024-02-29"_qs},
        {QString(), QString(), QString()},
    };
    // The mark is written once before the rows, as a file would begin.
    QByteArray bytes = CsvWriter::byteOrderMark();
    for (const QStringList &row : rows)
        CsvWriter::appendRow(bytes, row);
    const CsvReader::Result read = CsvReader::read(bytes);
    QVERIFY2(read.ok, qPrintable(read.reason));
    QCOMPARE(read.rows, rows);
}

void tst_Csv::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rows end in CR LF") << QByteArray("a,b\r\nc,d\r\n");
    QTest::newRow("rows end in LF") << QByteArray("a,b\nc,d\n");
    QTest::newRow("the last row needs no line end") << QByteArray("a,b\r\nc,d");
    // Empty lines at the end are dropped, unlike the all-empty row of the round trip, which is
    // written as ",," and kept.
    QTest::newRow("blank lines at the end are no rows") << QByteArray("a,b\r\nc,d\r\n\r\n\n");
    // Split for the same reason as above: "a" is a hex digit.
    QTest::newRow("a byte-order mark is skipped") << QByteArray("\xEF\xBB\xBF"
                                                                "a,b\r\nc,d\r\n");
}

void tst_Csv::lineEnds()
{
    QFETCH(QByteArray, bytes);
    const CsvReader::Result read = CsvReader::read(bytes);
    QVERIFY(read.ok);
    QCOMPARE(read.rows, (QList<QStringList>{{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}));
}

void tst_Csv::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("reason");

    // Row and column count from 1: the unclosed quote opens field 2 of row 2.
    QTest::newRow("a quote that never closes")
        << QByteArray("a,b\r\nc,\"d\r\ne,f\r\n") << 2 << 2 << u"閉じられないまま"_qs;
    QTest::newRow("text after the closing quote")
        << QByteArray("a,b\r\n\"c\"x,d\r\n") << 2 << 1 << u"閉じる引用符"_qs;
    QTest::newRow("a quote inside a field without quotes")
        << QByteArray("a,b\r\nc,d\"e\r\n") << 2 << 2 << u"囲まれていない"_qs;
    QTest::newRow("Shift JIS bytes are no UTF-8")
        << QByteArray("a,b\r\nc,\x83\x67\x83\x88\x83\x5E\r\n") << 2 << 2 << u"UTF-8"_qs;
    // A quoted field spanning two lines stays one record, so the damage on the fourth line is
    // reported in row 3.
    QTest::newRow("a row is counted as the record, not the line")
        << QByteArray("a,b\r\n\"x\r\ny\",z\r\n\"p\"q,r\r\n") << 3 << 1 << u"閉じる引用符"_qs;
}

void tst_Csv::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, reason);
    const CsvReader::Result read = CsvReader::read(bytes);
    QVERIFY(!read.ok);
    // A failed read hands back no partial rows.
    QVERIFY(read.rows.isEmpty());
    QCOMPARE(read.row, row);
    QCOMPARE(read.column, column);
    QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
}

// isUtf8 accepts well-formed sequences up to four bytes and rejects lone continuation bytes,
// cut-off sequences, overlong forms, surrogates and code points beyond U+10FFFF.
void tst_Csv::utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("abc") << true;
    QTest::newRow("the yen sign, kana and a four-byte character")
        << QByteArray("\xC2\xA5\xE3\x83\x89\xF0\x9F\x92\xB4") << true;
    QTest::newRow("a lone continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("a cut-off sequence") << QByteArray("\xE3\x83") << false;
    QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("an overlong three-byte form") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
}

void tst_Csv::utf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(CsvReader::isUtf8(bytes.constData(), bytes.size()), valid);
}

QTEST_APPLESS_MAIN(tst_Csv)
#include "tst_csv.moc"
