#include "deposits/domesticdeposit.h"
#include "deposits/foreigndeposit.h"

#include <QTest>

Q_DECLARE_METATYPE(RuleSet)

// Both deposits under today's rules: 20.315 % withheld from the interest, in NISA as well,
// since deposits are never held there. Every figure is worked by hand in the comment of its row.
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

    // 1,000,000 x 0.5 % for 12 months = 5,000; 5,000 - 1,015.75 = 3,984.25 -> 3,984.
    const QStringList simple{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs};
    const QStringList simpleResults{u"¥5,000"_qs, u"¥3,984"_qs};
    QTest::newRow("simple interest keeps what 20.315 % leaves")
        << RuleSet::Current << simple << simpleResults;
    QTest::newRow("a deposit in NISA is withheld the same")
        << RuleSet::CurrentNisa << simple << simpleResults;
    QTest::newRow("the rules of the program's time withhold 20 %")
        << RuleSet::Described << simple << QStringList{u"¥5,000"_qs, u"¥4,000"_qs};

    // 36,544.34 compounded over 36 months at 1.2 %; 36,544.34 x 0.79685 = 29,120.36.
    QTest::newRow("compound interest is withheld unrounded")
        << RuleSet::Current << QStringList{u"1000000"_qs, u"1.2"_qs, u"36"_qs, u"6"_qs}
        << QStringList{u"¥36,544"_qs, u"¥29,120"_qs};
}

void tst_DepositCurrentRules::yenDeposit()
{
    QFETCH(RuleSet, rules);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    const auto outcome
        = DomesticDeposit::compute({inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3)}, rules);
    QVERIFY2(outcome.computed, qPrintable(outcome.message));
    QCOMPARE((QStringList{outcome.risokugaku, outcome.gensenrisokugaku}), results);
}

void tst_DepositCurrentRules::foreignCurrencyDeposit_data()
{
    // Inputs: principal in yen, TTS, rate, deposit period, compounding period, TTB.
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<QStringList>("inputs");
    // Results: ganpon, risokugaku, gensenrisokugaku, goukei, tedorigaku, soneki.
    QTest::addColumn<QStringList>("results");

    // 8,000.00 at 4 % for a year: 320.00; 320 - 65.008 = 254.992 -> 254.99; the single total
    // 8,254.990234375 x 123 = 1,015,363.80 -> 1,015,364; profit 15,364.
    const QStringList simple{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
    const QStringList simpleResults{u"8,000.00"_qs, u"320.00"_qs,     u"254.99"_qs,
                                    u"8,254.99"_qs, u"¥1,015,364"_qs, u"¥15,364"_qs};
    QTest::newRow("simple interest keeps what 20.315 % leaves")
        << RuleSet::Current << simple << simpleResults;
    QTest::newRow("a deposit in NISA is withheld the same")
        << RuleSet::CurrentNisa << simple << simpleResults;

    // 8,000 x 1.02^2 - 8,000 = 323.20; 323.2 - 65.65808 = 257.54192; the single total
    // 8,257.5419921875 x 123 = 1,015,677.67 -> 1,015,678; profit 15,678.
    QTest::newRow("compound interest is withheld unrounded")
        << RuleSet::Current
        << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs}
        << QStringList{u"8,000.00"_qs, u"323.20"_qs,     u"257.54"_qs,
                       u"8,257.54"_qs, u"¥1,015,678"_qs, u"¥15,678"_qs};

    // The rate falls from 125 to 110 yen: 8,254.99 x 110 = 908,048.93 -> 908,049, a loss of
    // 91,951 that the exchange makes; nothing of it is withheld.
    QTest::newRow("a loss on the exchange is shown before tax")
        << RuleSet::Current
        << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"110"_qs}
        << QStringList{u"8,000.00"_qs, u"320.00"_qs,   u"254.99"_qs,
                       u"8,254.99"_qs, u"¥908,049"_qs, u"-¥91,951"_qs};
}

void tst_DepositCurrentRules::foreignCurrencyDeposit()
{
    QFETCH(RuleSet, rules);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    const auto outcome = ForeignDeposit::compute(
        {inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3), inputs.at(4), inputs.at(5)},
        rules);
    QVERIFY2(outcome.computed, qPrintable(outcome.message));
    QCOMPARE((QStringList{outcome.ganpon, outcome.risokugaku, outcome.gensenrisokugaku,
                          outcome.goukei, outcome.tedorigaku, outcome.soneki}),
             results);
}

QTEST_GUILESS_MAIN(tst_DepositCurrentRules)
#include "tst_depositcurrentrules.moc"
