/*
 * Writes a preview's trades into the store while a progress dialog shows, then turns the outcome
 * into a user message. The outcome is one of four: the preview's own problem, nothing to add,
 * cancelled, or failed with the store's error. Otherwise it reports the count added.
 */
#include "brokers/brokerimport.h"

#include "brokers/brokernotes.h"
#include "ledger/tradestore.h"
#include "widgets/dialogs.h"

// The last step of an import: the trades of a preview into the ledger, in one transaction.

BrokerImport::Written BrokerImport::write(TradeStore &store, const Preview &preview,
                                          QWidget *parent)
{
    Written written;
    // A preview that failed hands on its own problem without the store being touched.
    if (!preview.ok) {
        written.message = preview.problem;
        return written;
    }
    QList<Trade> trades = preview.trades;
    // An empty preview counts as a success with nothing added.
    if (trades.isEmpty()) {
        written.ok = true;
        written.message = u"取引履歴に追加する取引はありません。"_qs;
        return written;
    }
    ProgressDialogSettings shown;
    shown.title = u"取引履歴の取り込み"_qs;
    shown.text = u"%1 件の取引を取引履歴に書き込んでいます..."_qs.arg(trades.size());
    shown.objectName = u"tradeImportProgress"_qs;
    std::unique_ptr<WorkProgress> progress = Dialogs::current().progress(parent, shown);
    bool cancelled = false;
    const bool ok = store.insertAll(
        trades, [&progress](int done, int total) { return progress->step(done, total); },
        &cancelled);
    // The dialog is closed before any message is built, so it is gone on every path below.
    progress.reset();
    if (cancelled) {
        written.cancelled = true;
        written.message = u"取り込みを中止しました。"_qs + BrokerNotes::unchanged();
        return written;
    }
    if (!ok) {
        QString why = store.errorString();
        // Trailing 。 marks are chopped because the format adds its own 。 after %1, which would
        // otherwise double it.
        while (why.endsWith(u'。'))
            why.chop(1);
        written.message = u"取引を書き込めません。%1。"_qs.arg(why) + BrokerNotes::unchanged();
        return written;
    }
    written.ok = true;
    written.added = int(trades.size());
    written.message = u"取引履歴に %1 件の取引を追加しました。"_qs.arg(written.added);
    return written;
}
