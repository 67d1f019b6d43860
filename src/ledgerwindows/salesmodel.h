#pragma once

#include "ledger/costbasis.h"

#include <QAbstractTableModel>
#include <QHash>

#include <array>

// The profit of every sale (譲渡損益) as the cost basis works it out, one row a sale, and the
// sums per tax year (the year of 受渡日) and 口座区分.
class SalesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        SettlementDate,
        TradeDate,
        Name,
        Account,
        Broker,
        Quantity,
        Proceeds,
        Fee,
        UnitCost,
        Cost,
        Gain,
        ColumnCount
    };

    struct Total
    {
        int year = 0;
        AccountKind account = AccountKind::SpecifiedWithholding;
        qint64 gain = 0;
        int sales = 0;
    };

    explicit SalesModel(QObject *parent = nullptr);

    void setSales(const QList<CostBasis::Sale> &sales);
    // Per year, newest first, then per account in the order of the account kinds.
    const QList<Total> &totals() const { return m_totals; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static QString textOf(const CostBasis::Sale &sale, Column column);

    QList<CostBasis::Sale> m_sales;
    mutable QHash<int, std::array<QString, ColumnCount>> m_shown; // the rows painted, by row
    QList<Total> m_totals;
};
