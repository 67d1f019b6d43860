#include "deposits/domesticdeposit.h"
#include "deposits/foreigndeposit.h"

#include <QTest>

Q_DECLARE_METATYPE(RuleSet)

// Both deposits under today's rules: 15.315 % and 5 % withheld from the interest, each cut to
// the yen (to the cent of a foreign currency), in NISA as well, since deposits are never held
// there. Every figure is worked by hand in the comment of its row.
class tst_DepositCurrentRules : public QObject
{
    Q_OBJECT

private slots:
    void yenDeposit_data();
    void yenDeposit();
    void foreignCurrencyDeposit_data();
    void foreignCurrencyDeposit();
};

void tst_DepositCurrentRules::yenDeposit_data()
{
    // Inputs: principal, rate, deposit period, compounding period.
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results"); // risokugaku, gensenrisokugaku
    QTest::addColumn<QString>("parts");       // the after-tax box's tooltip

    // 300,000 x 0.5 % for 12 months = 1,500; national 229.725 -> 229, local 75; 304 withheld
    // (a single 20.315 % gives 304.725), 1,196 paid.
    QTest::newRow("interest of 1,500 yen is withheld as 229 and 75 yen")
        << RuleSet::Current << QStringList{u"300000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs}
        << QStringList{u"¥1,500"_qs, u"¥1,196"_qs} << u"所得税・復興特別所得税 ¥229 / 住民税 ¥75"_qs;

    // 1,000,000 x 0.5 % for 12 months = 5,000; national 765.75 -> 765, local 250; 3,985 paid
    // (a single 20.315 % would leave 3,984.25 -> 3,984).
    const QStringList simple{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs};
    const QStringList simpleResults{u"¥5,000"_qs, u"¥3,985"_qs};
    const QString simpleParts = u"所得税・復興特別所得税 ¥765 / 住民税 ¥250"_qs;
    QTest::newRow("simple interest keeps what the two parts leave")
        << RuleSet::Current << simple << simpleResults << simpleParts;
    QTest::newRow("a deposit in NISA is withheld the same")
        << RuleSet::CurrentNisa << simple << simpleResults << simpleParts;
    QTest::newRow("the rules of the program's time withhold 20 %")
        << RuleSet::Described << simple << QStringList{u"¥5,000"_qs, u"¥4,000"_qs} << QString();

    // 36,544.34 compounded over 36 months at 1.2 %; national 5,596.77 -> 5,596, local
    // 1,827.22 -> 1,827; 36,544.34 - 7,423 = 29,121.34.
    QTest::newRow("compound interest is withheld from the unrounded interest")
        << RuleSet::Current << QStringList{u"1000000"_qs, u"1.2"_qs, u"36"_qs, u"6"_qs}
        << QStringList{u"¥36,544"_qs, u"¥29,121"_qs}
        << u"所得税・復興特別所得税 ¥5,596 / 住民税 ¥1,827"_qs;
}

void tst_DepositCurrentRules::yenDeposit()
{
    QFETCH(RuleSet, rules);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QString, parts);
    const auto outcome
        = DomesticDeposit::compute({inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3)}, rules);
    QVERIFY2(outcome.computed, qPrintable(outcome.message));
    QCOMPARE((QStringList{outcome.risokugaku, outcome.gensenrisokugaku}), results);
    QCOMPARE(outcome.withholding, parts);
}

void tst_DepositCurrentRules::foreignCurrencyDeposit_data()
{
    // Inputs: principal in yen, TTS, rate, deposit period, compounding period, TTB.
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<QStringList>("inputs");
    // Results: ganpon, risokugaku, gensenrisokugaku, goukei, tedorigaku, soneki.
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("parts"); // the after-tax box's tooltip

    // 8,000.00 dollars at 4 % for a year: 320.00; national 49.008 -> 49.00, local 16.00;
    // 255.00 paid; the single total 8,255 x 123 = 1,015,365; profit 15,365.
    const QStringList simple{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
    const QStringList simpleResults{u"8,000.00"_qs, u"320.00"_qs,     u"255.00"_qs,
                                    u"8,255.00"_qs, u"¥1,015,365"_qs, u"¥15,365"_qs};
    const QString simpleParts = u"所得税・復興特別所得税 49.00 / 住民税 16.00"_qs;
    QTest::newRow("simple interest keeps what the two parts, cut to the cent, leave")
        << RuleSet::Current << simple << simpleResults << simpleParts;
    QTest::newRow("a deposit in NISA is withheld the same")
        << RuleSet::CurrentNisa << simple << simpleResults << simpleParts;

    // 8,000 x 1.02^2 - 8,000 = 323.20; national 49.498 -> 49.49, local 16.16; 257.55 paid;
    // the single total 8,257.5498046875 x 123 = 1,015,678.63 -> 1,015,679; profit 15,679.
    QTest::newRow("compound interest is withheld from the unrounded interest")
        << RuleSet::Current
        << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs}
        << QStringList{u"8,000.00"_qs, u"323.20"_qs,     u"257.55"_qs,
                       u"8,257.55"_qs, u"¥1,015,679"_qs, u"¥15,679"_qs}
        << u"所得税・復興特別所得税 49.49 / 住民税 16.16"_qs;

    // The rate falls from 125 to 110 yen: 8,255.00 x 110 = 908,050, a loss of 91,950 that
    // the exchange makes; nothing of it is withheld.
    QTest::newRow("a loss on the exchange is shown before tax")
        << RuleSet::Current
        << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"110"_qs}
        << QStringList{u"8,000.00"_qs, u"320.00"_qs,   u"255.00"_qs,
                       u"8,255.00"_qs, u"¥908,050"_qs, u"-¥91,950"_qs}
        << simpleParts;
}

void tst_DepositCurrentRules::foreignCurrencyDeposit()
{
    QFETCH(RuleSet, rules);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QString, parts);
    const auto outcome = ForeignDeposit::compute(
        {inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3), inputs.at(4), inputs.at(5)},
        rules);
    QVERIFY2(outcome.computed, qPrintable(outcome.message));
    QCOMPARE((QStringList{outcome.ganpon, outcome.risokugaku, outcome.gensenrisokugaku,
                          outcome.goukei, outcome.tedorigaku, outcome.soneki}),
             results);
    QCOMPARE(outcome.withholding, parts);
}

QTEST_GUILESS_MAIN(tst_DepositCurrentRules)
#include "tst_depositcurrentrules.moc"
