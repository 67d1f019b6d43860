#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

// The end of the ｳｨﾝﾄﾞｳ menu: the open document windows under their captions, the active
// one marked. The list is made afresh each time the menu opens; choosing an entry makes its
// window the active one.
class WindowMenu : public QObject
{
    Q_OBJECT

public:
    WindowMenu(QMenu *menu, QMdiArea *area);

    // The entries of the list as they stand now (empty until the menu has opened).
    QList<QAction *> windowEntries() const { return m_entries; }

    // Makes the list afresh; the menu does this when it opens.
    void rebuild();

private:
    QMenu *m_menu;
    QMdiArea *m_area;
    QAction *m_separator = nullptr;
    QList<QAction *> m_entries;
};
