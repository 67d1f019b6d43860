#include "domesticdeposit.h"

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

    auto yen = [](const QString &digits) {
        return QChar(0x00A5) + digits;
    };
    auto minusYen = [&](const QString &digits) {
        return QChar(u'-') + yen(digits);
    };
    auto row = [&](const char *name, const QString &gankin, const QString &riritsu,
                   const QString &yonyukikan, const QString &fukurikikan, const QString &risokugaku,
                   const QString &gensenrisokugaku) {
        QTest::newRow(name) << gankin << riritsu << yonyukikan << fukurikikan << risokugaku
                            << gensenrisokugaku;
    };
    auto refused = [&](const char *name, const QString &gankin, const QString &riritsu,
                       const QString &yonyukikan, const QString &fukurikikan) {
        row(name, gankin, riritsu, yonyukikan, fukurikikan, QString(), QString());
    };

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
    row("a negative principal gives negative interest", u"-1000000"_qs, u"0.5"_qs, u"12"_qs,
        u"0"_qs, minusYen(u"5,000"_qs), minusYen(u"4,000"_qs));

    refused("an empty principal", QString(), u"0.5"_qs, u"12"_qs, u"0"_qs);
    refused("an empty rate", u"1000000"_qs, QString(), u"12"_qs, u"0"_qs);
    refused("an empty deposit period", u"1000000"_qs, u"0.5"_qs, QString(), u"0"_qs);
    refused("an empty compounding period", u"1000000"_qs, u"0.5"_qs, u"12"_qs, QString());
    refused("a zero compounding period written as 00", u"1000000"_qs, u"0.5"_qs, u"12"_qs,
            u"00"_qs);
    refused("a zero compounding period written as 0.0", u"1000000"_qs, u"0.5"_qs, u"12"_qs,
            u"0.0"_qs);
    refused("a zero compounding period with a space", u"1000000"_qs, u"0.5"_qs, u"12"_qs, u" 0"_qs);
    refused("a principal of spaces is present but not a number", u"   "_qs, u"0.5"_qs, u"12"_qs,
            u"0"_qs);
    refused("a rate that is not a number", u"1000000"_qs, u"0.5%"_qs, u"12"_qs, u"0"_qs);
    refused("a deposit period that is not a number", u"1000000"_qs, u"0.5"_qs, u"12か月"_qs,
            u"0"_qs);
    refused("a compounding period that is not a number", u"1000000"_qs, u"0.5"_qs, u"12"_qs,
            u"six"_qs);
    refused("a rate per period below minus 100 % cannot take a fractional power", u"1000000"_qs,
            u"-2400"_qs, u"6"_qs, u"12"_qs);
    refused("interest beyond any number", u"1e300"_qs, u"1e10"_qs, u"36"_qs, u"1"_qs);
}

void tst_DomesticDeposit::compute()
{
    QFETCH(QString, gankin);
    QFETCH(QString, riritsu);
    QFETCH(QString, yonyukikan);
    QFETCH(QString, fukurikikan);
    QFETCH(QString, risokugaku);
    QFETCH(QString, gensenrisokugaku);

    const auto outcome = DomesticDeposit::compute({gankin, riritsu, yonyukikan, fukurikikan});
    if (risokugaku.isEmpty()) {
        QVERIFY(!outcome.computed);
        QCOMPARE(outcome.message, u"元金、年利率、預入期間を入力してください。"_qs);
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
