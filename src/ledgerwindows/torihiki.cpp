/*
 * Keeps a window over the stored trades with three tabs: the filterable trade list, the holdings
 * and the sales with their yearly sums. Trades are read from the store into TradeTableModel, and
 * TradeFilterModel sits between it and the trades view. Each change is first checked by computing
 * the cost basis of the would-be list. Only then is it written to the store, mirrored in the model
 * and pushed onto an undo list. After any change, recompute, fillYears and updateButtons run in
 * that order and tradesChanged is emitted. A holding's context menu hands a HoldingSimulation to
 * the domestic or foreign simulation through signals.
 */
#include "ledgerwindows/torihiki.h"

#include "brokers/brokerimport.h"
#include "ledgerwindows/holdingsmodel.h"
#include "ledgerwindows/salesmodel.h"
#include "ledgerwindows/tradeeditdialog.h"
#include "ledgerwindows/tradetablemodel.h"
#include "numbers/boxtext.h"
#include "store/simdatabase.h"
#include "taxyear/taxrules.h"
#include "widgets/dialogs.h"
#include "widgets/menuwindow.h"
#include "widgets/toplevelwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a whole-row-selecting table without word wrap or row header, whose rows all have the
// font's height plus 8 pixels.
QTableView *makeTable(QWidget *parent, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // Every row one line high: the view never measures a row it does not paint.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// Column widths from the captions and a typical figure, so that no row is measured.
void sizeColumns(QTableView *view, const QList<int> &widths)
{
    // Widths are given in characters and measured by the digit zero: with a 7-pixel zero, a width
    // of 9 gives 9 × 7 + 16 = 79 pixels.
    const int unit = view->fontMetrics().horizontalAdvance(u"0"_qs);
    for (qsizetype i = 0; i < widths.size(); ++i)
        view->setColumnWidth(int(i), widths.at(i) * unit + 16);
}

// One line naming a trade in the delete question: date, name (or the code when the name is empty),
// side and quantity.
QString describe(const Trade &trade)
{
    return u"%1 %2 %3 %4"_qs.arg(trade.tradeDate.toString(u"yyyy/MM/dd"_qs),
                                 trade.name.isEmpty() ? trade.code : trade.name,
                                 TradeSides::caption(trade.side), trade.quantity.toString());
}

} // namespace

torihiki::torihiki(const QString &databasePath, QWidget *parent)
    : QWidget(parent)
    , m_databasePath(databasePath)
{
    setObjectName(u"torihiki"_qs);
    setWindowTitle(u"取引履歴"_qs);
    // The models exist before buildForm, because the form sets them on its views and connects to
    // them.
    m_trades = new TradeTableModel(this);
    m_filter = new TradeFilterModel(this);
    m_filter->setSourceModel(m_trades);
    m_holdings = new HoldingsModel(this);
    m_sales = new SalesModel(this);
    buildForm();
    // When the store does not open, the error is shown and the window stays up with empty tables.
    if (m_store.open(databasePath))
        reload();
    else
        failed(m_store.errorString());
    // Runs either way, so every button that needs the store stays disabled when it did not open.
    updateButtons();
}

torihiki::~torihiki() = default;

// The factory given to MenuWindow builds the window on the program's database file, at 1280 by 600
// and centred on the screen.
torihiki *torihiki::showFromMenu()
{
    return MenuWindow<torihiki>::show([] {
        auto *made = new torihiki(SimDatabase::programFile());
        made->resize(1280, 600);
        centreOnScreen(made);
        return made;
    });
}

void torihiki::buildForm()
{
    // Real trades are taxed by the law in force, whatever rules the calculators simulate.
    const TaxRules::Rates rates = TaxRules::ratesOn(QDate::currentDate());
    // Turns a per-100000 rate into a percent with up to six significant digits: 12345 gives 12.345
    // and 5000 gives 5, since 'g' drops trailing zeros.
    const auto percent = [](qint64 per100000) {
        return QString::number(per100000 / 1000.0, 'g', 6);
    };
    lblTaxLaw = new QLabel(u"税引後の評価損益は現行の税制で計算します（所得税・復興特別所得税 %1%、"
                           u"住民税 %2%、NISAは非課税）。"_qs.arg(percent(rates.nationalPer100000),
                                                                  percent(rates.localPer100000)),
                           this);
    lblTaxLaw->setObjectName(u"lblTaxLaw"_qs);

    tabs = new QTabWidget(this);
    tabs->setObjectName(u"tabs"_qs);
    tabs->addTab(buildTradesTab(), u"取引"_qs);
    tabs->addTab(buildHoldingsTab(), u"保有銘柄"_qs);
    tabs->addTab(buildSalesTab(), u"譲渡損益"_qs);

    // Stays hidden until recompute finds the cost basis reporting an error.
    lblCostBasis = new QLabel(this);
    lblCostBasis->setObjectName(u"lblCostBasis"_qs);
    lblCostBasis->setWordWrap(true);
    lblCostBasis->setStyleSheet(u"color: #c00000;"_qs);
    lblCostBasis->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTaxLaw);
    layout->addWidget(tabs, 1);
    layout->addWidget(lblCostBasis);
}

QWidget *torihiki::buildTradesTab()
{
    auto *page = new QWidget(this);

    cboYear = new QComboBox(page);
    cboYear->setObjectName(u"cboYear"_qs);
    cboAccount = new QComboBox(page);
    cboAccount->setObjectName(u"cboAccount"_qs);
    cboAccount->addItem(u"すべての口座"_qs, -1);
    for (AccountKind kind : AccountKinds::all())
        cboAccount->addItem(AccountKinds::caption(kind), int(kind));
    txtSecurity = new QLineEdit(page);
    txtSecurity->setObjectName(u"txtSecurity"_qs);
    txtSecurity->setPlaceholderText(u"銘柄コード・銘柄名"_qs);
    txtSecurity->setClearButtonEnabled(true);
    lblCount = new QLabel(page);
    lblCount->setObjectName(u"lblCount"_qs);

    connect(cboYear, &QComboBox::currentIndexChanged, this, [this] {
        // The year box's data is the year itself, with 0 for all years; each filter change also
        // refreshes the count label through updateButtons.
        m_filter->setYear(cboYear->currentData().toInt());
        updateButtons();
    });
    connect(cboAccount, &QComboBox::currentIndexChanged, this, [this] {
        // The account box uses -1 for all accounts, which the filter takes as no account.
        const int kind = cboAccount->currentData().toInt();
        m_filter->setAccount(kind < 0 ? std::nullopt : std::optional(AccountKind(kind)));
        updateButtons();
    });
    connect(txtSecurity, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter->setSecurityText(text);
        updateButtons();
    });

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"年（受渡日）"_qs, page));
    filters->addWidget(cboYear);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"口座区分"_qs, page));
    filters->addWidget(cboAccount);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"銘柄"_qs, page));
    filters->addWidget(txtSecurity, 1);
    filters->addWidget(lblCount);

    tradesView = makeTable(page, u"tradesView"_qs);
    tradesView->setModel(m_filter);
    tradesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // In the order they were stored until a header is clicked.
    tradesView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tradesView->setSortingEnabled(true);
    sizeColumns(tradesView, {9, 9, 8, 17, 7, 18, 3, 7, 8, 5, 7, 6, 6, 8});
    tradesView->horizontalHeader()->setStretchLastSection(true);
    // A double-click edits only when exactly one row is selected, since editTrade ignores any
    // other selection.
    connect(tradesView, &QTableView::doubleClicked, this, &torihiki::editTrade);
    connect(tradesView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &torihiki::updateButtons);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(tradesView, 1);
    layout->addLayout(buildButtonRow());
    return page;
}

// The helper makes a named button with a tooltip, connects its click to the given member and
// appends it to the row. cmdNenkan is never touched by updateButtons, so it stays enabled even
// without an open store.
QHBoxLayout *torihiki::buildButtonRow()
{
    auto *row = new QHBoxLayout;
    const auto button = [this, row](const QString &name, const QString &caption,
                                    const QString &tip, void (torihiki::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    cmdAdd = button(u"cmdAdd"_qs, u"追加"_qs, u"取引を追加します"_qs, &torihiki::addTrade);
    cmdEdit = button(u"cmdEdit"_qs, u"編集"_qs, u"選んだ取引を編集します"_qs,
                     &torihiki::editTrade);
    cmdDelete = button(u"cmdDelete"_qs, u"削除"_qs, u"選んだ取引を削除します"_qs,
                       &torihiki::deleteTrades);
    cmdUndo = button(u"cmdUndo"_qs, u"元に戻す"_qs, u"最後の追加・編集・削除を取り消します"_qs,
                     &torihiki::undo);
    // The commands that work on the whole ledger (an import, the year's tax) follow here.
    row->addSpacing(16);
    cmdImport = button(u"cmdImport"_qs, u"取り込み..."_qs,
                       u"証券会社の取引履歴（CSV）を取り込みます"_qs, &torihiki::importTrades);
    cmdNenkan = button(u"cmdNenkan"_qs, u"年間損益と税金"_qs,
                       u"年ごとの源泉徴収、確定申告、繰越損失と NISA の投資枠を表示します"_qs,
                       &torihiki::taxYearRequested);
    row->addStretch(1);
    return row;
}

QWidget *torihiki::buildHoldingsTab()
{
    auto *page = new QWidget(this);
    holdingsView = makeTable(page, u"holdingsView"_qs);
    holdingsView->setModel(m_holdings);
    holdingsView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing, so a price can be typed straight into a cell; which cells accept
    // input is left to HoldingsModel::flags.
    holdingsView->setEditTriggers(QAbstractItemView::DoubleClicked
                                  | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    holdingsView->setContextMenuPolicy(Qt::CustomContextMenu);
    sizeColumns(holdingsView, {6, 15, 16, 8, 5, 6, 9, 9, 8, 10, 9, 12, 12});
    connect(holdingsView, &QWidget::customContextMenuRequested, this,
            &torihiki::showHoldingMenu);
    connect(m_holdings, &HoldingsModel::inputRefused, this,
            [this](const QString &message) { showMessage(this, message); });

    auto *note = new QLabel(
        u"現在値（外国株は為替レートも）を入力すると評価損益を表示します。入力した値は保存"
        u"されません。右クリックで国内株・外国株の画面に送り、損益分岐点を計算できます。"_qs,
        page);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(holdingsView, 1);
    layout->addWidget(note);
    return page;
}

QWidget *torihiki::buildSalesTab()
{
    auto *page = new QWidget(this);
    salesView = makeTable(page, u"salesView"_qs);
    salesView->setModel(m_sales);
    salesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sizeColumns(salesView, {10, 10, 16, 16, 10, 8, 12, 9, 9, 12, 12});
    totalsView = makeTable(page, u"totalsView"_qs);
    totalsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The sums go in a plain QStandardItemModel owned by totalsView. recompute reaches it by
    // casting totalsView->model(), so that view must keep a model of this type.
    auto *totals = new QStandardItemModel(0, 4, totalsView);
    totals->setHorizontalHeaderLabels({u"年"_qs, u"口座区分"_qs, u"売却の数"_qs, u"譲渡損益"_qs});
    totalsView->setModel(totals);
    sizeColumns(totalsView, {6, 16, 8, 14});
    totalsView->setMaximumHeight(160);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(salesView, 1);
    layout->addWidget(new QLabel(u"年（受渡日）・口座区分ごとの譲渡損益"_qs, page));
    layout->addWidget(totalsView);
    return page;
}

// Reads every trade from the store; with a closed store or a failed read it shows the error,
// leaves the models as they were and returns false. The trades go into the model before recompute
// and fillYears, since both read them from there.
bool torihiki::reload()
{
    QList<Trade> trades;
    if (!m_store.isOpen() || !m_store.readAll(&trades)) {
        failed(m_store.errorString());
        return false;
    }
    m_trades->setTrades(std::move(trades));
    recompute();
    fillYears();
    updateButtons();
    return true;
}

void torihiki::failed(const QString &what)
{
    showMessage(this, what);
}

// The cost basis always covers every trade, whatever the filter shows. The sums table is emptied
// and rebuilt from the new totals, and the error label shows only when the cost basis reports an
// error.
void torihiki::recompute()
{
    m_costBasis = CostBasis::compute(m_trades->trades());
    m_holdings->setHoldings(m_costBasis, m_trades->trades());
    m_sales->setSales(m_costBasis.sales);
    auto *totals = static_cast<QStandardItemModel *>(totalsView->model());
    totals->setRowCount(0);
    for (const SalesModel::Total &total : m_sales->totals()) {
        auto *gain = new QStandardItem(
            BoxText::formatValue(double(total.gain), BoxText::Pattern::Currency));
        gain->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *count = new QStandardItem(QString::number(total.sales));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->appendRow({new QStandardItem(QString::number(total.year)),
                           new QStandardItem(AccountKinds::caption(total.account)), count, gain});
    }
    lblCostBasis->setText(m_costBasis.error);
    lblCostBasis->setVisible(!m_costBasis.error.isEmpty());
}

// Lists the distinct settlement years, newest first, after an all-years entry with data 0. Trades
// without a valid settlement date add no year.
void torihiki::fillYears()
{
    const int chosen = cboYear->currentData().toInt();
    QSet<int> years;
    for (const Trade &trade : m_trades->trades()) {
        if (trade.settlementDate.isValid())
            years.insert(trade.settlementDate.year());
    }
    QList<int> sorted(years.begin(), years.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // The blocker keeps clear() and the refill from firing currentIndexChanged; the filter is set
    // once at the end instead.
    const QSignalBlocker blocker(cboYear);
    cboYear->clear();
    cboYear->addItem(u"すべての年"_qs, 0);
    for (int year : sorted)
        cboYear->addItem(u"%1年"_qs.arg(year), year);
    const int index = cboYear->findData(chosen);
    // The year chosen before is kept if it still has trades; otherwise the box falls back to all
    // years. For example, deleting the last trade of 2021 while 2021 is chosen shows every year.
    cboYear->setCurrentIndex(index < 0 ? 0 : index);
    m_filter->setYear(cboYear->currentData().toInt());
}

void torihiki::updateButtons()
{
    const bool open = m_store.isOpen();
    // Counts selected rows across the filtered view: edit needs exactly one, delete at least one.
    const int selected = int(selectedRows().size());
    cmdAdd->setEnabled(open);
    cmdEdit->setEnabled(open && selected == 1);
    cmdDelete->setEnabled(open && selected > 0);
    cmdUndo->setEnabled(open && !m_undo.isEmpty());
    cmdImport->setEnabled(open);
    // Shows the rows passing the filter against every trade, e.g. "12 / 340 件".
    lblCount->setText(u"%1 / %2 件"_qs.arg(m_filter->rowCount()).arg(m_trades->rowCount()));
}

// Maps the selected view rows to model rows and sorts them ascending. deleteTrades relies on that
// order to remove from the back, and the result is empty before the view has a selection model.
QList<int> torihiki::selectedRows() const
{
    QList<int> rows;
    if (!tradesView->selectionModel())
        return rows;
    const QModelIndexList chosen = tradesView->selectionModel()->selectedRows();
    for (const QModelIndex &index : chosen)
        rows.append(m_filter->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool torihiki::acceptable(const QList<Trade> &trades)
{
    const CostBasis::Result result = CostBasis::compute(trades);
    // The change passes when the would-be ledger has no cost-basis error, or when the current
    // ledger already has one; in that state no change is refused for failing the check.
    if (result.error.isEmpty() || !m_costBasis.error.isEmpty())
        return true;
    showMessage(this, result.error + u"\n取引は保存していません。"_qs);
    return false;
}

void torihiki::addTrade()
{
    // A new trade starts with today as both trade and settlement date.
    Trade trade;
    trade.tradeDate = QDate::currentDate();
    trade.settlementDate = trade.tradeDate;
    // A new trade starts from the broker and account of the one chosen, as a series is typed.
    const QList<int> rows = selectedRows();
    // The first selected trade, in model order, lends its broker and account.
    if (!rows.isEmpty()) {
        const Trade &chosen = m_trades->trade(rows.constFirst());
        trade.broker = chosen.broker;
        trade.account = chosen.account;
    }
    openEditor(trade);
}

void torihiki::editTrade()
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    openEditor(m_trades->trade(rows.constFirst()));
}

void torihiki::openEditor(const Trade &trade)
{
    // The dialog deletes itself on close, and open() returns at once; the result arrives through
    // accepted.
    auto *dialog = new TradeEditDialog(trade, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Offers each broker already used, in first-seen order and without repeats.
    QStringList brokers;
    for (const Trade &t : m_trades->trades()) {
        if (!t.broker.isEmpty() && !brokers.contains(t.broker))
            brokers.append(t.broker);
    }
    dialog->setKnownBrokers(brokers);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { storeEdited(dialog->trade()); });
    dialog->open();
}

void torihiki::storeEdited(const Trade &edited)
{
    Trade trade = edited;
    QList<Trade> after = m_trades->trades();
    // An id of 0 marks a trade that was never stored. The check runs on the whole would-be list
    // before the store is touched, and the store is written before the model, so a refused or
    // failed write leaves the model and the undo list as they were.
    if (trade.id == 0) {
        after.append(trade);
        if (!acceptable(after))
            return;
        if (!m_store.insert(trade))
            return failed(m_store.errorString());
        m_trades->append(trade);
        m_undo.append({Change::Added, {}, trade});
    } else {
        const int row = m_trades->rowOf(trade.id);
        // The edited trade is no longer in the model, and the edit is dropped without a message.
        if (row < 0)
            return;
        const Trade before = m_trades->trade(row);
        after[row] = trade;
        if (!acceptable(after))
            return;
        if (!m_store.update(trade))
            return failed(m_store.errorString());
        m_trades->replace(trade);
        // The undo entry keeps the version before the edit, so that undo can write it back.
        m_undo.append({Change::Edited, {before}, trade});
    }
    recompute();
    fillYears();
    updateButtons();
    emit tradesChanged();
}

void torihiki::deleteTrades()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    QList<Trade> doomed;
    for (int row : rows)
        doomed.append(m_trades->trade(row));
    const QString text
        = doomed.size() == 1
              ? u"次の取引を削除しますか？\n%1"_qs.arg(describe(doomed.constFirst()))
              : u"選んだ %1 件の取引を削除しますか？"_qs.arg(doomed.size());
    // Nothing is checked or removed unless the user answers Yes.
    if (Dialogs::current().question(this, text, applicationTitle,
                                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QList<Trade> after = m_trades->trades();
    // Removes from the highest index down, so each removal leaves the indexes still to come
    // unchanged: rows 2 and 5 are removed as 5, then 2.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        after.removeAt(rows.at(i));
    if (!acceptable(after))
        return;
    QList<Trade> removed;
    for (const Trade &trade : doomed) {
        // On the first failed removal the loop stops. The trades already removed stay removed, and
        // only they go into the undo entry, so undo brings back exactly those.
        if (!m_store.remove(trade.id)) {
            failed(m_store.errorString());
            break;
        }
        m_trades->remove(trade.id);
        removed.append(trade);
    }
    if (!removed.isEmpty())
        m_undo.append({Change::Deleted, removed, {}});
    // Runs even after a partial failure, since some trades may already be gone.
    recompute();
    fillYears();
    updateButtons();
    emit tradesChanged();
}

void torihiki::undo()
{
    if (m_undo.isEmpty())
        return;
    // Store failures return before removeLast, so the change stays on the list to be tried again.
    const Change change = m_undo.constLast();
    switch (change.kind) {
    case Change::Added:
        if (!m_store.remove(change.after.id))
            return failed(m_store.errorString());
        m_trades->remove(change.after.id);
        break;
    case Change::Edited:
        if (!m_store.update(change.before.constFirst()))
            return failed(m_store.errorString());
        m_trades->replace(change.before.constFirst());
        break;
    case Change::Deleted:
        for (Trade trade : change.before) {
            const qint64 old = trade.id;
            // With id 0, insert stores the trade again, under a new id as the comment below says.
            trade.id = 0;
            if (!m_store.insert(trade))
                return failed(m_store.errorString());
            m_trades->append(trade);
            // The trade is back under a new id: earlier changes name it so.
            for (Change &earlier : m_undo) {
                if (earlier.after.id == old)
                    earlier.after.id = trade.id;
                for (Trade &t : earlier.before) {
                    if (t.id == old)
                        t.id = trade.id;
                }
            }
        }
        break;
    }
    m_undo.removeLast();
    recompute();
    fillYears();
    updateButtons();
    emit tradesChanged();
}

void torihiki::importTrades()
{
    FileDialogSettings settings;
    settings.title = u"取引履歴の取り込み"_qs;
    settings.filter = u"CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*"_qs;
    const QString file = Dialogs::current().openFileName(this, settings);
    // An empty file name means the file dialog was left without a choice.
    if (file.isEmpty())
        return;
    bool cancelled = false;
    const BrokerImport::Preview preview
        = BrokerImport::previewAsking(file, m_trades->trades(), this, &cancelled);
    if (cancelled)
        return;
    // A failed or empty preview only shows its summary; nothing is written.
    if (!preview.ok || preview.trades.isEmpty()) {
        showMessage(this, BrokerImport::summary(preview));
        return;
    }
    // A file whose sales the trades held cannot cover is refused before the question.
    if (!acceptable(m_trades->trades() + preview.trades))
        return;
    if (Dialogs::current().question(this, BrokerImport::summary(preview), applicationTitle,
                                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // write may report a message whether or not it succeeded; it is shown before the result is
    // checked.
    const BrokerImport::Written written = BrokerImport::write(m_store, preview, this);
    if (!written.message.isEmpty())
        showMessage(this, written.message);
    if (!written.ok)
        return;
    // The import is not one of the changes 元に戻す takes back, and the trades before it are
    // not to come back over it.
    m_undo.clear();
    // The imported trades come back from the store through reload rather than being appended to
    // the model.
    reload();
    emit tradesChanged();
}

HoldingSimulation torihiki::simulationOf(int row) const
{
    const HoldingsModel::Row &r = m_holdings->holding(row);
    HoldingSimulation simulation;
    simulation.name = r.holding.name;
    simulation.shares = r.holding.quantity.toString();
    simulation.purchased = r.lastPurchaseDate;
    const qint64 average = r.holding.averageCost();
    // A holding counts as yen when its currency is empty or 円; the same test picks the menu entry
    // in holdingMenu.
    const bool yen = r.holding.currency.isEmpty() || r.holding.currency == u"円"_qs;
    if (!yen)
        simulation.currency = r.holding.currency;
    // Without a usable purchase rate (missing or zero), the yen average goes over as the price and
    // no rate is set, which also keeps the division below from dividing by zero.
    if (yen || !r.lastPurchaseRate || r.lastPurchaseRate->isZero()) {
        simulation.price = QString::number(average);
        return simulation;
    }
    // The ledger keeps a foreign holding's cost in yen only: its price in the currency is the
    // yen average at the rate of the latest purchase, rounded up to the cent so that a
    // break-even found from it is not too low.
    simulation.rate = r.lastPurchaseRate->toString();
    // For example, a yen average of 15000 at a rate of 149.5 is 100.334…, sent as 100.34; 100.33
    // would give back only 14999.34 yen.
    simulation.price
        = Decimal::divide(Decimal::fromInteger(average), *r.lastPurchaseRate, 2,
                          Decimal::Rounding::Up)
              .toString();
    return simulation;
}

// The caller owns the returned menu. A row out of range gets an empty menu, and the entry's lambda
// keeps only the row number, so simulationOf reads that row when the entry is chosen.
QMenu *torihiki::holdingMenu(int row, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (row < 0 || row >= m_holdings->rowCount())
        return menu;
    const HoldingsModel::Row &r = m_holdings->holding(row);
    const bool yen = r.holding.currency.isEmpty() || r.holding.currency == u"円"_qs;
    if (yen) {
        QAction *entry = menu->addAction(u"国内株で試算"_qs);
        entry->setObjectName(u"mnuDomesticSimulation"_qs);
        connect(entry, &QAction::triggered, this,
                [this, row] { emit domesticSimulationRequested(simulationOf(row)); });
    } else {
        QAction *entry = menu->addAction(u"外国株で試算"_qs);
        entry->setObjectName(u"mnuForeignSimulation"_qs);
        // The foreign entry is disabled while the holding has no purchase rate to convert its yen
        // cost with.
        entry->setEnabled(r.lastPurchaseRate.has_value());
        connect(entry, &QAction::triggered, this,
                [this, row] { emit foreignSimulationRequested(simulationOf(row)); });
    }
    return menu;
}

void torihiki::showHoldingMenu(const QPoint &position)
{
    // Asked from the keyboard, the menu is the current holding's.
    QModelIndex index = holdingsView->indexAt(position);
    QPoint where = position;
    // When the position hits no cell or lies outside the viewport, the current holding is used,
    // and the menu opens at the centre of its cell.
    if (!index.isValid() || !holdingsView->viewport()->rect().contains(position)) {
        index = holdingsView->currentIndex();
        where = holdingsView->visualRect(index).center();
    }
    if (!index.isValid())
        return;
    QMenu *menu = holdingMenu(index.row(), this);
    // The popup menu deletes itself when closed, since nothing else keeps it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(holdingsView->viewport()->mapToGlobal(where));
}
