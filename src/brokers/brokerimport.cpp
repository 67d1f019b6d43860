/*
 * Turns a downloaded file's bytes into a Preview without touching the ledger. BrokerFile picks the
 * shipped format whose header the file holds, and one BrokerRow built on that header reads each
 * non-blank row into a trade or a skipped line; the first row it cannot read refuses the whole
 * file. Only once every row is read are the specified accounts with unsaid withholding settled,
 * per broker and settlement year, from the user's choice, the file, the ledger or the row's own
 * account, in that order. Repeats of stored or earlier trades are then dropped and counted, and
 * the notes built from the counts. previewFile reads the bytes from a path and names that file in
 * a refusal.
 */
#include "brokers/brokerimport.h"

#include "brokers/brokerfile.h"
#include "brokers/brokerformat.h"
#include "brokers/brokernotes.h"
#include "brokers/brokerrow.h"
#include "store/filefailure.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <cerrno>

namespace {

// A broker's year: a specified account's withholding is chosen for a year, the year a trade is
// settled in (the year its gain is taxed).
QString yearKey(const QString &broker, int year)
{
    // The unit separator keeps the broker's name and the year apart in the key, so broker "B" and
    // 2024 give "B", U+001F, "2024" rather than running the two together.
    return broker + u'\x1f' + QString::number(year);
}

// Only these two kinds have a withholding to settle; any other account stays as the row read it,
// and stored trades of other kinds give no clue.
bool isSpecified(AccountKind kind)
{
    return kind == AccountKind::SpecifiedWithholding || kind == AccountKind::SpecifiedNoWithholding;
}

} // namespace

QStringList BrokerImport::formats()
{
    QStringList captions;
    for (const BrokerFormat &format : BrokerFormat::shipped())
        captions.append(format.caption);
    return captions;
}

BrokerImport::Preview BrokerImport::preview(const QByteArray &bytes, const QList<Trade> &stored,
                                            const QList<Withholding> &chosen)
{
    QStringList formatErrors;
    // Descriptions that failed to load do not stop the import; their errors are appended to a
    // refusal and to the notes of a successful preview.
    const QList<BrokerFormat> &formats = BrokerFormat::shipped(&formatErrors);
    Preview preview;
    // A refusal keeps only the caption of the recognised format (empty when no format matched) and
    // drops everything read so far, so a failed preview never carries trades.
    const auto fail = [&preview, &formatErrors](const QString &why) {
        Preview failed;
        failed.format = preview.format;
        failed.problem = BrokerNotes::refused(why);
        for (const QString &error : std::as_const(formatErrors))
            failed.problem += u'\n' + error;
        return failed;
    };
    const BrokerFile file = BrokerFile::read(bytes, formats);
    if (!file.ok)
        return fail(file.problem);
    preview.format = file.format->caption;

    // Every row read first: the withholding the file leaves unsaid is settled from all of them.
    BrokerRow reader(*file.format, file.rows[file.headerRow]);
    QList<Trade> read;
    QList<bool> unsaid;
    BrokerNotes::Skipped skipped;
    QHash<QString, AccountKind> fromFile;
    QHash<QString, bool> fromSale;
    // Rows after the header; a row whose every field is blank is passed over with neither a
    // problem nor a count.
    for (qsizetype r = file.headerRow + 1; r < file.rows.size(); ++r) {
        const QStringList &fields = file.rows[r];
        bool blank = true;
        for (const QString &field : fields) {
            if (!field.trimmed().isEmpty()) {
                blank = false;
                break;
            }
        }
        if (blank)
            continue;
        const int line = int(r + 1);
        const BrokerRow::Read row = reader.read(fields, line);
        // The first unreadable row refuses the file; trades read before it are discarded with the
        // partial preview.
        if (!row.problem.isEmpty())
            return fail(row.problem);
        if (row.kind == BrokerRow::Kind::Skipped) {
            // Skipped rows reach the user only as line numbers in the notes, grouped by kind.
            skipped.lines[row.skipped].append(line);
            continue;
        }
        const Trade &trade = row.trade;
        if (!row.unsaidWithholding && isSpecified(trade.account)) {
            // A sale says how the account is taxed; a purchase that says it too counts when no
            // sale of the year does.
            const QString key = yearKey(trade.broker, trade.settlementDate.year());
            const bool sale = trade.side == TradeSide::Sell;
            // A broker-year's first specified trade sets its account; a later sale replaces it
            // only while the stored one came from a purchase. So buy (withheld) then sell (not
            // withheld) gives not withheld, while sell then buy keeps the sale's account.
            if (!fromFile.contains(key) || (sale && !fromSale.value(key))) {
                fromFile.insert(key, trade.account);
                fromSale.insert(key, sale);
            }
        }
        read.append(trade);
        unsaid.append(row.unsaidWithholding);
    }

    // The unsaid accounts settled: as chosen, else from the file, else from the ledger (its
    // latest specified trade of the broker and year), else withheld.
    QHash<QString, AccountKind> fromLedger;
    QHash<QString, QDate> latest;
    // For each broker-year the stored specified trade with the latest trade date wins; the <= lets
    // a later trade in the list with the same date replace an earlier one.
    for (const Trade &trade : stored) {
        if (!isSpecified(trade.account))
            continue;
        const QString key = yearKey(trade.broker, trade.settlementDate.year());
        if (!latest.contains(key) || latest.value(key) <= trade.tradeDate) {
            latest.insert(key, trade.tradeDate);
            fromLedger.insert(key, trade.account);
        }
    }
    QHash<QString, AccountKind> fromChoice;
    // A later choice for the same broker and year replaces an earlier one.
    for (const Withholding &choice : chosen)
        fromChoice.insert(yearKey(choice.broker, choice.year), choice.account);
    QMap<QString, Unsaid> groups;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (!unsaid[i])
            continue;
        Trade &trade = read[i];
        const QString key = yearKey(trade.broker, trade.settlementDate.year());
        // The first unsaid trade of a broker-year settles its group, and every later one of that
        // year takes the same account; the last fallback is that first trade's own account, the
        // one its AccountRule gives.
        auto group = groups.find(key);
        if (group == groups.end()) {
            Unsaid settled;
            settled.broker = trade.broker;
            settled.year = trade.settlementDate.year();
            if (fromChoice.contains(key)) {
                settled.account = fromChoice.value(key);
                settled.source = Unsaid::Source::Chosen;
            } else if (fromFile.contains(key)) {
                settled.account = fromFile.value(key);
                settled.source = Unsaid::Source::File;
            } else if (fromLedger.contains(key)) {
                settled.account = fromLedger.value(key);
                settled.source = Unsaid::Source::Ledger;
            } else {
                settled.account = trade.account;
                settled.source = Unsaid::Source::Assumed;
            }
            group = groups.insert(key, settled);
        }
        trade.account = group->account;
        ++group->trades;
    }
    // QMap keeps the groups sorted by key, so the unsaid groups come out ordered by broker name
    // and then year.
    preview.unsaid = groups.values();

    QSet<QString> keys;
    // The duplicate check runs after settling, so each trade is compared under the account it will
    // be stored with.
    keys.reserve(stored.size() + read.size());
    for (const Trade &trade : stored)
        keys.insert(trade.duplicateKey());
    for (const Trade &trade : std::as_const(read)) {
        const QString key = trade.duplicateKey();
        // Keys grow as trades are taken, so of two equal rows in the file the second is the one
        // counted as a duplicate.
        if (keys.contains(key)) {
            ++preview.duplicates;
            continue;
        }
        keys.insert(key);
        preview.trades.append(trade);
    }

    preview.margin = int(skipped.lines.value(BrokerFormat::Skip::Margin).size());
    preview.transfersIn = int(skipped.lines.value(BrokerFormat::Skip::TransferIn).size());
    preview.transfersOut = int(skipped.lines.value(BrokerFormat::Skip::TransferOut).size());
    // The notes read preview.duplicates and preview.unsaid, so they can only be built once both
    // are set.
    preview.notes = BrokerNotes::notes(preview, skipped);
    preview.notes += formatErrors;
    preview.ok = true;
    return preview;
}

BrokerImport::Preview BrokerImport::previewFile(const QString &path, const QList<Trade> &stored,
                                                const QList<Withholding> &chosen)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // errno is cleared so the failure reason reflects only this open and read.
    errno = 0;
    bool read = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (read) {
        bytes = file.readAll();
        // A read error after a successful open counts as unreadable too.
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        Preview failed;
        failed.problem = u"ファイル「%1」を取り込めません。%2。"_qs.arg(
                             shown, FileFailure::reason(path, FileFailure::Access::Read, errno,
                                                        file.errorString()))
                         + BrokerNotes::unchanged();
        return failed;
    }
    Preview preview = BrokerImport::preview(bytes, stored, chosen);
    // A refusal from preview() begins with the generic "このファイルは"; it is replaced with the file's
    // native path so the message names the file.
    if (!preview.ok)
        preview.problem.replace(u"このファイルは"_qs, u"ファイル「%1」は"_qs.arg(shown));
    return preview;
}
