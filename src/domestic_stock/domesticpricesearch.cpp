#include "domesticpricesearch.h"

#include "boxtext.h"
#include "domesticmessages.h"

#include <limits>

using BoxText::Pattern;

namespace {

// The midpoint of two prices in whole yen, halves to even, as `urine` takes it.
QString midpoint(qint32 low, qint32 high)
{
    return BoxText::numberToText(BoxText::roundTo((double(low) + double(high)) / 2, 0));
}

std::optional<qint32> toLong(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace

Outcome<DomesticPriceSearch::Result> DomesticPriceSearch::breakEven(DomesticStockTexts texts)
{
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty())
        return Outcome<Result>::failure(DomesticMessages::breakEvenInputs);

    const auto buying = DomesticProfitAndLoss::buyingSide(texts);
    if (!buying)
        return Outcome<Result>::failure(buying.message());

    const auto low = BoxText::readLong(texts.kaine);
    if (!low)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);
    const auto high = toLong(qint64(*low) * 10);
    if (!high)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);

    return search(texts, *buying, 0.0, *low, *high, breakEvenCaption);
}

Outcome<DomesticPriceSearch::Result> DomesticPriceSearch::targetPrice(DomesticStockTexts texts)
{
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.kitairieki.isEmpty())
        return Outcome<Result>::failure(DomesticMessages::targetInputs);
    const auto expected = BoxText::readDouble(texts.kitairieki);
    if (!expected)
        return Outcome<Result>::failure(DomesticMessages::kitairiekiNotNumber);
    if (!(*expected > 999))
        return Outcome<Result>::failure(DomesticMessages::targetTooSmall);

    const auto buying = DomesticProfitAndLoss::buyingSide(texts);
    if (!buying)
        return Outcome<Result>::failure(buying.message());

    // buyingSide has read both as numbers.
    const double price = *BoxText::readDouble(texts.kaine);
    const double shares = *BoxText::readDouble(texts.kabusuu);
    if (shares == 0)
        return Outcome<Result>::failure(DomesticMessages::zeroShares);
    // Ten times the buying price plus ten times the expected profit per share.
    const auto high = BoxText::toLong((price * shares * 10 + *expected * 10) / shares);
    const auto low = BoxText::readLong(texts.kaine);
    if (!high || !low)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);

    // The expected profit is read once: nothing changes `kitairieki` during the search.
    return search(texts, *buying, *expected, *low, *high, targetCaption);
}

Outcome<DomesticPriceSearch::Result>
DomesticPriceSearch::search(DomesticStockTexts texts,
                            const DomesticProfitAndLoss::BuyingSide &buying, double target,
                            qint32 low, qint32 high, const QString &caption)
{
    Result result;
    result.buying = buying;
    result.caption = caption;
    texts.soneki = BoxText::numberToText(0.0);

    double difference = 0;
    for (int n = 0; n < maximumTrials && !result.found; ++n) {
        if (n == 0) {
            texts.urine = midpoint(low, high);
        } else if (difference > 1 || difference < -1) {
            const auto trial = BoxText::readLong(texts.urine);
            if (!trial)
                return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);
            (difference > 1 ? high : low) = *trial;
            texts.urine = midpoint(low, high);
        }
        // Within a yen of the target the trial price stays; a last trial still at a loss is
        // lifted by one yen.
        if (n == maximumTrials - 1 && difference < 0)
            texts.urine = BoxText::numberToText(*BoxText::readDouble(texts.urine) + 1);

        const auto evaluation = DomesticProfitAndLoss::evaluate(
            texts, buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule);
        if (!evaluation)
            return Outcome<Result>::failure(evaluation.message());

        difference = evaluation->profit - target;
        // Stop just above the target; in the last two trials a wider band will do.
        const double band = n >= maximumTrials - 2 ? 1000 : 100;
        result.found = difference > 0 && difference < band;
        result.profit = evaluation->profit;
        result.trials.append({texts.urine, evaluation->sellingAmount, difference,
                              evaluation->sellingBeyondSchedule, texts});
    }

    texts.urine = BoxText::formatText(texts.urine, Pattern::Currency);
    texts.kabusuu = BoxText::formatText(texts.kabusuu, Pattern::Whole);
    result.texts = texts;
    return result;
}
