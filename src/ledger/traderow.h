#pragma once

#include "ledger/trade.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// A row of the table `torihiki` made a Trade, from its cells as the file holds them (UTF-8
// bytes). A long read meets the same few brokers, issues and currencies on row after row: each
// text is made once and shared by every trade that holds it, and the plain forms the table
// stores (ISO dates, Decimal::toString amounts, the captions) are read straight from the bytes;
// anything else is read as a QString the way a person's text is.
class TradeRow
{
public:
    // One cell: its bytes, or null. The bytes stay the caller's.
    struct Cell
    {
        const char *data = nullptr;
        qsizetype size = 0;
        bool null = true;
        QString text() const;
    };

    // `cells` holds the table's columns in the order of TradeStore::columns(). Nothing, with
    // the caption of the first column that holds no such value in `badColumn`, when the row
    // cannot be read.
    std::optional<Trade> read(qint64 rowid, const Cell *cells, QString *badColumn);

private:
    // The shared text of `cell`.
    QString shared(const Cell &cell);

    QHash<QByteArray, QString> m_texts;
};
