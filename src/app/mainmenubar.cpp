/*
 * Builds the whole menu bar once, in the constructor, and hands out its menus and entries as
 * public pointers. Every menu, entry, separator and submenu gets an objectName, so a caller can
 * reach it either by pointer or by name through action(). The three private helpers do the adding
 * and naming; the order of the calls is the order the menus and entries appear in. No entry is
 * connected to anything here.
 */
#include "app/mainmenubar.h"

#include "rules/ruleset.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// The object is a child of the bar, so it is deleted with the bar, and action() searches the bar's
// children.
MainMenuBar::MainMenuBar(QMenuBar *bar)
    : QObject(bar)
{
    // The "(&F)" in a caption marks the access key, so Alt+F opens this menu; several captions use
    // half-width katakana.
    mnuFile = addMenu(bar, u"mnuFile"_qs, u"ﾌｧｲﾙ(&F)"_qs);
    mnuFileNew = addEntry(mnuFile, u"mnuFileNew"_qs, u"新規作成(&N)"_qs, u"Ctrl+N"_qs);
    mnuFileOpen = addEntry(mnuFile, u"mnuFileOpen"_qs, u"開く(&O)..."_qs, u"Ctrl+O"_qs);
    mnuFileClose = addEntry(mnuFile, u"mnuFileClose"_qs, u"閉じる(&C)"_qs, u"Ctrl+F4"_qs);
    mnuFileBar0 = addSeparator(mnuFile, u"mnuFileBar0"_qs);
    mnuFileSave = addEntry(mnuFile, u"mnuFileSave"_qs, u"上書き保存(&S)"_qs, u"Ctrl+S"_qs);
    mnuFileSaveAs = addEntry(mnuFile, u"mnuFileSaveAs"_qs, u"名前を付けて保存(&A)..."_qs);
    mnuFileBar1 = addSeparator(mnuFile, u"mnuFileBar1"_qs);
    mnuFilePageSetup = addEntry(mnuFile, u"mnuFilePageSetup"_qs, u"ﾍﾟｰｼﾞ設定(&U)..."_qs);
    mnuFilePrint = addEntry(mnuFile, u"mnuFilePrint"_qs, u"印刷(&P)..."_qs, u"Ctrl+P"_qs);
    mnuFileBar3 = addSeparator(mnuFile, u"mnuFileBar3"_qs);
    // Places for recently used files: nothing ever fills or shows them.
    for (int i = 0; i < 3; ++i) {
        // The names are 1-based, mnuFileMRU(1) to mnuFileMRU(3), while the array index i runs from
        // 0 to 2.
        mnuFileMRU[i] = addEntry(mnuFile, u"mnuFileMRU(%1)"_qs.arg(i + 1), QString());
        mnuFileMRU[i]->setVisible(false);
    }
    mnuFileBar5 = addSeparator(mnuFile, u"mnuFileBar5"_qs);
    // Hidden together with the entries above it, so the menu shows no separator next to an empty
    // place.
    mnuFileBar5->setVisible(false);
    // The records of the calculators out to a CSV file and back, and a copy of the database.
    mnuFileCsvExport = addEntry(mnuFile, u"mnuFileCsvExport"_qs, u"CSV 書き出し(&E)..."_qs);
    mnuFileCsvImport = addEntry(mnuFile, u"mnuFileCsvImport"_qs, u"CSV 読み込み(&I)..."_qs);
    mnuFileBackup = addEntry(mnuFile, u"mnuFileBackup"_qs, u"バックアップ..."_qs);
    mnuFileBar6 = addSeparator(mnuFile, u"mnuFileBar6"_qs);
    mnuFileExit = addEntry(mnuFile, u"mnuFileExit"_qs, u"終了(&X)"_qs);

    mnuEdit = addMenu(bar, u"mnuEdit"_qs, u"編集(&E)"_qs);
    mnuEditCut = addEntry(mnuEdit, u"mnuEditCut"_qs, u"切り取り(&T)"_qs, u"Ctrl+X"_qs);
    mnuEditCopy = addEntry(mnuEdit, u"mnuEditCopy"_qs, u"ｺﾋﾟｰ(&C)"_qs, u"Ctrl+C"_qs);
    mnuEditPaste = addEntry(mnuEdit, u"mnuEditPaste"_qs, u"貼り付け(&P)"_qs, u"Ctrl+V"_qs);

    mnuView = addMenu(bar, u"mnuView"_qs, u"表示(&V)"_qs);
    mnuViewToolbar = addEntry(mnuView, u"mnuViewToolbar"_qs, u"ﾂｰﾙ ﾊﾞｰ(&T)"_qs);
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(false);
    mnuViewStatusBar = addEntry(mnuView, u"mnuViewStatusBar"_qs, u"ｽﾃｰﾀｽ ﾊﾞｰ(&B)"_qs);
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);

    mnuSho = addMenu(bar, u"mnuSho"_qs, u"書式(&S)"_qs);
    mnuShoFont = addEntry(mnuSho, u"mnuShoFont"_qs, u"フォント(&F)"_qs);

    mnuSoneki = addMenu(bar, u"mnuSoneki"_qs, u"損益シミュレーション(&P)"_qs);
    mnuKabuj = addEntry(mnuSoneki, u"mnuKabuj"_qs, u"国内株"_qs);
    mnuTekij = addEntry(mnuSoneki, u"mnuTekij"_qs, u"国内定期預金"_qs);
    mnuKabug = addEntry(mnuSoneki, u"mnuKabug"_qs, u"外国株"_qs);
    mnuYoking = addEntry(mnuSoneki, u"mnuYoking"_qs, u"外貨預金"_qs);
    mnuTorihiki = addEntry(mnuSoneki, u"mnuTorihiki"_qs, u"取引履歴"_qs);
    // Products the program does not simulate: shown, never available.
    mnuToushishintaku = addEntry(mnuSoneki, u"mnuToushishintaku"_qs, u"投資信託"_qs);
    mnuToushishintaku->setEnabled(false);
    mnuKousyasai = addEntry(mnuSoneki, u"mnuKousyasai"_qs, u"公社債"_qs);
    mnuKousyasai->setEnabled(false);
    mnuGaisai = addEntry(mnuSoneki, u"mnuGaisai"_qs, u"外債"_qs);
    mnuGaisai->setEnabled(false);
    mnuSonekiBar0 = addSeparator(mnuSoneki, u"mnuSonekiBar0"_qs);
    // QMenu::addMenu is used because addMenu only adds to a bar; the naming repeats what addMenu
    // does, so action(u"mnuGraph"_qs) finds the submenu's entry.
    mnuGraph = mnuSoneki->addMenu(u"グラフ(&G)"_qs);
    mnuGraph->setObjectName(u"mnuGraph"_qs);
    mnuGraph->menuAction()->setObjectName(u"mnuGraph"_qs);
    mnuGraphKabuj = addEntry(mnuGraph, u"mnuGraphKabuj"_qs, u"国内株"_qs);
    mnuGraphTekij = addEntry(mnuGraph, u"mnuGraphTekij"_qs, u"国内定期預金"_qs);
    mnuGraphKabug = addEntry(mnuGraph, u"mnuGraphKabug"_qs, u"外国株"_qs);
    mnuGraphYoking = addEntry(mnuGraph, u"mnuGraphYoking"_qs, u"外貨預金"_qs);
    // The year's tax position worked from the trade ledger.
    mnuSonekiBar1 = addSeparator(mnuSoneki, u"mnuSonekiBar1"_qs);
    mnuNenkan = addEntry(mnuSoneki, u"mnuNenkan"_qs, u"年間損益と税金"_qs);

    mnuOyaku = addMenu(bar, u"mnuOyaku"_qs, u"お役立ち(&O)"_qs);
    mnuKinyuukanren = addEntry(mnuOyaku, u"mnuKinyuukanren"_qs, u"金融関連サイト"_qs);
    mnuBeikabu = addEntry(mnuOyaku, u"mnuBeikabu"_qs, u"米国株購入方法"_qs);
    mnuKabutorihiki = addEntry(mnuOyaku, u"mnuKabutorihiki"_qs, u"ネットでの株式取引方法"_qs);

    mnuOption = addMenu(bar, u"mnuOption"_qs, u"ｵﾌﾟｼｮﾝ(&T)"_qs);
    mnuRuleSet = mnuOption->addMenu(u"計算ルール"_qs);
    mnuRuleSet->setObjectName(u"mnuRuleSet"_qs);
    mnuRuleSet->menuAction()->setObjectName(u"mnuRuleSet"_qs);
    // An exclusive group makes the entries radio items: checking one unchecks whichever was
    // checked before.
    ruleSetGroup = new QActionGroup(this);
    ruleSetGroup->setExclusive(true);
    const QList<RuleSet> ruleSets = RuleSets::all();
    for (qsizetype i = 0; i < ruleSets.size(); ++i) {
        QAction *entry
            = addEntry(mnuRuleSet, u"mnuRuleSet(%1)"_qs.arg(i), RuleSets::caption(ruleSets.at(i)));
        entry->setCheckable(true);
        // A handler gets the RuleSet back from the triggered action with data().toInt().
        entry->setData(int(ruleSets.at(i)));
        ruleSetGroup->addAction(entry);
        // Index i matches the rule set's position in RuleSets::all(), so the entry for a given
        // rule set is found by that position.
        mnuRuleSetEntries[i] = entry;
    }

    mnuWindow = addMenu(bar, u"mnuWindow"_qs, u"ｳｨﾝﾄﾞｳ(&W)"_qs);
    mnuWindowNewWindow
        = addEntry(mnuWindow, u"mnuWindowNewWindow"_qs, u"新しいｳｨﾝﾄﾞｳを開く(&N)"_qs);
    mnuWindowBar0 = addSeparator(mnuWindow, u"mnuWindowBar0"_qs);
    mnuWindowCascade = addEntry(mnuWindow, u"mnuWindowCascade"_qs, u"重ねて表示(&C)"_qs);
    mnuWindowTileHorizontal
        = addEntry(mnuWindow, u"mnuWindowTileHorizontal"_qs, u"上下に並べて表示(&H)"_qs);
    mnuWindowTileVertical
        = addEntry(mnuWindow, u"mnuWindowTileVertical"_qs, u"左右に並べて表示(&V)"_qs);
    mnuWindowArrangeIcons = addEntry(mnuWindow, u"mnuWindowArrangeIcons"_qs, u"ｱｲｺﾝの整列(&A)"_qs);

    mnuHelp = addMenu(bar, u"mnuHelp"_qs, u"ﾍﾙﾌﾟ(&H)"_qs);
    mnuHelpContents = addEntry(mnuHelp, u"mnuHelpContents"_qs, u"目次(&C)"_qs, u"F1"_qs);
    mnuHelpBar0 = addSeparator(mnuHelp, u"mnuHelpBar0"_qs);
    mnuHelpAbout = addEntry(mnuHelp, u"mnuHelpAbout"_qs, u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_qs);
}

// findChild searches recursively. It therefore finds entries of menus and of submenus such as
// mnuGraph, which sit below the bar in the object tree. It returns only QAction objects, never the
// QMenu of the same name.
QAction *MainMenuBar::action(const QString &name) const
{
    return parent()->findChild<QAction *>(name);
}

QMenu *MainMenuBar::addMenu(QMenuBar *bar, const QString &name, const QString &caption)
{
    // Each menu is appended after those already on the bar, which fixes the left-to-right order of
    // the menus.
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    // Naming the menu's own action as well lets action() return it, for example to disable or hide
    // a whole menu from the bar.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *MainMenuBar::addEntry(QMenu *menu, const QString &name, const QString &caption,
                               const QString &shortcut)
{
    QAction *entry = menu->addAction(caption);
    entry->setObjectName(name);
    // An empty shortcut is how entries without a key are made. PortableText reads the "Ctrl+N"
    // form whatever the system's language is.
    if (!shortcut.isEmpty())
        entry->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    return entry;
}

QAction *MainMenuBar::addSeparator(QMenu *menu, const QString &name)
{
    // Separators are named so that they too can be found and hidden, as mnuFileBar5 is.
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}
