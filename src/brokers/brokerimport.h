#pragma once

#include "ledger/trade.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TradeStore;

// Brings the trade histories brokers let their customers download into the ledger, and the
// ledger's own CSV export back in. The kind of file is told by its header row, whatever its
// encoding (UTF-8 with or without a byte-order mark, or CP932 as the brokers write): each kind
// is described by a data file of its own (BrokerFormat), read by one reader (BrokerFile finds
// the header, BrokerRow reads a row into a trade).
//
// An import is all or nothing: preview() checks every row first and refuses the whole file at
// the first row that is not a trade it can read, naming the line and the column. Trades the
// ledger holds already (Trade::duplicateKey) and repeats within the file are skipped and
// counted, as are the rows that are no cash trade (margin trades, shares moved in or out),
// named by line. Nothing is written until write() stores the trades of a preview in one
// transaction.
//
// A specified account whose rows leave the withholding unsaid (purchases in a file that shows
// 源泉 / 申告 only on sales, or a file without such a column) is settled for each broker and
// year the trades are settled in: from the same broker's specified trades of that year in the
// file, else from those the ledger holds, else 特定・源泉徴収あり, which the user may change
// before anything is written (ask()).
class BrokerImport
{
public:
    // The withholding of a broker's specified account in a year, as the user chose it.
    struct Withholding
    {
        QString broker;
        int year = 0;
        AccountKind account = AccountKind::SpecifiedWithholding;
    };

    // Trades of one broker and year whose specified account the file leaves unsaid, and how
    // the import settled them.
    struct Unsaid
    {
        enum class Source { File, Ledger, Assumed, Chosen };
        QString broker;
        int year = 0;
        int trades = 0;
        AccountKind account = AccountKind::SpecifiedWithholding;
        Source source = Source::Assumed;
    };

    // What an import would do, before anything is written.
    struct Preview
    {
        bool ok = false;
        QString problem;      // when not ok: where and why the file cannot be imported
        QString format;       // the kind of file recognised ("SBI証券 約定履歴")
        QList<Trade> trades;  // to add, in the file's order
        int duplicates = 0;   // already in the ledger, or earlier in the same file
        int margin = 0;       // margin rows skipped
        int transfersIn = 0;  // 入庫 rows skipped
        int transfersOut = 0; // 出庫 rows skipped
        QList<Unsaid> unsaid;
        QStringList notes; // what the user should know about the rows taken or skipped
    };

    // Reads a file's bytes against the trades the ledger holds; `chosen` settles the
    // withholding of the brokers and years it names.
    static Preview preview(const QByteArray &bytes, const QList<Trade> &stored,
                           const QList<Withholding> &chosen = {});
    // The same for the file at `path`; a file that cannot be read gives a problem naming it.
    static Preview previewFile(const QString &path, const QList<Trade> &stored,
                               const QList<Withholding> &chosen = {});

    // The preview of the file at `path` after asking the user, through the program's dialogs
    // over `parent`, how each specified account that nothing settled is taxed; `cancelled` is
    // set when the user cancels one of the questions.
    static Preview previewAsking(const QString &path, const QList<Trade> &stored, QWidget *parent,
                                 bool *cancelled);

    // The text a preview dialog shows: the kind of file, the counts and the notes, and the
    // question whether to import (or why nothing is to be imported).
    static QString summary(const Preview &preview);

    struct Written
    {
        bool ok = false;
        bool cancelled = false; // the user pressed 中止: nothing was written
        int added = 0;
        QString message; // what the user is told at the end
    };

    // Stores the trades of `preview` in `store` (open) in one transaction, showing the progress
    // through the program's dialogs over `parent`; 中止 stores none of them.
    static Written write(TradeStore &store, const Preview &preview, QWidget *parent);

    // The kinds of file known, by their captions.
    static QStringList formats();
};
