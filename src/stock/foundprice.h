#pragma once

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

// How a stock window marks a selling price that one of its price searches has found: the
// selling-price box on computed-price cyan and the label under it in loss red, saying which
// search found the price. Any other calculation, and the record reset, make them plain again.
namespace FoundPrice {

inline const QString breakEvenCaption = QStringLiteral("損益分岐点売値");
inline const QString targetCaption = QStringLiteral("期待利益達成のための売値");

// The finish of a search: the results on result yellow, the profit box green for a profit and
// red otherwise, and the marks with the search's caption.
void mark(const QList<QLineEdit *> &results, QLineEdit *soneki, double profit, QLineEdit *urine,
          QLabel *label, const QString &caption);

// The selling price is the user's again: the label dimmed (its caption stays), the box white.
void unmark(QLineEdit *urine, QLabel *label);

// The profit box of a calculation: profit green above zero, loss red for zero or a loss.
void colourProfit(QLineEdit *soneki, double profit);

} // namespace FoundPrice
