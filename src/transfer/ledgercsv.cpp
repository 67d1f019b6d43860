/*
 * Writes the trade ledger as CSV in the form every export of the program shares, either as one
 * buffer (write) or streamed to a file (exportFile). header and row give the fields; CsvWriter
 * turns them into bytes. exportFile checks the target, reads every trade from a TradeStore, then
 * hands CsvExport::saveFile a body that writes them in chunks with progress, so the file only
 * takes its new content when every trade has been written.
 */
#include "transfer/ledgercsv.h"

#include "ledger/tradestore.h"
#include "transfer/csvexport.h"
#include "csv/csvwriter.h"

#include <cerrno>

namespace {

// Trades gathered before they go to the file: the progress moves after each such chunk.
constexpr int rowsPerChunk = 1000;

// An absent rate or withheld tax becomes an empty cell rather than a zero.
QString optional(const std::optional<Decimal> &value)
{
    return value ? value->toString() : QString();
}

} // namespace

const QString LedgerCsv::caption = u"取引履歴"_qs;

const QStringList &LedgerCsv::header()
{
    static const QStringList header
        = {u"約定日"_qs,     u"受渡日"_qs, u"証券会社"_qs, u"口座区分"_qs, u"銘柄コード"_qs,
           u"銘柄名"_qs,     u"売買"_qs,   u"数量"_qs,     u"単価"_qs,     u"通貨"_qs,
           u"為替レート"_qs, u"手数料"_qs, u"税額"_qs,     u"メモ"_qs};
    return header;
}

QStringList LedgerCsv::row(const Trade &trade)
{
    // Numbers go out in their plain form, so that a spreadsheet sums them; every text that a
    // spreadsheet would take for a formula is marked as text.
    return {trade.tradeDate.toString(Qt::ISODate),
            trade.settlementDate.toString(Qt::ISODate),
            CsvWriter::neutralised(trade.broker),
            AccountKinds::caption(trade.account),
            CsvWriter::neutralised(trade.code),
            CsvWriter::neutralised(trade.name),
            TradeSides::caption(trade.side),
            trade.quantity.toString(),
            trade.unitPrice.toString(),
            CsvWriter::neutralised(trade.currency),
            optional(trade.rate),
            trade.fee.toString(),
            optional(trade.withheldTax),
            CsvWriter::neutralised(trade.memo)};
}

// Builds the whole file in memory at once; exportFile writes the same bytes in chunks instead.
QByteArray LedgerCsv::write(const QList<Trade> &trades)
{
    QByteArray out = CsvWriter::byteOrderMark();
    CsvWriter::appendRow(out, header());
    for (const Trade &trade : trades)
        CsvWriter::appendRow(out, row(trade));
    return out;
}

bool LedgerCsv::exportFile(const QString &databasePath, const QString &target,
                           const Progress &progress, QString *error, bool *cancelled, int *records)
{
    if (cancelled)
        *cancelled = false;
    if (!CsvExport::acceptsTarget(databasePath, target, error))
        return false;
    // The store is scoped so that it goes out of scope before the file is written.
    QList<Trade> trades;
    {
        TradeStore store;
        if (!store.open(databasePath) || !store.readAll(&trades)) {
            if (error)
                *error = store.errorString();
            return false;
        }
    }
    const int total = int(trades.size());
    // `why` is left unset, so a failed write is put down to `out`.
    const auto body = [&](QIODevice *out, QString *, bool *stopped) {
        QByteArray chunk = CsvWriter::byteOrderMark();
        CsvWriter::appendRow(chunk, header());
        // The loop runs total + 1 times so that done == total flushes the last chunk. For 2500
        // trades the chunks go out at 1000, 2000 and 2500; the byte-order mark and header leave
        // with the first. With no trades, the one pass at 0 writes just the mark and header.
        for (int done = 0; done <= total; ++done) {
            if (done == total || (done > 0 && done % rowsPerChunk == 0)) {
                // Cleared so that errno after a failed write is the write's own.
                errno = 0;
                if (out->write(chunk) != chunk.size())
                    return false;
                chunk.clear();
                // Progress is reported only after a chunk has gone out; a stop marks `stopped`, so
                // that saveFile keeps the earlier file.
                if (progress && !progress(done, total)) {
                    *stopped = true;
                    return false;
                }
            }
            if (done < total)
                CsvWriter::appendRow(chunk, row(trades[done]));
        }
        return true;
    };
    if (!CsvExport::saveFile(target, body, error, cancelled))
        return false;
    // `records` is set only once the file has been saved.
    if (records)
        *records = total;
    return true;
}
