#include "deposits/domesticdeposit.h"

#include <QTest>

// The yen fixed-term deposit's arithmetic, from the texts of its input boxes to the texts of
// its two result boxes.
class tst_DomesticDeposit : public QObject
{
    Q_OBJECT

private slots:
    void compute_data();
    void compute();
};

void tst_DomesticDeposit::compute_data()
{
    QTest::addColumn<QString>("gankin");
    QTest::addColumn<QString>("riritsu");
    QTest::addColumn<QString>("yonyukikan");
    QTest::addColumn<QString>("fukurikikan");
    QTest::addColumn<QString>("risokugaku"); // empty when nothing is computed
    QTest::addColumn<QString>("gensenrisokugaku");
    QTest::addColumn<QString>("message"); // what is shown instead of results

    auto yen = [](const QString &digits) {
        return QChar(0x00A5) + digits;
    };
    auto row = [&](const char *name, const QString &gankin, const QString &riritsu,
                   const QString &yonyukikan, const QString &fukurikikan, const QString &risokugaku,
                   const QString &gensenrisokugaku) {
        QTest::newRow(name) << gankin << riritsu << yonyukikan << fukurikikan << risokugaku
                            << gensenrisokugaku << QString();
    };
    auto refused
        = [&](const char *name, const QString &gankin, const QString &riritsu,
              const QString &yonyukikan, const QString &fukurikikan, const QString &message) {
              QTest::newRow(name) << gankin << riritsu << yonyukikan << fukurikikan << QString()
                                  << QString() << message;
          };
    const QString required = u"元金、年利率、預入期間を入力してください。"_qs;
    const QString zeroPeriod
        = u"複利期間は単利なら0、複利なら0より大きい数値を入力してください。"_qs;

    row("simple interest on a million at half a percent for a year", u"1000000"_qs, u"0.5"_qs,
        u"12"_qs, u"0"_qs, yen(u"5,000"_qs), yen(u"4,000"_qs));
    row("the principal as the window shows it reads back as the same number", yen(u"1,000,000"_qs),
        u"0.5"_qs, u"12"_qs, u"0"_qs, yen(u"5,000"_qs), yen(u"4,000"_qs));
    row("a full-width yen sign reads as well", u"\uFFE51,000,000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs,
        yen(u"5,000"_qs), yen(u"4,000"_qs));
    row("compounded every six months at 1.2 % over 36 months", u"1000000"_qs, u"1.2"_qs, u"36"_qs,
        u"6"_qs, yen(u"36,544"_qs), yen(u"29,235"_qs));
    row("a compounding period longer than the term takes a fractional power", u"1000000"_qs,
        u"1.2"_qs, u"6"_qs, u"12"_qs, yen(u"5,982"_qs), yen(u"4,786"_qs));
    row("a compounding period of a third of the term", u"1000000"_qs, u"3"_qs, u"1"_qs, u"3"_qs,
        yen(u"2,494"_qs), yen(u"1,995"_qs));
    row("a compounding period typed outside the list is used as typed", u"1000000"_qs, u"1.2"_qs,
        u"36"_qs, u"2"_qs, yen(u"36,619"_qs), yen(u"29,295"_qs));
    // 300 yen at 0.5 % for a year earns 1.5 yen. Simple interest rounds it to whole yen first
    // (halves to even) and withholds from the rounded amount; compound interest over one
    // period lands just below 1.5 and is only rounded for display.
    row("simple interest rounds to whole yen before withholding", u"300"_qs, u"0.5"_qs, u"12"_qs,
        u"0"_qs, yen(u"2"_qs), yen(u"2"_qs));
    row("one compounding period is shown unrounded before display", u"300"_qs, u"0.5"_qs, u"12"_qs,
        u"12"_qs, yen(u"1"_qs), yen(u"1"_qs));
    row("simple interest of half a yen more than an even amount rounds down", u"500"_qs, u"0.5"_qs,
        u"12"_qs, u"0"_qs, yen(u"2"_qs), yen(u"2"_qs));
    // 0.1 narrowed to single is 0.100000001490116; on a large principal it shows.
    row("the rate over the term is narrowed to single", u"100,000,000,000"_qs, u"0.1"_qs, u"12"_qs,
        u"0"_qs, yen(u"100,000,001"_qs), yen(u"80,000,001"_qs));
    row("a zero rate earns nothing", u"1000000"_qs, u"0"_qs, u"12"_qs, u"6"_qs, yen(u"0"_qs),
        yen(u"0"_qs));
    row("full-width digits as an input method types them", u"￥１，０００，０００"_qs, u"０．５"_qs,
        u"１２"_qs, u"０"_qs, yen(u"5,000"_qs), yen(u"4,000"_qs));
    row("a full-width compounding period", u"1000000"_qs, u"1.2"_qs, u"36"_qs, u"６"_qs,
        yen(u"36,544"_qs), yen(u"29,235"_qs));
    row("the largest principal shown to the yen", u"999999999999999"_qs, u"0"_qs, u"12"_qs, u"0"_qs,
        yen(u"0"_qs), yen(u"0"_qs));

    refused("an empty principal", QString(), u"0.5"_qs, u"12"_qs, u"0"_qs, required);
    refused("an empty rate", u"1000000"_qs, QString(), u"12"_qs, u"0"_qs, required);
    refused("an empty deposit period", u"1000000"_qs, u"0.5"_qs, QString(), u"0"_qs, required);
    refused("an empty compounding period", u"1000000"_qs, u"0.5"_qs, u"12"_qs, QString(),
            u"複利期間を入力してください。"_qs);
    refused("a zero compounding period written as 00", u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"00"_qs,
            zeroPeriod);
    refused("a zero compounding period written as 0.0", u"1000000"_qs, u"0.5"_qs, u"12"_qs,
            u"0.0"_qs, zeroPeriod);
    refused("a zero compounding period with a space", u"1000000"_qs, u"0.5"_qs, u"12"_qs, u" 0"_qs,
            zeroPeriod);
    refused("a principal of spaces is present but not a number", u"   "_qs, u"0.5"_qs, u"12"_qs,
            u"0"_qs, u"元金を数値で入力してください。"_qs);
    refused("a principal of 1e400 is no number a double holds", u"1e400"_qs, u"0.5"_qs, u"12"_qs,
            u"0"_qs, u"元金を数値で入力してください。"_qs);
    refused("a rate that is not a number", u"1000000"_qs, u"0.5%"_qs, u"12"_qs, u"0"_qs,
            u"年利率を数値で入力してください。"_qs);
    refused("a deposit period that is not a number", u"1000000"_qs, u"0.5"_qs, u"12か月"_qs,
            u"0"_qs, u"預入期間を数値で入力してください。"_qs);
    refused("a compounding period that is not a number", u"1000000"_qs, u"0.5"_qs, u"12"_qs,
            u"six"_qs, u"複利期間を数値で入力してください。"_qs);
    refused("a full-width number followed by a letter", u"１２a"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs,
            u"元金を数値で入力してください。"_qs);
    refused("a principal below zero", u"-1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs,
            u"元金に0以上の数値を入力してください。"_qs);
    refused("a rate below zero", u"1000000"_qs, u"－2400"_qs, u"6"_qs, u"12"_qs,
            u"年利率に0以上の数値を入力してください。"_qs);
    refused("a deposit period below zero", u"1000000"_qs, u"0.5"_qs, u"-12"_qs, u"0"_qs,
            u"預入期間に0以上の数値を入力してください。"_qs);
    refused("a compounding period below zero", u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"-6"_qs,
            u"複利期間に0以上の数値を入力してください。"_qs);
    refused("a principal of 300 nines", QString(300, u'9'), u"0.5"_qs, u"12"_qs, u"0"_qs,
            u"元金に1,000兆より小さい数値を入力してください。"_qs);
    refused("a principal of ten to the fifteenth", u"1000000000000000"_qs, u"0.5"_qs, u"12"_qs,
            u"0"_qs, u"元金に1,000兆より小さい数値を入力してください。"_qs);
    refused(
        "simple interest too large to show to the yen", u"999999999999999"_qs, u"1000"_qs, u"12"_qs,
        u"0"_qs,
        u"利息額が計算できる範囲を超えています。元金、年利率、預入期間、複利期間を確認してください。"_qs);
    refused(
        "compound interest beyond any number", u"1000000"_qs, u"1e10"_qs, u"36"_qs, u"1"_qs,
        u"利息額が計算できる範囲を超えています。元金、年利率、預入期間、複利期間を確認してください。"_qs);
}

void tst_DomesticDeposit::compute()
{
    QFETCH(QString, gankin);
    QFETCH(QString, riritsu);
    QFETCH(QString, yonyukikan);
    QFETCH(QString, fukurikikan);
    QFETCH(QString, risokugaku);
    QFETCH(QString, gensenrisokugaku);
    QFETCH(QString, message);

    const auto outcome = DomesticDeposit::compute({gankin, riritsu, yonyukikan, fukurikikan});
    if (!message.isEmpty()) {
        QVERIFY(!outcome.computed);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.risokugaku, QString());
        QCOMPARE(outcome.gensenrisokugaku, QString());
    } else {
        QVERIFY(outcome.computed);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(outcome.risokugaku, risokugaku);
        QCOMPARE(outcome.gensenrisokugaku, gensenrisokugaku);
    }
}

QTEST_GUILESS_MAIN(tst_DomesticDeposit)
#include "tst_domesticdeposit.moc"
