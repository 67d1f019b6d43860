#pragma once

#include "ledger/trade.h"

#include <QList>
#include <QString>

// The cost of shares sold, the Japanese way (総平均法に準ずる方法), and what is left held.
namespace CostBasis {

// The pool an average is kept in: a 銘柄 in one account. Specified accounts (with or without
// withholding) are one pool per broker; general accounts are pooled per 銘柄 across brokers;
// each NISA allowance is a pool per broker.
struct PoolKey
{
    QString security;                                        // 銘柄コード, else 銘柄名
    AccountKind account = AccountKind::SpecifiedWithholding; // both specified kinds pool under
                                                             // SpecifiedWithholding
    QString broker;                                          // empty for 一般
    bool operator==(const PoolKey &) const = default;
};

struct Sale
{
    qint64 tradeId = 0;
    PoolKey pool;
    AccountKind account = AccountKind::SpecifiedWithholding; // the sale's own 口座区分
    QString broker;
    QString name; // 銘柄名
    QDate tradeDate;
    QDate settlementDate;
    int taxYear = 0; // the year of 受渡日
    Decimal quantity;
    qint64 proceeds = 0;                // yen: quantity x price (x TTB), cut to the yen
    qint64 fee = 0;                     // yen: fee (x TTB), cut to the yen
    qint64 unitCost = 0;                // yen, rounded up
    qint64 cost = 0;                    // unitCost x quantity
    qint64 gain = 0;                    // proceeds - fee - cost
    std::optional<Decimal> reportedTax; // the broker's 税額, when the ledger holds it
};

struct Holding
{
    PoolKey pool;
    QString name;
    QString currency;
    Decimal quantity;
    qint64 bookValue = 0;       // yen
    qint64 averageCost() const; // bookValue / quantity, rounded up to the yen; 0 when none held
};

} // namespace CostBasis

// Texts, dates and numbers only: the lists of a long ledger grow by moving their memory.
Q_DECLARE_TYPEINFO(CostBasis::PoolKey, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(CostBasis::Sale, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(CostBasis::Holding, Q_RELOCATABLE_TYPE);

namespace CostBasis {

struct Result
{
    QList<Sale> sales;       // in the order they were worked
    QList<Holding> holdings; // pools with shares held
    QString error;           // empty, or the message naming the row that could not be worked
                             // (a sale of more than is held)
    qint64 errorTradeId = 0;
};

// Works through `trades` (any order): by 約定日, a day's purchases before its sales.
Result compute(const QList<Trade> &trades);

} // namespace CostBasis
