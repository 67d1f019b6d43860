/*
 * Checks BrokerFormat, the JSON descriptions of brokers' CSV files, against four sources: the
 * shipped descriptions, sample CSV files kept beside the test, the ledger's own export header and
 * deliberately broken texts. The sound text is the base: each faulty row replaces one fragment of
 * it and expects an error beginning with a fixed prefix that names the file and the faulty part.
 * errorOf parses a text under the name test.json and keeps only the error. load is checked on a
 * folder holding one good and one broken file, and DateForm on single patterns against single
 * texts.
 */
#include "brokers/brokerformat.h"
#include "brokers/brokerimport.h"
#include "transfer/ledgercsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The descriptions of the brokers' files: every one the program ships reads, and reads its
// broker's sample file; a description with a fault is refused, naming the file and the part.
class tst_BrokerFormat : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedFormatReadsItsSampleFile();
    void theLedgersOwnFormatIsTheExportsHeader();
    void aFaultyDescriptionIsNamed_data();
    void aFaultyDescriptionIsNamed();
    void aFolderWithOneFaultyDescriptionLoadsTheOthers();
    void dateForms_data();
    void dateForms();
};

namespace {

// A sound description to break one part of at a time.
const QString sound = uR"({
    "order": 1,
    "caption": "テスト証券 約定",
    "broker": "テスト証券",
    "header": ["日付", "受渡", "口座", "コード", "名前", "売買", "株数", "単価", "手数料"],
    "columns": {"tradeDate": "日付", "settlementDate": "受渡", "account": "口座",
                "code": "コード", "name": "名前", "side": "売買", "quantity": "株数",
                "price": "単価", "fees": ["手数料"]},
    "currency": "円",
    "empty": ["-"],
    "dates": ["yyyy/M/d"],
    "sides": {"buy": ["買"], "sell": ["売"]},
    "skip": [{"column": "売買", "startsWith": "信用", "as": "信用", "reason": "信用取引"}],
    "accounts": [{"value": "一般", "account": "一般"}]
})"_qs;

// Passing "test.json" puts that name into every message; the parsed format itself is discarded.
QString errorOf(const QString &json)
{
    QString error;
    BrokerFormat::fromJson(json.toUtf8(), u"test.json"_qs, &error);
    return error;
}

} // namespace

void tst_BrokerFormat::everyShippedFormatReadsItsSampleFile()
{
    QStringList errors;
    // shipped must report no errors and exactly four descriptions.
    const QList<BrokerFormat> &formats = BrokerFormat::shipped(&errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QCOMPARE(formats.size(), 4);
    // Each description has a sample beside this test under its own name, written as the
    // broker's download is.
    for (const BrokerFormat &format : formats) {
        // The sample's name is the description's base name with .csv, so "x.json" pairs with
        // "x.csv", which QFINDTESTDATA then finds.
        const QString sample = QFileInfo(format.file).completeBaseName() + u".csv"_qs;
        QFile file(QFINDTESTDATA(sample));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(sample));
        // No format is given, so the preview must recognise the file by its content and name this
        // very description's caption.
        const BrokerImport::Preview preview = BrokerImport::preview(file.readAll(), {});
        QVERIFY2(preview.ok, qPrintable(preview.problem));
        QCOMPARE(preview.format, format.caption);
        QVERIFY2(!preview.trades.isEmpty(), qPrintable(sample));
    }
    // The import's list of formats starts with the first shipped description.
    QCOMPARE(BrokerImport::formats().first(), formats.first().caption);
}

void tst_BrokerFormat::theLedgersOwnFormatIsTheExportsHeader()
{
    const QList<BrokerFormat> &formats = BrokerFormat::shipped();
    // The ledger's own description is found by its caption; the test fails if none has it.
    const auto own = std::find_if(formats.begin(), formats.end(), [](const BrokerFormat &f) {
        return f.caption == u"この取引履歴の書き出し"_qs;
    });
    QVERIFY(own != formats.end());
    QCOMPARE(own->header, LedgerCsv::header());
    // Every account the ledger knows reads back under its own caption.
    QList<AccountKind> read;
    // Each rule's value must be the caption of its account, and the rules must come in the same
    // order as AccountKinds::all.
    for (const BrokerFormat::AccountRule &rule : own->accounts) {
        QCOMPARE(rule.value, AccountKinds::caption(rule.account));
        read.append(rule.account);
    }
    QCOMPARE(read, AccountKinds::all());
    QCOMPARE(own->buy, QStringList{TradeSides::caption(TradeSide::Buy)});
    QCOMPARE(own->sell, QStringList{TradeSides::caption(TradeSide::Sell)});
}

void tst_BrokerFormat::aFaultyDescriptionIsNamed_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("error");

    // An empty expected error means the parse must report nothing at all.
    QTest::newRow("the sound description has no fault") << sound << QString();
    // The header still lists the old column name, so the new name has no match in it.
    QTest::newRow("a field's column missing from the header")
        << QString(sound).replace(u"\"quantity\": \"株数\""_qs, u"\"quantity\": \"約定数量\""_qs)
        << u"取引履歴の形式ファイル「test.json」の columns.quantity: 欄「約定数量」が header にありません"_qs;
    // Inserting "lot" ahead of fees adds a field name the format does not accept.
    QTest::newRow("a field the import does not know")
        << QString(sound).replace(u"\"fees\":"_qs, u"\"lot\": \"株数\", \"fees\":"_qs)
        << u"取引履歴の形式ファイル「test.json」の columns.lot: 知らない項目です"_qs;
    // The trailing comma and space are removed together, so the JSON stays valid and only the
    // field is missing.
    QTest::newRow("a required field left out")
        << QString(sound).replace(u"\"price\": \"単価\", "_qs, QString())
        << u"取引履歴の形式ファイル「test.json」の columns.price: ありません"_qs;
    QTest::newRow("an account the ledger does not have")
        << QString(sound).replace(u"\"account\": \"一般\"}"_qs, u"\"account\": \"特定\"}"_qs)
        << u"取引履歴の形式ファイル「test.json」の accounts[0].account: 「特定」は取引履歴の口座区分ではありません"_qs;
    QTest::newRow("a hook the program does not have")
        << QString(sound).replace(u"\"currency\": \"円\","_qs,
                                  u"\"currency\": \"円\", \"hooks\": {\"text\": \"upper\"},"_qs)
        << u"取引履歴の形式ファイル「test.json」の hooks.text: 「upper」という処理はありません"_qs;
    QTest::newRow("a skip rule of no known kind")
        << QString(sound).replace(u"\"as\": \"信用\""_qs, u"\"as\": \"貸株\""_qs)
        << u"取引履歴の形式ファイル「test.json」の skip[0].as: 「貸株」は取り込まない行の種類ではありません"_qs;
    QTest::newRow("a date form without a day")
        << QString(sound).replace(u"yyyy/M/d"_qs, u"yyyy/M"_qs)
        << u"取引履歴の形式ファイル「test.json」の dates: 「yyyy/M」は日付の形として読めません"_qs;
    // The error points at columns.rate although no rate column was ever written.
    QTest::newRow("a foreign currency without a rate column")
        << QString(sound).replace(u"\"currency\": \"円\""_qs, u"\"currency\": \"USドル\""_qs)
        << u"取引履歴の形式ファイル「test.json」の columns.rate: 円以外の通貨には為替レートの欄が要ります"_qs;
    // Dropping the colon breaks the JSON itself, so the whole text is named as the faulty part.
    QTest::newRow("text that is no JSON")
        << QString(sound).replace(u"\"skip\": ["_qs, u"\"skip\" ["_qs)
        << u"取引履歴の形式ファイル「test.json」の 全体: JSON として読めません"_qs;
}

void tst_BrokerFormat::aFaultyDescriptionIsNamed()
{
    QFETCH(QString, json);
    QFETCH(QString, error);
    const QString found = errorOf(json);
    // Only the start is compared, since the message may carry more text after the named part.
    if (error.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(error), qPrintable(found));
}

void tst_BrokerFormat::aFolderWithOneFaultyDescriptionLoadsTheOthers()
{
    QTemporaryDir dir;
    // Succeeds only when the file opens and at least one byte is written.
    const auto write = [&dir](const QString &name, const QString &text) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    QVERIFY(write(u"a-sound.json"_qs, sound));
    // Renaming "caption" to "title" makes the second file fail on an unknown field.
    QVERIFY(write(u"b-broken.json"_qs, QString(sound).replace(u"\"caption\""_qs, u"\"title\""_qs)));
    QStringList errors;
    // load keeps each file that parses and adds one error for each that does not; file holds the
    // bare file name, not the full path.
    const QList<BrokerFormat> formats = BrokerFormat::load(dir.path(), &errors);
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats[0].file, u"a-sound.json"_qs);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(
                 u"取引履歴の形式ファイル「b-broken.json」の title: 知らない項目です"_qs),
             qPrintable(errors[0]));
}

void tst_BrokerFormat::dateForms_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // M and d accept one or two digits, while MM and dd require two; the whole text must match,
    // separators included.
    QTest::newRow("one-digit month and day")
        << u"yyyy/M/d"_qs << u"2025/5/6"_qs << QDate(2025, 5, 6);
    QTest::newRow("two-digit month and day in a one-digit form")
        << u"yyyy/M/d"_qs << u"2025/05/16"_qs << QDate(2025, 5, 16);
    QTest::newRow("a two-digit form wants two digits")
        << u"yyyy/MM/dd"_qs << u"2025/5/16"_qs << QDate();
    QTest::newRow("no separators") << u"yyyyMMdd"_qs << u"20250516"_qs << QDate(2025, 5, 16);
    QTest::newRow("year, month and day in kanji")
        << u"yyyy年M月d日"_qs << u"2025年5月16日"_qs << QDate(2025, 5, 16);
    // The text matches the pattern, but February 30 is no real date, so the result is an invalid
    // QDate.
    QTest::newRow("a day not in the calendar") << u"yyyy-M-d"_qs << u"2025-02-30"_qs << QDate();
    QTest::newRow("text after the date") << u"yyyy-M-d"_qs << u"2025-02-03 10:00"_qs << QDate();
    QTest::newRow("the other separator") << u"yyyy-M-d"_qs << u"2025/02/03"_qs << QDate();
}

void tst_BrokerFormat::dateForms()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(BrokerFormat::DateForm{pattern}.read(text), date);
}

QTEST_MAIN(tst_BrokerFormat)
#include "tst_brokerformat.moc"
