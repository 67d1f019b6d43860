#pragma once

#include "brokers/brokerformat.h"
#include "ledger/decimal.h"
#include "ledger/trade.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the rows of a broker's file after its header, one at a time, by the file's format:
// a row is a purchase or a sale made into a Trade, or a row skipped for a reason of the format
// (a margin trade, shares moved in or out), or a problem naming the line and the column.
class BrokerRow
{
public:
    enum class Kind { Trade, Skipped };

    struct Read
    {
        QString problem; // empty when the row could be read
        Kind kind = Kind::Trade;
        Trade trade;                     // a purchase or a sale
        BrokerFormat::Skip skipped = {}; // what a skipped row is
        bool unsaidWithholding = false;  // a specified account the row says no more of
    };

    BrokerRow(const BrokerFormat &format, const QStringList &header);

    // Reads `fields`, the row on `line` of the file (1-based).
    Read read(const QStringList &fields, int line);

private:
    struct Positions
    {
        int tradeDate = -1;
        int settlementDate = -1;
        int broker = -1;
        int account = -1;
        int withholding = -1;
        int code = -1;
        int name = -1;
        int side = -1;
        int quantity = -1;
        int price = -1;
        int currency = -1;
        int rate = -1;
        QList<int> fees;
        int tax = -1;
        int memo = -1;
        QList<int> skips; // the column of each skip rule
        int last = -1;    // the rightmost column used
    };

    QString text(int column) const;
    QString plain(int column) const;
    QString field(int column) const;
    QString problem(int column, const QString &why) const;
    QString date(int column, QDate *date) const;
    QString number(int column, std::optional<Decimal> *value) const;
    QString account(AccountKind *kind, bool *unsaid) const;

    const BrokerFormat &m_format;
    const QStringList &m_header;
    Positions m_at;
    QSet<QString> m_emptyMarks;
    const QStringList *m_fields = nullptr;
    int m_line = 0;
};
