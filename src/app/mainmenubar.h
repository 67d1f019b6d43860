#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

// The main window's menu bar: every menu and entry under its own name, caption, access key and
// shortcut. Separators are actions too, so that each carries its name. The entries stay
// unconnected here; the main window and the windows that own the commands connect them.
class MainMenuBar : public QObject
{
    Q_OBJECT

public:
    explicit MainMenuBar(QMenuBar *bar);

    // The entry (or separator, or a menu's own action) with that objectName; nullptr if none.
    QAction *action(const QString &name) const;

    QMenu *mnuFile = nullptr;
    QAction *mnuFileNew = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuFileBar0 = nullptr;
    QAction *mnuFileSave = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFileBar1 = nullptr;
    QAction *mnuFilePageSetup = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileBar3 = nullptr;
    QAction *mnuFileMRU[3] = {}; // mnuFileMRU(1) to mnuFileMRU(3): never shown
    QAction *mnuFileBar5 = nullptr;
    QAction *mnuFileCsvExport = nullptr;
    QAction *mnuFileCsvImport = nullptr;
    QAction *mnuFileBackup = nullptr;
    QAction *mnuFileBar6 = nullptr;
    QAction *mnuFileExit = nullptr;

    QMenu *mnuEdit = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;

    QMenu *mnuView = nullptr;
    QAction *mnuViewToolbar = nullptr;
    QAction *mnuViewStatusBar = nullptr;

    QMenu *mnuSho = nullptr;
    QAction *mnuShoFont = nullptr;

    QMenu *mnuSoneki = nullptr;
    QAction *mnuKabuj = nullptr;
    QAction *mnuTekij = nullptr;
    QAction *mnuKabug = nullptr;
    QAction *mnuYoking = nullptr;
    QAction *mnuTorihiki = nullptr; // the trade ledger 取引履歴
    QAction *mnuToushishintaku = nullptr;
    QAction *mnuKousyasai = nullptr;
    QAction *mnuGaisai = nullptr;
    QAction *mnuSonekiBar1 = nullptr;
    QAction *mnuNenkan = nullptr; // 年間損益と税金
    // The charts of the calculators, in a submenu after the products.
    QAction *mnuSonekiBar0 = nullptr;
    QMenu *mnuGraph = nullptr;
    QAction *mnuGraphKabuj = nullptr;
    QAction *mnuGraphTekij = nullptr;
    QAction *mnuGraphKabug = nullptr;
    QAction *mnuGraphYoking = nullptr;

    QMenu *mnuOyaku = nullptr;
    QAction *mnuKinyuukanren = nullptr;
    QAction *mnuBeikabu = nullptr;
    QAction *mnuKabutorihiki = nullptr;

    // ｵﾌﾟｼｮﾝ(&T) → 計算ルール: one radio entry per rule set, mnuRuleSet(0) to mnuRuleSet(2) in
    // the order of RuleSets::all(). The main window checks the one in force.
    QMenu *mnuOption = nullptr;
    QMenu *mnuRuleSet = nullptr;
    QActionGroup *ruleSetGroup = nullptr;
    QAction *mnuRuleSetEntries[3] = {};

    QMenu *mnuWindow = nullptr;
    QAction *mnuWindowNewWindow = nullptr;
    QAction *mnuWindowBar0 = nullptr;
    QAction *mnuWindowCascade = nullptr;
    QAction *mnuWindowTileHorizontal = nullptr;
    QAction *mnuWindowTileVertical = nullptr;
    QAction *mnuWindowArrangeIcons = nullptr;

    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpBar0 = nullptr;
    QAction *mnuHelpAbout = nullptr;

private:
    QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption);
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption,
                      const QString &shortcut = {});
    QAction *addSeparator(QMenu *menu, const QString &name);
};
