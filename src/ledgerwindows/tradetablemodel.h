#pragma once

#include "ledger/trade.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

#include <array>

// The user's trades as the table of the window 取引履歴 shows them: one row a trade, one column
// a field, in the order of the table `torihiki`. The model holds the list the store read; the
// view asks only for the rows it paints, so a history of any length opens at once.
class TradeTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        TradeDate,
        SettlementDate,
        Broker,
        Account,
        Code,
        Name,
        Side,
        Quantity,
        UnitPrice,
        Currency,
        Rate,
        Fee,
        WithheldTax,
        Memo,
        ColumnCount
    };

    // The value a column sorts by: dates as dates, amounts as their exact count of millionths.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit TradeTableModel(QObject *parent = nullptr);

    void setTrades(QList<Trade> trades);
    const QList<Trade> &trades() const { return m_trades; }
    const Trade &trade(int row) const { return m_trades.at(row); }
    // The row of the trade stored under `id`, or -1.
    int rowOf(qint64 id) const;

    // Keeping the model in step with the store, one change at a time.
    void append(const Trade &trade);
    void replace(const Trade &trade);
    void remove(qint64 id);

    static QString caption(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static QString textOf(const Trade &trade, Column column);

    QList<Trade> m_trades;
    mutable QHash<int, std::array<QString, ColumnCount>> m_shown; // the rows painted, by row
};

// The rows of 取引履歴 the filters let through, sorted by the header the user clicked: the year
// of 受渡日, one 口座区分, and a text found in the 銘柄コード or 銘柄名.
class TradeFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TradeFilterModel(QObject *parent = nullptr);

    // 0 lets every year through.
    void setYear(int year);
    // No value lets every account through.
    void setAccount(std::optional<AccountKind> account);
    void setSecurityText(const QString &text);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_year = 0;
    std::optional<AccountKind> m_account;
    QString m_text;
};
