#pragma once

#include <QMainWindow>
#include <QPointer>

class CalculatorCharts;
class QAction;
class Clock;
class DocumentMenus;
class FontToolBar;
struct HoldingSimulation;
class MainStatusBar;
class FormatToolBar;
class HelpMenu;
class MainMenuBar;
class MenuBarRows;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class RecordTransfer;
class RuleSetChoice;
class TaxYearWindow;
class WindowMenu;
class WindowPlacement;
class torihiki;

// The main window: the frame that holds the document windows, with the menu bar, the two
// toolbars and the status bar. It exists once for the whole run.
//
// Document windows are the frame's sub-windows. Before the frame closes, each is asked whether
// it may close by a QCloseEvent sent to its widget; a widget that ignores the event refuses,
// and then nothing closes.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // `settings` holds the window's placement and the rule set in force, and `clock` feeds the
    // status bar; both must outlive the window.
    frmMain(QSettings &settings, Clock &clock, QWidget *parent = nullptr);
    ~frmMain() override;

    // The load step: restores the placement and fills the font list. Runs before the window
    // is first shown.
    void load();

    // The menus and their entries. The menu bar wraps onto several rows when the window is
    // narrow; reach it through these, never through QMainWindow::menuBar().
    MainMenuBar *menus() const { return m_menus; }
    MenuBarRows *menuRows() const { return m_menuRows; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    WindowMenu *windowMenu() const { return m_windowMenu; }
    WindowPlacement *placement() const { return m_placement; }
    // The two toolbars, shown and hidden together by ﾂｰﾙ ﾊﾞｰ.
    FormatToolBar *tbToolBar() const { return m_tbToolBar; }
    FontToolBar *Toolbar1() const { return m_Toolbar1; }
    MainStatusBar *sbStatusBar() const { return m_sbStatusBar; }
    // The document windows' commands behind the menus and toolbars.
    DocumentMenus *documents() const { return m_documents; }
    // The ﾍﾙﾌﾟ menu's commands: the help file and the about box.
    HelpMenu *helpMenu() const { return m_helpMenu; }
    // Opens the calculators' charts from their グラフ buttons and the グラフ menu.
    CalculatorCharts *charts() const { return m_charts; }

    // The rule set in force, kept in the settings store and chosen from ｵﾌﾟｼｮﾝ → 計算ルール;
    // the calculator windows follow it.
    RuleSetChoice *ruleSets() const { return m_ruleSets; }

    // The menu entry 取引履歴: the ledger's window, whose holdings open in the stock windows.
    torihiki *showLedger();
    // The menu entry 年間損益と税金, and the button of the same name in 取引履歴.
    TaxYearWindow *showTaxYear();

    // The document window active in the frame, or nullptr. It stays the active one while
    // another program or a calculator window has the focus.
    QMdiSubWindow *activeDocumentWindow() const;

    // Arranges the document windows by arrangement code 0 to 3 (see MdiArrangement).
    void arrange(int code);

signals:
    // The window has completed its close: every document window agreed and the placement
    // is written. The program ends here.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // No context menu for hiding toolbars one by one: they are shown and hidden together.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    bool documentWindowsAgreeToClose();
    // A calculator window belongs to this one: it stays above it and the ｳｨﾝﾄﾞｳ menu lists it.
    void adopt(QWidget *window);
    // The entry opens the calculator; the graph entry opens it and its chart.
    template<typename Calculator>
    void connectCalculator(QAction *entry, QAction *graphEntry);
    // A holding of the ledger in a stock window, on a record of its own.
    template<typename Stock>
    void simulateHolding(const HoldingSimulation &holding);

    QMdiArea *m_mdiArea = nullptr;
    MainMenuBar *m_menus = nullptr;
    MenuBarRows *m_menuRows = nullptr;
    WindowMenu *m_windowMenu = nullptr;
    WindowPlacement *m_placement = nullptr;
    FormatToolBar *m_tbToolBar = nullptr;
    FontToolBar *m_Toolbar1 = nullptr;
    MainStatusBar *m_sbStatusBar = nullptr;
    DocumentMenus *m_documents = nullptr;
    HelpMenu *m_helpMenu = nullptr;
    RuleSetChoice *m_ruleSets = nullptr;
    RecordTransfer *m_recordTransfer = nullptr;
    CalculatorCharts *m_charts = nullptr;
    QPointer<torihiki> m_ledger;
};
