#pragma once

#include "ledger/trade.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QSqlError;

// The table `torihiki` of kanelogica.db: the user's trades. Opening an older file adds the table
// (in one transaction, touching none of the calculator tables); a new file is made as the
// calculators make it, and gains the table the same way. Every column is TEXT (dates ISO,
// amounts as Decimal::toString, kinds as their captions). One connection of its own.
class TradeStore
{
public:
    static const QString tableName;      // "torihiki"
    static const QStringList &columns(); // in the order of the table

    TradeStore();
    ~TradeStore();
    TradeStore(const TradeStore &) = delete;
    TradeStore &operator=(const TradeStore &) = delete;

    // Opens (making the file or the table when missing). False with errorString() in the
    // user's words; the file is left as it was.
    bool open(const QString &path);
    void close();
    bool isOpen() const;
    QString errorString() const;

    // The number of trades, or -1 with errorString() when it cannot be read.
    int count();
    // Every trade in rowid order; false with errorString() when the read fails.
    bool readAll(QList<Trade> *trades);
    // Stores a new trade (its id set on success) / rewrites one / deletes one.
    bool insert(Trade &trade);
    bool update(const Trade &trade);
    bool remove(qint64 id);
    // Writes all of `trades` in one transaction, or none on failure or when `progress`
    // returns false (then `cancelled` is set). Ids are set on success.
    bool insertAll(QList<Trade> &trades,
                   const std::function<bool(int done, int total)> &progress = {},
                   bool *cancelled = nullptr);

    // What keeps a trade out of the table ("約定日がありません"), or nothing.
    static QString problemOf(const Trade &trade);
    // The column that holds the value of a caption ("数量" -> "suuryou"); empty for none.
    static QString columnOf(const QString &caption);

private:
    struct Private;
    bool addTable();
    bool failOpen(const QSqlError &error);
    bool fail(const QSqlError &error);
    bool fail(const QString &why);

    std::unique_ptr<Private> d;
};
