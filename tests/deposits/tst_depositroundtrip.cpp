#include "deposits/domesticdeposit.h"
#include "deposits/foreigndeposit.h"
#include "numbers/boxtextreference.h"

#include <QTest>

// Both deposits' calculations as the program makes them, against the same calculations with
// every text's round trip taken the reference way (BoxText::Reference::Scope): the texts and
// the messages must be the same under every rule set.
class tst_DepositRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void yenDepositAsTheReference_data();
    void yenDepositAsTheReference();
    void foreignDepositAsTheReference_data();
    void foreignDepositAsTheReference();
};

Q_DECLARE_METATYPE(DomesticDeposit::Inputs)
Q_DECLARE_METATYPE(ForeignDeposit::Inputs)

namespace {

QStringList yen(const DomesticDeposit::Inputs &inputs, RuleSet rules)
{
    const DomesticDeposit::Outcome outcome = DomesticDeposit::compute(inputs, rules);
    return {QString::number(outcome.computed), outcome.message, outcome.risokugaku,
            outcome.gensenrisokugaku, outcome.withholding};
}

QStringList foreign(const ForeignDeposit::Inputs &inputs, RuleSet rules)
{
    const ForeignDeposit::Outcome outcome = ForeignDeposit::compute(inputs, rules);
    return {QString::number(outcome.computed),
            outcome.message,
            outcome.ganpon,
            outcome.risokugaku,
            outcome.gensenrisokugaku,
            outcome.withholding,
            outcome.goukei,
            outcome.tedorigaku,
            outcome.soneki,
            outcome.sonekiBackground.name()};
}

} // namespace

void tst_DepositRoundTrip::yenDepositAsTheReference_data()
{
    QTest::addColumn<DomesticDeposit::Inputs>("inputs");
    using I = DomesticDeposit::Inputs;
    QTest::newRow("the worked example, simple interest")
        << I{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs};
    QTest::newRow("compounded every six months") << I{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"6"_qs};
    QTest::newRow("simple interest of half a yen rounds to even")
        << I{u"100"_qs, u"1"_qs, u"6"_qs, u"0"_qs};
    QTest::newRow("simple interest of an odd half yen") << I{u"300"_qs, u"1"_qs, u"6"_qs, u"0"_qs};
    QTest::newRow("interest after tax of half a yen") << I{u"1250"_qs, u"1"_qs, u"12"_qs, u"0"_qs};
    QTest::newRow("compound interest with a long fraction")
        << I{u"1234567"_qs, u"0.123"_qs, u"37"_qs, u"1"_qs};
    QTest::newRow("a fraction of a compounding period")
        << I{u"1000000"_qs, u"2.5"_qs, u"10"_qs, u"3"_qs};
    QTest::newRow("a principal near the largest usable")
        << I{u"999999999999"_qs, u"0.001"_qs, u"12"_qs, u"6"_qs};
    QTest::newRow("interest beyond what a box shows")
        << I{u"999999999999999"_qs, u"100"_qs, u"600"_qs, u"1"_qs};
    QTest::newRow("no months") << I{u"1000000"_qs, u"0.5"_qs, u"0"_qs, u"6"_qs};
    QTest::newRow("full-width digits")
        << I{u"\uFF11\uFF10\uFF10\uFF10\uFF10\uFF10"_qs, u"0.5"_qs, u"12"_qs, u"\uFF10"_qs};
    QTest::newRow("a rate that is not a number") << I{u"1000000"_qs, u"x"_qs, u"12"_qs, u"0"_qs};
}

void tst_DepositRoundTrip::yenDepositAsTheReference()
{
    QFETCH(DomesticDeposit::Inputs, inputs);
    for (const RuleSet rules : RuleSets::all()) {
        const QStringList fast = yen(inputs, rules);
        const BoxText::Reference::Scope reference;
        QCOMPARE(fast, yen(inputs, rules));
    }
}

void tst_DepositRoundTrip::foreignDepositAsTheReference_data()
{
    QTest::addColumn<ForeignDeposit::Inputs>("inputs");
    using I = ForeignDeposit::Inputs;
    QTest::newRow("the worked example")
        << I{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
    QTest::newRow("compounded every six months")
        << I{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs};
    QTest::newRow("a principal in the currency of half a cent")
        << I{u"1"_qs, u"200"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
    QTest::newRow("a principal with a long fraction")
        << I{u"1000000"_qs, u"123.45"_qs, u"3.21"_qs, u"7"_qs, u"0"_qs, u"121.09"_qs};
    QTest::newRow("interest of half a cent")
        << I{u"12500"_qs, u"125"_qs, u"1"_qs, u"6"_qs, u"0"_qs, u"123"_qs};
    QTest::newRow("compound interest with a long fraction")
        << I{u"7654321"_qs, u"109.87"_qs, u"2.345"_qs, u"29"_qs, u"1"_qs, u"111.11"_qs};
    QTest::newRow("a total beyond seven digits in single precision")
        << I{u"99999999999"_qs, u"1.07"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"1.03"_qs};
    QTest::newRow("a loss at a low rate at maturity")
        << I{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"80"_qs};
    QTest::newRow("nothing at maturity")
        << I{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"0"_qs};
    QTest::newRow("yen at maturity beyond what a box shows")
        << I{u"999999999999999"_qs, u"0.001"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
    QTest::newRow("a rate at deposit of zero")
        << I{u"1000000"_qs, u"0"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs};
}

void tst_DepositRoundTrip::foreignDepositAsTheReference()
{
    QFETCH(ForeignDeposit::Inputs, inputs);
    for (const RuleSet rules : RuleSets::all()) {
        const QStringList fast = foreign(inputs, rules);
        const BoxText::Reference::Scope reference;
        QCOMPARE(fast, foreign(inputs, rules));
    }
}

QTEST_GUILESS_MAIN(tst_DepositRoundTrip)
#include "tst_depositroundtrip.moc"
