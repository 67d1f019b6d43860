#pragma once

#include "ledger/trade.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The ledger's trades as comma-separated values: a header of the ledger's Japanese column
// captions, then one trade a row with its stored values (ISO dates, plain numbers, the
// captions of its account and side). UTF-8 with a byte-order mark and CR LF, texts that a
// spreadsheet would take for a formula marked as text, as every export of the program writes.
// BrokerImport reads the file back.
class LedgerCsv
{
public:
    // The ledger's caption in the file menu's choice of tables (its table is
    // TradeStore::tableName).
    static const QString caption; // "取引履歴"

    static const QStringList &header();
    static QStringList row(const Trade &trade);
    // The whole file: byte-order mark, header and every trade.
    static QByteArray write(const QList<Trade> &trades);

    // Called with the trades written and the trades in all; returns false to stop.
    using Progress = std::function<bool(int done, int total)>;

    // Exports the ledger of the database file `databasePath` to `target`, which takes its new
    // content in one step at the end: on failure or cancel an earlier file of that name stays
    // as it was. `records` (when given) receives how many trades were written.
    static bool exportFile(const QString &databasePath, const QString &target,
                           const Progress &progress, QString *error, bool *cancelled = nullptr,
                           int *records = nullptr);
};
