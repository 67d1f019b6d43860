#pragma once

#include "ledger/costbasis.h"
#include "ledger/trade.h"
#include "ledger/tradestore.h"
#include "stock/holdingsimulation.h"

#include <QList>
#include <QWidget>

class HoldingsModel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class SalesModel;
class TradeEditDialog;
class TradeFilterModel;
class TradeTableModel;

// The window 取引履歴: the user's real trades, kept in the table `torihiki` of the simulation
// database. The first tab lists them (sorted by a click on a header, filtered by year of 受渡日,
// 口座区分 and 銘柄) with the buttons that add, edit, delete and undo; the tab 保有銘柄 shows what
// is held at its average cost, and its worth at a price the user types; the tab 譲渡損益 the
// profit of every sale and its sums per year and account. A holding's context menu hands it to
// a stock window through a signal (the window knows no stock window). The after-tax figures are
// those of the law in force, whatever rule set the calculators simulate: the line lblTaxLaw
// says so.
//
// Child objectNames: tabs, tradesView, holdingsView, salesView, totalsView, cboYear, cboAccount,
// txtSecurity, cmdAdd, cmdEdit, cmdDelete, cmdUndo, cmdImport, cmdNenkan, lblCostBasis, lblTaxLaw.
class torihiki : public QWidget
{
    Q_OBJECT

public:
    // Opens the ledger of the database file `databasePath`.
    explicit torihiki(const QString &databasePath, QWidget *parent = nullptr);
    ~torihiki() override;

    // The menu entry: makes the one window on the program's database on first use (centred)
    // and brings it to the front.
    static torihiki *showFromMenu();

    TradeTableModel *tradeModel() const { return m_trades; }
    TradeFilterModel *filterModel() const { return m_filter; }
    HoldingsModel *holdingsModel() const { return m_holdings; }
    SalesModel *salesModel() const { return m_sales; }
    // The cost basis of the trades as they are now.
    const CostBasis::Result &costBasis() const { return m_costBasis; }

    // Reads the trades from the store again; false (and a message) when it cannot.
    bool reload();

    // The holding's context menu: 「国内株で試算」 for a yen holding, 「外国株で試算」 for a
    // foreign one. The caller owns it.
    QMenu *holdingMenu(int row, QWidget *parent);
    // What a stock window is handed for the holding on `row`.
    HoldingSimulation simulationOf(int row) const;

public slots:
    void addTrade();
    void editTrade();
    void deleteTrades();
    void undo();
    // 取り込み...: a broker's trade history or the ledger's own CSV, shown before it is
    // written, all of it or nothing.
    void importTrades();

signals:
    void domesticSimulationRequested(const HoldingSimulation &holding);
    void foreignSimulationRequested(const HoldingSimulation &holding);
    // A trade was added, changed or removed (by the window, an undo or an import).
    void tradesChanged();
    // The button 年間損益と税金 was pressed: the year's tax position of these trades.
    void taxYearRequested();

private:
    // One change the undo button takes back: the trades before it and the one it made.
    struct Change
    {
        enum Kind { Added, Edited, Deleted } kind;
        QList<Trade> before; // the edited trade as it was, or the deleted ones
        Trade after;         // the added trade, or the edited one as it is now
    };

    void buildForm();
    // The row of buttons under the trades: each command of the ledger has its button here.
    QHBoxLayout *buildButtonRow();
    QWidget *buildTradesTab();
    QWidget *buildHoldingsTab();
    QWidget *buildSalesTab();

    void openEditor(const Trade &trade);
    void storeEdited(const Trade &trade);
    // Whether the cost basis can be worked over `trades`; says why not when it cannot (a sale
    // of more than is held) unless the ledger could not be worked before either.
    bool acceptable(const QList<Trade> &trades);
    void recompute();
    void fillYears();
    void updateButtons();
    QList<int> selectedRows() const;
    void showHoldingMenu(const QPoint &position);
    void failed(const QString &what);
    // The holdings' after-tax figures under the rules now followed.

    TradeStore m_store;
    QString m_databasePath;
    TradeTableModel *m_trades = nullptr;
    TradeFilterModel *m_filter = nullptr;
    HoldingsModel *m_holdings = nullptr;
    SalesModel *m_sales = nullptr;
    CostBasis::Result m_costBasis;
    QList<Change> m_undo;

    QTabWidget *tabs = nullptr;
    QTableView *tradesView = nullptr;
    QTableView *holdingsView = nullptr;
    QTableView *salesView = nullptr;
    QTableView *totalsView = nullptr;
    QComboBox *cboYear = nullptr;
    QComboBox *cboAccount = nullptr;
    QLineEdit *txtSecurity = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdUndo = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdNenkan = nullptr;
    QLabel *lblTaxLaw = nullptr;
    QLabel *lblCostBasis = nullptr;
    QLabel *lblCount = nullptr;
};
