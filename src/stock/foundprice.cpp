/*
 * Colour helpers for the found selling price. mark paints a finished search's boxes and sets the
 * label's caption, while unmark touches only the price box and the label. colourProfit also serves
 * calculations that are not searches.
 */
#include "stock/foundprice.h"

#include "widgets/colours.h"

#include <QLabel>
#include <QLineEdit>

namespace FoundPrice {

void mark(const QList<QLineEdit *> &results, QLineEdit *soneki, double profit, QLineEdit *urine,
          QLabel *label, const QString &caption)
{
    colourProfit(soneki, profit);
    for (QLineEdit *box : results)
        Colours::setBackground(box, Colours::resultYellow);
    Colours::setBackground(urine, Colours::computedPriceCyan);
    Colours::setForeground(label, Colours::lossRed);
    label->setText(caption);
}

void unmark(QLineEdit *urine, QLabel *label)
{
    Colours::setForeground(label, Colours::resultGrey);
    Colours::setBackground(urine, Colours::white);
}

void colourProfit(QLineEdit *soneki, double profit)
{
    // Zero counts as a loss: a profit of 0 gives loss red and 0.01 gives green.
    Colours::setBackground(soneki, profit > 0 ? Colours::profitGreen : Colours::lossRed);
}

} // namespace FoundPrice
