/*
 * Works out the yen profit of a foreign stock trade from the window's texts in three steps that
 * `calculate` runs in order. `position` reads the numeric inputs, `buyingSide` turns price and
 * shares into a whole-unit amount and its commission and writes `kai`, and `trial` prices the sale
 * in `urine`, writing `uri`, `yaku`, the tax texts and `soneki`. The price searches call the first
 * two once and `trial` for each price they try, passing the same Position and BuyingSide every
 * time. Each step returns the first failure message it meets and stops there.
 */
#include "foreign_stock/foreignprofitandloss.h"

#include "foreign_stock/foreigncommission.h"
#include "foreign_stock/foreignmessages.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "rules/currentrules.h"
#include "rules/withholding.h"

using BoxText::Pattern;

namespace {

// The value of a text this calculation has just formatted; such a text always reads back.
double shown(const QString &text)
{
    // Reading back a text that was just formatted, rather than using the raw double, makes each
    // figure the profit uses equal to what its box shows; the fallback 0 is only reached if such a
    // text fails to read back.
    return BoxText::readDouble(text).value_or(0.0);
}

} // namespace

Outcome<ForeignProfitAndLoss::Position>
ForeignProfitAndLoss::position(const ForeignStockTexts &texts)
{
    // In the order of the boxes on the window; none of them may be below 0.
    const auto tts = UsableNumber::read(texts.tts, ForeignMessages::Box::tts);
    if (!tts)
        return Outcome<Position>::failure(tts.message);
    // The buying price is read here only so that its box's message comes in window order;
    // `buyingSide` reads its value again.
    if (const auto price = UsableNumber::read(texts.kaine, ForeignMessages::Box::kaine); !price)
        return Outcome<Position>::failure(price.message);
    const auto shares = UsableNumber::read(texts.kabusuu, ForeignMessages::Box::kabusuu);
    if (!shares)
        return Outcome<Position>::failure(shares.message);
    const auto ttb = UsableNumber::read(texts.ttb, ForeignMessages::Box::ttb);
    if (!ttb)
        return Outcome<Position>::failure(ttb.message);
    // Position keeps only the values every trial needs; `kaine` is not carried, since `buyingSide`
    // reads it itself.
    return Position{*shares, *tts, *ttb};
}

Outcome<ForeignProfitAndLoss::BuyingSide> ForeignProfitAndLoss::buyingSide(ForeignStockTexts &texts,
                                                                           const Position &position)
{
    const auto price = UsableNumber::read(texts.kaine, ForeignMessages::Box::kaine);
    if (!price)
        return Outcome<BuyingSide>::failure(price.message);
    // The buying amount is a whole number of units.
    const auto amount = BoxText::toLong(*price * position.shares);
    // When `toLong` gives no value, the buying side fails with the out-of-range message and
    // nothing is written into `kai`.
    if (!amount)
        return Outcome<BuyingSide>::failure(ForeignMessages::buyingAmountOutOfRange);
    // `kai` is written before the commission is worked out, so on a commission failure the copy
    // already holds the new buying amount.
    texts.kai = BoxText::formatValue(*amount, Pattern::TwoDecimalsBare);

    // The commission rule gets the buying side's kind, rate and fixed amount, with the amount
    // already cut to whole units.
    const auto commission = ForeignCommission::buying(
        {texts.flag1, texts.tesuuryoupercent, texts.tesuuryoukingaku}, *amount);
    if (!commission)
        return Outcome<BuyingSide>::failure(commission.message());
    return BuyingSide{*amount, *commission};
}

Outcome<double> ForeignProfitAndLoss::trial(ForeignStockTexts &texts, const BuyingSide &buying,
                                            const Position &position, RuleSet rules)
{
    const auto price = UsableNumber::read(texts.urine, ForeignMessages::Box::urine);
    if (!price)
        return Outcome<double>::failure(price.message);
    // The selling amount is shown to the cent, not rounded to whole units.
    texts.uri = BoxText::formatValue(*price * position.shares, Pattern::TwoDecimalsBare);

    // The selling commission is worked from the `uri` text, the amount to the cent as shown, not
    // from the unformatted product.
    const auto selling = ForeignCommission::selling(
        {texts.flag3, texts.tesuuryoupercents, texts.tesuuryoukingakus}, texts.uri);
    if (!selling)
        return Outcome<double>::failure(selling.message());
    const auto total = ForeignCommission::total(buying.commission, *selling);
    if (!total)
        return Outcome<double>::failure(ForeignMessages::commissionOutOfRange);
    // `yaku` shows both commissions together in the currency, before either is converted to yen.
    texts.yaku = BoxText::formatValue(*total, Pattern::TwoDecimals);

    // The sale as shown, converted at TTB; the purchase at TTS; each commission at its side's
    // rate.
    const double cb = double(buying.commission);
    const double cs = double(*selling);
    // Example: `uri` 1,100.00 at TTB 150, A 1,000 at TTS 149, Cb 8 and Cs 8 give 165,000 − 149,000
    // − (1,192 + 1,200) = 13,608 yen before tax.
    double profit = shown(texts.uri) * position.ttb - double(buying.amount) * position.tts
                    - (cb * position.tts + cs * position.ttb);
    // A profit that `UsableNumber::fits` rejects fails here, before any tax or `soneki` text is
    // written.
    if (!UsableNumber::fits(profit))
        return Outcome<double>::failure(ForeignMessages::profitOutOfRange);
    if (RuleSets::isCurrent(rules)) {
        // The gain in yen is taxed, whatever the price did in the currency.
        // Withheld as two parts, each cut to the yen; nothing in NISA.
        const Withholding::Parts tax = rules == RuleSet::CurrentNisa
                                           ? Withholding::Parts{}
                                           : Withholding::parts(profit, Withholding::Unit::Yen);
        texts.capital = BoxText::formatValue(tax.total(), Pattern::Currency);
        texts.capitalParts = Withholding::describeYen(tax);
        // The tax taken off is the value as the `capital` box shows it, so the after-tax profit
        // agrees with the tax box.
        profit -= shown(texts.capital);
    } else {
        // Under the other rule sets no tax is worked out; clearing `capitalParts` empties the tax
        // box's tooltip, while `capital` keeps the text it had.
        texts.capitalParts.clear();
    }
    texts.soneki = BoxText::formatValue(profit, Pattern::Currency);
    // Returning `soneki` read back gives the searches and the button the same rounded figure the
    // window shows.
    return shown(texts.soneki);
}

Outcome<ForeignProfitAndLoss::Calculation> ForeignProfitAndLoss::calculate(ForeignStockTexts texts,
                                                                           RuleSet rules)
{
    // The expected profit is not needed here; only the five boxes of the trade itself must be
    // filled.
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.urine.isEmpty()
        || texts.tts.isEmpty() || texts.ttb.isEmpty())
        return Outcome<Calculation>::failure(ForeignMessages::profitInputs);

    const auto inputs = position(texts);
    if (!inputs)
        return Outcome<Calculation>::failure(inputs.message());
    // The selling price is checked before the buying side, so a bad `urine` is reported before any
    // amount is computed.
    if (const auto price = UsableNumber::read(texts.urine, ForeignMessages::Box::urine); !price)
        return Outcome<Calculation>::failure(price.message);
    const auto buying = buyingSide(texts, *inputs);
    if (!buying)
        return Outcome<Calculation>::failure(buying.message());
    const auto profit = trial(texts, *buying, *inputs, rules);
    if (!profit)
        return Outcome<Calculation>::failure(profit.message());
    // The Calculation carries the copy with every result text written, for the window to write
    // back.
    return Calculation{texts, *profit};
}
