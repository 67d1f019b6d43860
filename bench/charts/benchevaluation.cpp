// One evaluation of each calculator, as its chart makes it for every point: a selling price of
// either stock window, a deposit period of the yen deposit, a rate at maturity of the
// foreign-currency deposit, under every rule set. The anchor is a bare round trip of one
// number through Qt's own conversions (QString::number and QString::toDouble), what a single
// box's text costs without the program's patterns. Each evaluation is timed as the program makes
// it and with its texts' round trip taken the old way (BoxText::Reference), in the same rounds.
#include "benchrounds.h"

#include "deposits/domesticdeposit.h"
#include "deposits/foreigndeposit.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"
#include "numbers/boxtextreference.h"
#include "rules/ruleset.h"

#include <QList>
#include <QString>

#include <cstdio>

namespace {

constexpr int repeats = 2000;

// Texts of `count` values from `low` by `step`, as the charts write them.
QList<QString> texts(double low, double step, int count)
{
    QList<QString> made;
    for (int i = 0; i < count; ++i)
        made.append(BoxText::numberToText(low + step * i));
    return made;
}

volatile double sink = 0;

const char *ruleName(RuleSet rules)
{
    switch (rules) {
    case RuleSet::Described:
        return "described";
    case RuleSet::Current:
        return "current";
    case RuleSet::CurrentNisa:
        return "current NISA";
    }
    return "";
}

} // namespace

void benchEvaluations()
{
    DomesticStockTexts domestic;
    domestic.kaine = u"1000"_qs;
    domestic.kabusuu = u"1000"_qs;
    domestic.urine = u"1200"_qs;
    domestic.flag1 = domestic.flag3 = domestic.flag2 = u"1"_qs;
    domestic.torihikizei = u"0.001"_qs;

    ForeignStockTexts foreign;
    foreign.tts = u"110"_qs;
    foreign.kaine = u"10.5"_qs;
    foreign.kabusuu = u"100"_qs;
    foreign.urine = u"12.25"_qs;
    foreign.ttb = u"108"_qs;
    foreign.flag1 = foreign.flag3 = u"1"_qs;

    const QList<QString> yenPrices = texts(853.7, 1.373, 500);
    const QList<QString> foreignPrices = texts(8.41, 0.0137, 500);
    const QList<QString> months = texts(0, 1, 500);
    const QList<QString> rates = texts(97.3, 0.0931, 500);

    std::printf("\nOne evaluation, microseconds (median of %d interleaved rounds of %d)\n",
                BenchRounds::rounds, repeats);
    std::printf("%-18s %-13s %9s %9s %9s %9s %9s\n", "calculator", "rules", "old trip", "now",
                "anchor", "old/anch", "now/anch");
    for (const RuleSet rules : RuleSets::all()) {
        DomesticStockTexts domesticStart = domestic;
        const auto domesticBuying = DomesticProfitAndLoss::buyingSide(domesticStart, rules);
        ForeignStockTexts foreignStart = foreign;
        const auto position = ForeignProfitAndLoss::position(foreignStart);
        const auto foreignBuying = ForeignProfitAndLoss::buyingSide(foreignStart, *position);
        DomesticDeposit::Inputs teiki{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs};
        ForeignDeposit::Inputs yokin{u"1000000"_qs, u"125"_qs, u"4"_qs,
                                     u"12"_qs,      u"6"_qs,   u"123"_qs};

        int i = 0;
        const auto next = [&i] {
            return ++i % 500;
        };
        const std::vector<std::function<void()>> evaluations{
            [&] {
                DomesticStockTexts trial = domesticStart;
                trial.urine = yenPrices.at(next());
                const auto evaluation = DomesticProfitAndLoss::evaluate(
                    trial, *domesticBuying, DomesticProfitAndLoss::TransactionTaxRate::AsStored,
                    rules);
                sink = sink + evaluation->profit;
            },
            [&] {
                ForeignStockTexts trial = foreignStart;
                trial.urine = foreignPrices.at(next());
                const auto profit
                    = ForeignProfitAndLoss::trial(trial, *foreignBuying, *position, rules);
                sink = sink + *profit;
            },
            [&] {
                const int at = next();
                teiki.yonyukikan = months.at(at);
                // Both lines of the chart: simple interest and compounded every six months.
                teiki.fukurikikan = at % 2 ? u"0"_qs : u"6"_qs;
                const DomesticDeposit::Outcome outcome = DomesticDeposit::compute(teiki, rules);
                sink = sink + double(outcome.gensenrisokugaku.size());
            },
            [&] {
                yokin.ttb = rates.at(next());
                const ForeignDeposit::Outcome outcome = ForeignDeposit::compute(yokin, rules);
                sink = sink + double(outcome.soneki.size());
            }};
        // The anchor, then each evaluation as the program makes it and with the round trip of
        // its texts taken the old way (BoxText::Reference).
        std::vector<std::function<void()>> contenders{[&] {
            const QString text = QString::number(1234.5 + next(), 'f', 0);
            sink = sink + text.toDouble();
        }};
        for (const auto &evaluation : evaluations) {
            contenders.push_back(evaluation);
            contenders.push_back([&evaluation] {
                const BoxText::Reference::Scope reference;
                evaluation();
            });
        }
        const std::vector<double> medians = BenchRounds::interleaved(repeats, contenders);
        const char *names[] = {"domestic stock", "foreign stock", "yen deposit", "foreign deposit"};
        const double anchor = medians[0] * 1000;
        for (size_t k = 0; k < 4; ++k) {
            const double now = medians[1 + 2 * k] * 1000;
            const double old = medians[2 + 2 * k] * 1000;
            std::printf("%-18s %-13s %9.2f %9.2f %9.3f %9.1f %9.1f\n", names[k], ruleName(rules),
                        old, now, anchor, old / anchor, now / anchor);
        }
    }
}
