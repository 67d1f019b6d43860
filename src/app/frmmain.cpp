#include "app/frmmain.h"

#include "app/appresources.h"
#include "app/documentmenus.h"
#include "app/fonttoolbar.h"
#include "app/formattoolbar.h"
#include "app/helpmenu.h"
#include "app/mainmenubar.h"
#include "app/mainstatusbar.h"
#include "app/mdiarrangement.h"
#include "app/menubarrows.h"
#include "app/windowmenu.h"
#include "app/windowplacement.h"
#include "charts/calculatorcharts.h"
#include "deposits/gaikayokin.h"
#include "deposits/kokunaiteiki.h"
#include "documents/frmdocument.h"
#include "domestic_stock/kokunaikabu.h"
#include "foreign_stock/gaikokukabu.h"
#include "ledgerwindows/torihiki.h"
#include "rules/rulesetchoice.h"
#include "store/programfolder.h"
#include "taxyearwindow/taxyearwindow.h"
#include "transfer/recordtransfer.h"
#include "widgets/menuwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QSettings>
#include <QWindow>

frmMain::frmMain(QSettings &settings, Clock &clock, QWidget *parent)
    : QMainWindow(parent)
{
    initAppResources();
    setObjectName(u"frmMain"_qs);
    setWindowTitle(u"Kanelogica"_qs);
    // Every window of the program, the calculators and dialogs included, wears its icon.
    QApplication::setWindowIcon(QIcon(u":/icons/kanelogica.svg"_qs));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(u"mdiArea"_qs);
    // The application-workspace colour of the platform's style.
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    // A window moved partly outside stays within reach through the scroll bars.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    m_menuRows = new MenuBarRows(this);
    setMenuWidget(m_menuRows);
    m_menus = new MainMenuBar(m_menuRows->firstRow());
    m_menuRows->takeMenus();
    m_windowMenu = new WindowMenu(m_menus->mnuWindow, m_mdiArea);
    m_placement = new WindowPlacement(settings, this);

    // Toolbar1 along the top edge, tbToolBar directly below it; both hidden at start.
    m_Toolbar1 = new FontToolBar(this);
    m_tbToolBar = new FormatToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_Toolbar1);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_tbToolBar);
    m_Toolbar1->setVisible(false);
    m_tbToolBar->setVisible(false);
    connect(m_menus->mnuViewToolbar, &QAction::toggled, this, [this](bool checked) {
        m_Toolbar1->setVisible(checked);
        m_tbToolBar->setVisible(checked);
    });

    m_sbStatusBar = new MainStatusBar(clock, this);
    setStatusBar(m_sbStatusBar);
    connect(m_menus->mnuViewStatusBar, &QAction::toggled, m_sbStatusBar, &QWidget::setVisible);

    connect(m_menus->mnuFileExit, &QAction::triggered, this, &QWidget::close);
    m_documents = new DocumentMenus(m_mdiArea, m_menus, m_tbToolBar, m_Toolbar1, this);

    // The rule set the calculators follow; the menu checks the one in force.
    m_ruleSets = new RuleSetChoice(&settings, this);
    const auto checkRuleSet = [this](RuleSet rules) {
        for (QAction *entry : m_menus->mnuRuleSetEntries)
            entry->setChecked(RuleSet(entry->data().toInt()) == rules);
    };
    checkRuleSet(m_ruleSets->rules());
    connect(m_ruleSets, &RuleSetChoice::changed, this, checkRuleSet);
    connect(m_menus->ruleSetGroup, &QActionGroup::triggered, this,
            [this](QAction *entry) { m_ruleSets->setRules(RuleSet(entry->data().toInt())); });

    // The calculators are windows of their own, shown without blocking this one, following
    // the rule set in force. Their グラフ buttons open their charts; the グラフ menu opens a
    // calculator together with its chart.
    m_charts = new CalculatorCharts(this);
    connectCalculator<kokunaikabu>(m_menus->mnuKabuj, m_menus->mnuGraphKabuj);
    connectCalculator<kokunaiteiki>(m_menus->mnuTekij, m_menus->mnuGraphTekij);
    connectCalculator<gaikokukabu>(m_menus->mnuKabug, m_menus->mnuGraphKabug);
    connectCalculator<gaikayokin>(m_menus->mnuYoking, m_menus->mnuGraphYoking);
    connect(m_menus->mnuTorihiki, &QAction::triggered, this, &frmMain::showLedger);
    connect(m_menus->mnuNenkan, &QAction::triggered, this, &frmMain::showTaxYear);
    connect(m_menus->mnuWindowCascade, &QAction::triggered, this,
            [this] { arrange(MdiArrangement::Cascade); });
    connect(m_menus->mnuWindowTileHorizontal, &QAction::triggered, this,
            [this] { arrange(MdiArrangement::TileHorizontal); });
    connect(m_menus->mnuWindowTileVertical, &QAction::triggered, this,
            [this] { arrange(MdiArrangement::TileVertical); });
    connect(m_menus->mnuWindowArrangeIcons, &QAction::triggered, this,
            [this] { arrange(MdiArrangement::ArrangeIcons); });
    m_helpMenu = new HelpMenu(*m_menus, this);

    m_recordTransfer = new RecordTransfer(this, m_ruleSets);
    connect(m_menus->mnuFileCsvExport, &QAction::triggered, m_recordTransfer,
            &RecordTransfer::exportTable);
    connect(m_menus->mnuFileCsvImport, &QAction::triggered, m_recordTransfer,
            &RecordTransfer::importTable);
    connect(m_menus->mnuFileBackup, &QAction::triggered, m_recordTransfer, &RecordTransfer::backup);
}

frmMain::~frmMain() = default;

template<typename Calculator>
void frmMain::connectCalculator(QAction *entry, QAction *graphEntry)
{
    connect(entry, &QAction::triggered, this, [this] {
        Calculator *window = Calculator::showFromMenu(m_ruleSets);
        m_charts->watch(window);
        adopt(window);
    });
    connect(graphEntry, &QAction::triggered, this, [this] {
        Calculator *window = Calculator::showFromMenu(m_ruleSets);
        m_charts->watch(window);
        adopt(window);
        CalculatorCharts::showChart(window);
    });
}

// 年間損益と税金: one window, brought forward when it is open already. It reads the ledger
// afresh when it is opened anew.
TaxYearWindow *frmMain::showTaxYear()
{
    return MenuWindow<TaxYearWindow>::show([this] {
        auto *made = new TaxYearWindow(this);
        made->load(ProgramFolder::databaseFile());
        return made;
    });
}

torihiki *frmMain::showLedger()
{
    torihiki *window = torihiki::showFromMenu();
    adopt(window);
    if (m_ledger != window) {
        m_ledger = window;
        connect(window, &torihiki::domesticSimulationRequested, this,
                &frmMain::simulateHolding<kokunaikabu>);
        connect(window, &torihiki::foreignSimulationRequested, this,
                &frmMain::simulateHolding<gaikokukabu>);
        connect(window, &torihiki::taxYearRequested, this, &frmMain::showTaxYear);
    }
    return window;
}

template<typename Stock>
void frmMain::simulateHolding(const HoldingSimulation &holding)
{
    Stock *window = Stock::showFromMenu(m_ruleSets);
    m_charts->watch(window);
    adopt(window);
    window->startRecord(holding);
}

void frmMain::adopt(QWidget *window)
{
    m_windowMenu->addToolWindow(window);
    // The window manager keeps a window above the one it belongs to, even a maximised one.
    window->winId();
    winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(windowHandle());
}

void frmMain::load()
{
    m_placement->load();
    m_Toolbar1->fillFontList();
}

QMdiSubWindow *frmMain::activeDocumentWindow() const
{
    return m_mdiArea->currentSubWindow();
}

void frmMain::arrange(int code)
{
    MdiArrangement::arrange(m_mdiArea, code);
}

bool frmMain::documentWindowsAgreeToClose()
{
    // Every window is asked before any closes, so one refusal leaves them all open. A window
    // with changes comes to the front first, so the user sees which one the question is about.
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        QWidget *document = window->widget() ? window->widget() : window;
        if (auto *text = qobject_cast<frmDocument *>(document); text && text->isModified()) {
            if (window->isMinimized())
                window->showNormal();
            m_mdiArea->setActiveSubWindow(window);
        }
        QCloseEvent question;
        QCoreApplication::sendEvent(document, &question);
        if (!question.isAccepted())
            return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!documentWindowsAgreeToClose()) {
        event->ignore();
        return;
    }
    // They have agreed already: close them without asking a second time.
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow *window : windows)
        delete window;

    m_placement->save();
    event->accept();
    emit closed();
}
