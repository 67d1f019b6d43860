#pragma once

#include "ledger/costbasis.h"

#include <QAbstractTableModel>
#include <QHash>

// What the user holds, one row a pool of the cost basis (a 銘柄 in one account), with the
// average unit cost and the book value the ledger works out. The user may type a current price
// (and, for a foreign share, the TTB a sale would get); the row then shows what the holding is
// worth and the profit before tax and after today's tax. The typed prices are not stored: they
// stay while the window is open and are kept across a change of the trades.
class HoldingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Code,
        Name,
        Account,
        Broker,
        Currency,
        Quantity,
        AverageCost,
        BookValue,
        CurrentPrice,
        CurrentRate,
        MarketValue,
        GainBeforeTax,
        GainAfterTax,
        ColumnCount
    };

    // One holding as the view shows it.
    struct Row
    {
        CostBasis::Holding holding;
        AccountKind account = AccountKind::SpecifiedWithholding; // of its latest trade
        QString code;
        std::optional<Decimal> lastPurchaseRate; // TTS of its latest purchase (foreign only)
        QDate lastPurchaseDate;                  // 約定日 of its latest purchase
    };

    explicit HoldingsModel(QObject *parent = nullptr);

    // The holdings of `result`, described from the trades they came from.
    void setHoldings(const CostBasis::Result &result, const QList<Trade> &trades);

    const Row &holding(int row) const { return m_rows.at(row); }

    // Worth of the holding at the typed price, and its profit before and after the tax of the
    // law in force today: nothing while no price (or, for a foreign share, no rate) is typed.
    std::optional<qint64> marketValue(int row) const;
    std::optional<qint64> gainBeforeTax(int row) const;
    std::optional<qint64> gainAfterTax(int row) const;

    static QString caption(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A typed price or rate was refused; the text names the column.
    void inputRefused(const QString &message);

private:
    static QString keyOf(const CostBasis::PoolKey &pool);

    // A row's key of the typed prices and its texts that only the trades change.
    struct Shown
    {
        QString key;
        QString quantity;
        QString averageCost;
        QString bookValue;
    };

    QList<Row> m_rows;
    QList<Shown> m_shown; // beside m_rows
    QHash<QString, Decimal> m_prices; // by pool
    QHash<QString, Decimal> m_rates;  // by pool
};

// The pool of the cost basis a trade belongs to.
CostBasis::PoolKey poolOf(const Trade &trade);
