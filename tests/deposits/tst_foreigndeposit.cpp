#include "deposits/foreigndeposit.h"
#include "widgets/colours.h"

#include <QTest>

// The foreign-currency deposit's arithmetic, from the texts of its input boxes to the texts of
// its six result boxes and the colour of the profit.
class tst_ForeignDeposit : public QObject
{
    Q_OBJECT

private slots:
    void compute_data();
    void compute();
};

namespace {
enum Profit { Green, Red, Refused };
}
Q_DECLARE_METATYPE(Profit)

void tst_ForeignDeposit::compute_data()
{
    // Inputs: principal in yen, TTS, rate, deposit period, compounding period, TTB.
    QTest::addColumn<QStringList>("inputs");
    // Results: ganpon, risokugaku, gensenrisokugaku, goukei, tedorigaku, soneki.
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<Profit>("profit");
    QTest::addColumn<QString>("message"); // shown instead of results

    auto yen = [](const QString &digits) {
        return QChar(0x00A5) + digits;
    };
    auto minusYen = [&](const QString &digits) {
        return QChar(u'-') + yen(digits);
    };
    auto row = [](const char *name, const QStringList &inputs, const QStringList &results,
                  Profit profit) {
        QTest::newRow(name) << inputs << results << profit << QString();
    };
    auto refused = [](const char *name, const QStringList &inputs, const QString &message) {
        QTest::newRow(name) << inputs << QStringList() << Refused << message;
    };

    row("simple interest on a million yen at 4 % for a year",
        {u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs},
        {u"8,000.00"_qs, u"320.00"_qs, u"256.00"_qs, u"8,256.00"_qs, yen(u"1,015,488"_qs),
         yen(u"15,488"_qs)},
        Green);
    row("the same compounded every six months",
        {u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs},
        {u"8,000.00"_qs, u"323.20"_qs, u"258.56"_qs, u"8,258.56"_qs, yen(u"1,015,803"_qs),
         yen(u"15,803"_qs)},
        Green);
    row("the principal as the window shows it reads back as the same number",
        {yen(u"1,000,000"_qs), u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs},
        {u"8,000.00"_qs, u"320.00"_qs, u"256.00"_qs, u"8,256.00"_qs, yen(u"1,015,488"_qs),
         yen(u"15,488"_qs)},
        Green);
    row("a principal below one unit shows no digit before the point",
        {u"60"_qs, u"120"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"120"_qs},
        {u".50"_qs, u".02"_qs, u".02"_qs, u".52"_qs, yen(u"62"_qs), yen(u"2"_qs)}, Green);
    row("a TTB that gives back the principal is no profit, on red",
        {u"1000000"_qs, u"100"_qs, u"0"_qs, u"12"_qs, u"0"_qs, u"100"_qs},
        {u"10,000.00"_qs, u".00"_qs, u".00"_qs, u"10,000.00"_qs, yen(u"1,000,000"_qs),
         yen(u"0"_qs)},
        Red);
    row("a lower TTB shows the loss with a minus sign, on red",
        {u"1000000"_qs, u"100"_qs, u"0"_qs, u"12"_qs, u"0"_qs, u"90"_qs},
        {u"10,000.00"_qs, u".00"_qs, u".00"_qs, u"10,000.00"_qs, yen(u"900,000"_qs),
         minusYen(u"100,000"_qs)},
        Red);
    row("a TTB of zero loses the whole principal",
        {u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"0"_qs},
        {u"8,000.00"_qs, u"320.00"_qs, u"256.00"_qs, u"8,256.00"_qs, yen(u"0"_qs),
         minusYen(u"1,000,000"_qs)},
        Red);
    // 1,234.57 narrowed to single is 1,234.5699462890625: at a zero rate the compound interest
    // is that base less the two-decimal principal, a tiny negative amount shown as .00.
    row("compound interest starts from the principal narrowed to single",
        {u"123457"_qs, u"100"_qs, u"0"_qs, u"12"_qs, u"6"_qs, u"100"_qs},
        {u"1,234.57"_qs, u".00"_qs, u".00"_qs, u"1,234.57"_qs, yen(u"123,457"_qs), yen(u"0"_qs)},
        Red);
    row("a compounding period longer than the term takes a fractional power",
        {u"1000000"_qs, u"125"_qs, u"4"_qs, u"6"_qs, u"12"_qs, u"123"_qs},
        {u"8,000.00"_qs, u"158.43"_qs, u"126.74"_qs, u"8,126.75"_qs, yen(u"999,590"_qs),
         minusYen(u"410"_qs)},
        Red);
    row("a compounding period typed outside the list is used as typed",
        {u"1000000"_qs, u"3"_qs, u"1.5"_qs, u"36"_qs, u"2"_qs, u"3.3"_qs},
        {u"333,333.33"_qs, u"15,323.05"_qs, u"12,258.44"_qs, u"345,591.80"_qs, yen(u"1,140,453"_qs),
         yen(u"140,453"_qs)},
        Green);
    // The total is a single: its text keeps seven significant digits, while the yen at
    // maturity is computed from the single itself.
    row("the total keeps seven significant digits",
        {u"1234567890"_qs, u"1"_qs, u"1"_qs, u"12"_qs, u"0"_qs, u"1"_qs},
        {u"1,234,567,890.00"_qs, u"12,345,678.90"_qs, u"9,876,543.12"_qs, u"1,244,444,000.00"_qs,
         yen(u"1,244,444,416"_qs), yen(u"9,876,526"_qs)},
        Green);
    row("decimal exchange rates for a month",
        {u"1000000"_qs, u"145.3"_qs, u"0.25"_qs, u"1"_qs, u"0"_qs, u"144.1"_qs},
        {u"6,882.31"_qs, u"1.43"_qs, u"1.14"_qs, u"6,883.45"_qs, yen(u"991,905"_qs),
         minusYen(u"8,095"_qs)},
        Red);

    row("full-width digits as an input method types them",
        {u"￥１，０００，０００"_qs, u"１２５"_qs, u"４"_qs, u"１２"_qs, u"０"_qs, u"１２３"_qs},
        {u"8,000.00"_qs, u"320.00"_qs, u"256.00"_qs, u"8,256.00"_qs, yen(u"1,015,488"_qs),
         yen(u"15,488"_qs)},
        Green);

    const QStringList good{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs};
    const QString required
        = u"元金(円)、TTSレート、利率、預入期間、TTBレートを入力してください。"_qs;
    const char *const missing[] = {"an empty principal",      "an empty TTS", "an empty rate",
                                   "an empty deposit period", nullptr,        "an empty TTB"};
    for (int i = 0; i < 6; ++i) {
        if (!missing[i])
            continue;
        QStringList inputs = good;
        inputs[i].clear();
        refused(missing[i], inputs, required);
    }
    auto with = [&](int i, const QString &text) {
        QStringList inputs = good;
        inputs[i] = text;
        return inputs;
    };
    const QString zeroPeriod
        = u"複利期間は単利なら0、複利なら0より大きい数値を入力してください。"_qs;
    refused("an empty compounding period", with(4, QString()), u"複利期間を入力してください。"_qs);
    refused("a zero compounding period written as 00", with(4, u"00"_qs), zeroPeriod);
    refused("a zero compounding period written as 0.0", with(4, u"0.0"_qs), zeroPeriod);
    refused("a TTS of zero", with(1, u"0"_qs),
            u"TTSレートに0より大きい数値を入力してください。"_qs);
    refused("a TTS of zero with decimals", with(1, u"0.00"_qs),
            u"TTSレートに0より大きい数値を入力してください。"_qs);
    refused("a TTS below zero", with(1, u"-5"_qs),
            u"TTSレートに0より大きい数値を入力してください。"_qs);
    refused("a principal that is not a number", with(0, u"百万円"_qs),
            u"元金(円)を数値で入力してください。"_qs);
    refused("a TTS of spaces is present but not a number", with(1, u"  "_qs),
            u"TTSレートを数値で入力してください。"_qs);
    refused("a TTS of 1e400", with(1, u"1e400"_qs), u"TTSレートを数値で入力してください。"_qs);
    refused("a rate that is not a number", with(2, u"4%"_qs), u"利率を数値で入力してください。"_qs);
    refused("a deposit period that is not a number", with(3, u"1年"_qs),
            u"預入期間を数値で入力してください。"_qs);
    refused("a compounding period that is not a number", with(4, u"six"_qs),
            u"複利期間を数値で入力してください。"_qs);
    refused("a TTB that is not a number", with(5, u"1 2 3"_qs),
            u"TTBレートを数値で入力してください。"_qs);
    refused("a principal below zero", with(0, u"-1000000"_qs),
            u"元金(円)に0以上の数値を入力してください。"_qs);
    refused("a rate below zero", with(2, u"-2400"_qs), u"利率に0以上の数値を入力してください。"_qs);
    refused("a deposit period below zero", with(3, u"-12"_qs),
            u"預入期間に0以上の数値を入力してください。"_qs);
    refused("a TTB below zero", with(5, u"－１２３"_qs),
            u"TTBレートに0以上の数値を入力してください。"_qs);
    refused("a TTB of 300 nines", with(5, QString(300, u'9')),
            u"TTBレートに1,000兆より小さい数値を入力してください。"_qs);
    refused("a principal of 1e300", with(0, u"1e300"_qs),
            u"元金(円)に1,000兆より小さい数値を入力してください。"_qs);
    refused(
        "a principal in the currency too large to show to the cent", with(1, u"1e-9"_qs),
        u"元本（外貨建て）が計算できる範囲を超えています。元金(円)、TTSレートを確認してください。"_qs);
    refused(
        "interest too large to show", with(2, u"1e12"_qs),
        u"利息額（外貨建て）が計算できる範囲を超えています。元金(円)、TTSレート、利率、預入期間、複利期間を確認してください。"_qs);
    refused(
        "yen at maturity too large to show", with(5, u"999999999999999"_qs),
        u"手取額(円)が計算できる範囲を超えています。元金(円)、TTSレート、利率、TTBレートを確認してください。"_qs);
}

void tst_ForeignDeposit::compute()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(Profit, profit);
    QFETCH(QString, message);

    const auto outcome = ForeignDeposit::compute(
        {inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5]});
    if (profit == Refused) {
        QVERIFY(!outcome.computed);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.ganpon, QString());
        QCOMPARE(outcome.soneki, QString());
        return;
    }
    QVERIFY(outcome.computed);
    QCOMPARE(outcome.message, QString());
    const QStringList got{outcome.ganpon, outcome.risokugaku, outcome.gensenrisokugaku,
                          outcome.goukei, outcome.tedorigaku, outcome.soneki};
    QCOMPARE(got, results);
    QCOMPARE(outcome.sonekiBackground, profit == Green ? Colours::profitGreen : Colours::lossRed);
}

QTEST_GUILESS_MAIN(tst_ForeignDeposit)
#include "tst_foreigndeposit.moc"
