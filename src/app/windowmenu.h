#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

// The end of the ｳｨﾝﾄﾞｳ menu: the open document windows under their captions, the active
// one marked, and below them, in a section of their own, the calculator windows that are shown
// and their charts. The list is made afresh each time the menu opens; choosing a document makes
// it the active one, choosing a calculator or chart brings it to the front.
class WindowMenu : public QObject
{
    Q_OBJECT

public:
    WindowMenu(QMenu *menu, QMdiArea *area);

    // The entries of the list as they stand now (empty until the menu has opened).
    QList<QAction *> windowEntries() const { return m_entries; }
    // The entries of the calculators and charts as they stand now.
    QList<QAction *> toolWindowEntries() const { return m_toolEntries; }

    // Lists `window` (a calculator) while it is shown, with the windows of its own it shows
    // (its chart). Adding it again changes nothing.
    void addToolWindow(QWidget *window);

    // Makes the list afresh; the menu does this when it opens.
    void rebuild();

private:
    void addDocumentEntries();
    void addToolEntries();

    QMenu *m_menu;
    QMdiArea *m_area;
    QAction *m_separator = nullptr;
    QAction *m_toolSeparator = nullptr;
    QList<QAction *> m_entries;
    QList<QAction *> m_toolEntries;
    QList<QPointer<QWidget>> m_toolWindows;
};
