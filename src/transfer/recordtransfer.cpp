/*
 * Runs the file menu's CSV export, CSV import and database backup for whichever window is in
 * front. It follows focus changes to remember the last table shown and proposes that table when
 * asking which one to use. Each command first stores the records open in visible windows, or
 * refuses an import while a window shows the target table. It then hands the work to CsvExport,
 * LedgerCsv, CsvImport, BrokerImport or DatabaseBackup behind a progress dialog, and reports the
 * result in a message.
 */
#include "transfer/recordtransfer.h"

#include "ledger/tradestore.h"
#include "rules/rulesetchoice.h"
#include "store/databasebackup.h"
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "brokers/brokerimport.h"
#include "transfer/csvexport.h"
#include "transfer/csvimport.h"
#include "transfer/ledgercsv.h"
#include "transfer/tableresults.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

namespace {

const QString exportTitle = u"CSV 書き出し"_qs;
const QString importTitle = u"CSV 読み込み"_qs;
const QString backupTitle = u"バックアップ"_qs;
const QString csvFilter = u"CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*"_qs;

// Only visible top-level windows are searched, and every RecordNavigator anywhere beneath them
// counts.
QList<RecordNavigator *> openNavigators()
{
    QList<RecordNavigator *> navigators;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        navigators += window->findChildren<RecordNavigator *>();
    }
    return navigators;
}

// The tables the file menu offers: the calculators' in the order of the simulation menu, then
// the trade ledger.
QStringList offeredTables()
{
    return TableResults::tableNames() + QStringList{TradeStore::tableName};
}

// Whether the ledger's window is open: it would go on showing the trades as they were.
bool ledgerWindowOpen()
{
    // The ledger window is recognised only by its object name matching the ledger's table name.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->objectName() == TradeStore::tableName)
            return true;
    }
    return false;
}

QString captionOf(const QString &table)
{
    return table == TradeStore::tableName ? LedgerCsv::caption : TableResults::caption(table);
}

} // namespace

// The window is the QObject parent, so this object lives as long as the window does.
RecordTransfer::RecordTransfer(QWidget *window, RuleSetChoice *ruleSets)
    : QObject(window)
    , m_window(window)
    , m_ruleSets(ruleSets)
{
    // Every focus change updates m_lastTable, so chooseTable can propose the table of the window
    // last active.
    connect(qApp, &QApplication::focusChanged, this, &RecordTransfer::noteActiveWindow);
}

void RecordTransfer::noteActiveWindow()
{
    if (QWidget *active = QApplication::activeWindow()) {
        // A window that maps to no table gives an empty name and leaves m_lastTable as it was.
        const QString table = active->objectName() == TradeStore::tableName
                                  ? TradeStore::tableName
                                  : TableResults::tableOfWindow(active->objectName());
        if (!table.isEmpty())
            m_lastTable = table;
    }
}

QString RecordTransfer::chooseTable(const QString &title, const QString &text)
{
    const QStringList tables = offeredTables();
    ChoiceDialogSettings settings;
    settings.title = title;
    settings.text = text;
    for (const QString &table : tables)
        settings.options.append(u"%1 (%2)"_qs.arg(captionOf(table), table));
    // indexOf gives -1 when m_lastTable is empty or not offered; qMax turns that into 0, the first
    // table.
    settings.proposed = int(qMax<qsizetype>(0, tables.indexOf(m_lastTable)));
    const int chosen = Dialogs::current().choice(m_window, settings);
    // A cancelled dialog gives -1 and so an empty name, which the callers treat as "do nothing".
    return chosen < 0 ? QString() : tables.value(chosen);
}

// Writes the record being edited in each open navigator to the database, so that an export or
// backup includes unsaved edits.
void RecordTransfer::storeOpenRecords()
{
    const QList<RecordNavigator *> navigators = openNavigators();
    for (RecordNavigator *navigator : navigators) {
        if (navigator->isOpen())
            navigator->storeCurrent();
    }
}

// Compares each visible navigator's record source with `table`.
bool RecordTransfer::windowOpenOn(const QString &table)
{
    const QList<RecordNavigator *> navigators = openNavigators();
    for (RecordNavigator *navigator : navigators) {
        if (navigator->recordSource() == table)
            return true;
    }
    return false;
}

void RecordTransfer::exportTable()
{
    const QString table = chooseTable(exportTitle, u"書き出す表を選んでください。"_qs);
    if (table.isEmpty())
        return;
    FileDialogSettings settings;
    settings.title = exportTitle;
    settings.fileName = table + u".csv"_qs;
    settings.filter = csvFilter;
    const QString target = Dialogs::current().saveFileName(m_window, settings);
    if (target.isEmpty())
        return;
    // Stored only after a file is chosen, so that cancelling the dialogs leaves the windows
    // untouched.
    storeOpenRecords();

    ProgressDialogSettings shown;
    shown.title = exportTitle;
    shown.text = u"%1を書き出しています..."_qs.arg(captionOf(table));
    shown.objectName = u"exportProgress"_qs;
    std::unique_ptr<WorkProgress> progress = Dialogs::current().progress(m_window, shown);
    // The dialog's step result is passed straight back, so a press of its cancel button stops the
    // export.
    const auto step = [&progress](int done, int total) {
        return progress->step(done, total);
    };
    QString error;
    bool cancelled = false;
    int records = 0;
    // Without a rule set chooser the results are computed under RuleSet::Described.
    const RuleSet rules = m_ruleSets ? m_ruleSets->rules() : RuleSet::Described;
    const bool ok = table == TradeStore::tableName
                        ? LedgerCsv::exportFile(SimDatabase::programFile(), target, step, &error,
                                                &cancelled, &records)
                        : CsvExport::exportFile(SimDatabase::programFile(), table, rules, target,
                                                step, &error, &cancelled, &records);
    // The progress dialog is closed before any message is shown.
    progress.reset();
    // Cancellation is checked before failure, since a cancelled export also returns false.
    if (cancelled) {
        showMessage(m_window,
                    u"書き出しを取り消しました。ファイル「%1」は変更していません。"_qs.arg(
                        QDir::toNativeSeparators(target)));
        return;
    }
    if (!ok) {
        showMessage(m_window, error);
        return;
    }
    showMessage(m_window,
                u"%1の %2 件の%3をファイル「%4」に書き出しました。"_qs.arg(captionOf(table))
                    .arg(records)
                    .arg(table == TradeStore::tableName ? u"取引"_qs : u"レコード"_qs)
                    .arg(QDir::toNativeSeparators(target)));
}

void RecordTransfer::importTable()
{
    const QString table = chooseTable(importTitle, u"読み込む先の表を選んでください。"_qs);
    if (table.isEmpty())
        return;
    // The ledger takes a different path: only the ledger window is checked, and BrokerImport reads
    // the file.
    if (table == TradeStore::tableName) {
        if (ledgerWindowOpen()) {
            showMessage(m_window, u"%1のウィンドウが開いています。ウィンドウを閉じてから"
                                  u"読み込んでください。"_qs.arg(LedgerCsv::caption));
            return;
        }
        importTrades();
        return;
    }
    // A window on the table would go on showing, and storing into, records as they were.
    if (windowOpenOn(table)) {
        showMessage(
            m_window,
            u"%1のウィンドウが開いています。ウィンドウを閉じてから読み込んでください。"_qs.arg(
                TableResults::caption(table)));
        return;
    }
    FileDialogSettings settings;
    settings.title = importTitle;
    settings.filter = csvFilter;
    const QString source = Dialogs::current().openFileName(m_window, settings);
    if (source.isEmpty())
        return;

    // Option 0 maps to EmptyRecordsFirst and option 1 to Append; a cancel ends the import.
    ChoiceDialogSettings where;
    where.title = importTitle;
    where.text = u"読み込んだレコードをどこに置きますか。"_qs;
    where.options = {u"空のレコードから順に置き換え、残りは最後のレコードの後に追加する"_qs,
                     u"すべて最後のレコードの後に追加する"_qs};
    where.proposed = 0;
    const int placement = Dialogs::current().choice(m_window, where);
    if (placement < 0)
        return;

    ProgressDialogSettings shown;
    shown.title = importTitle;
    shown.text = u"%1に読み込んでいます..."_qs.arg(TableResults::caption(table));
    shown.objectName = u"importProgress"_qs;
    std::unique_ptr<WorkProgress> progress = Dialogs::current().progress(m_window, shown);
    // The callback forwards CsvImport's 0 to 1000 scale, and its return value lets the dialog stop
    // the import before anything is written.
    const CsvImport::Outcome outcome = CsvImport::importFile(
        SimDatabase::programFile(), table, source,
        placement == 0 ? SimDatabase::Placement::EmptyRecordsFirst : SimDatabase::Placement::Append,
        [&progress](qint64 done, qint64 total) { return progress->step(done, total); });
    progress.reset();
    if (!outcome.ok) {
        showMessage(m_window, outcome.message);
        return;
    }
    // The total is filled plus appended: 3 records written into empty ones and 5 appended report
    // 8.
    showMessage(m_window,
                u"%1に %2 件のレコードを読み込みました（空のレコードへ %3 件、追加 %4 件）。"_qs
                    .arg(TableResults::caption(table))
                    .arg(outcome.filled + outcome.appended)
                    .arg(outcome.filled)
                    .arg(outcome.appended));
}

// The trades already stored are read first and handed to the preview; if they cannot be read,
// nothing is previewed.
void RecordTransfer::importTrades()
{
    FileDialogSettings settings;
    settings.title = importTitle;
    settings.filter = csvFilter;
    const QString source = Dialogs::current().openFileName(m_window, settings);
    if (source.isEmpty())
        return;
    TradeStore store;
    QList<Trade> stored;
    if (!store.open(SimDatabase::programFile()) || !store.readAll(&stored)) {
        showMessage(m_window, store.errorString());
        return;
    }
    bool cancelled = false;
    const BrokerImport::Preview preview
        = BrokerImport::previewAsking(source, stored, m_window, &cancelled);
    // A cancel during the preview's questions ends silently, with no message.
    if (cancelled)
        return;
    // With nothing to import, or a failed preview, only the summary is shown and no question is
    // asked.
    if (!preview.ok || preview.trades.isEmpty()) {
        showMessage(m_window, BrokerImport::summary(preview));
        return;
    }
    // The summary is asked as a question with Yes as default; anything but Yes writes nothing.
    if (Dialogs::current().questionWithDefault(m_window, BrokerImport::summary(preview),
                                               importTitle, QMessageBox::Yes | QMessageBox::No,
                                               QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    showMessage(m_window, BrokerImport::write(store, preview, m_window).message);
}

void RecordTransfer::backup()
{
    const QString source = SimDatabase::programFile();
    FileDialogSettings settings;
    settings.title = backupTitle;
    // The proposed name is the database's base name, a dash, today's date as yyyyMMdd and its
    // suffix, so that backups on different days do not share a name.
    settings.fileName = u"%1-%2.%3"_qs.arg(QFileInfo(source).completeBaseName(),
                                           QDate::currentDate().toString(u"yyyyMMdd"_qs),
                                           QFileInfo(source).suffix());
    settings.filter = u"データベース ファイル (*.db)|*.db|すべてのファイル (*.*)|*"_qs;
    const QString target = Dialogs::current().saveFileName(m_window, settings);
    if (target.isEmpty())
        return;
    // Open edits are stored first so that the copy holds them.
    storeOpenRecords();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = DatabaseBackup::copy(source, target, &error);
    // The wait cursor is restored before either message, so a message never shows under it.
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        showMessage(m_window, error);
        return;
    }
    showMessage(m_window, u"データベースをファイル「%1」にバックアップしました。"_qs.arg(
                              QDir::toNativeSeparators(target)));
}
