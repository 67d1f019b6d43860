/*
 * Keeps the tail of a window menu in step with the open windows by rebuilding it each time the
 * menu is about to show. rebuild removes and deletes every action it added last time. It then
 * appends a document section and a tool-window section, each behind its own separator and each
 * only when it has entries. Tool windows are held by QPointer, so destroyed ones drop out of the
 * list.
 */
#include "app/windowmenu.h"

#include "widgets/toplevelwindow.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

WindowMenu::WindowMenu(QMenu *menu, QMdiArea *area)
    : QObject(menu)
    , m_menu(menu)
    , m_area(area)
{
    // Because the list is made on aboutToShow, windows that open, close or change their captions
    // need no separate tracking.
    connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::rebuild);
}

void WindowMenu::rebuild()
{
    for (QAction *entry : std::as_const(m_entries)) {
        m_menu->removeAction(entry);
        delete entry;
    }
    for (QAction *entry : std::as_const(m_toolEntries)) {
        m_menu->removeAction(entry);
        delete entry;
    }
    m_entries.clear();
    m_toolEntries.clear();
    // The separators are reset to null, so a section that is empty this time leaves no separator
    // behind and none is deleted twice.
    for (QAction **separator : {&m_separator, &m_toolSeparator}) {
        if (*separator) {
            m_menu->removeAction(*separator);
            delete *separator;
            *separator = nullptr;
        }
    }
    addDocumentEntries();
    addToolEntries();
}

void WindowMenu::addToolWindow(QWidget *window)
{
    // Entries whose windows have been destroyed have turned null and are pruned here.
    m_toolWindows.removeAll(nullptr);
    if (window && !m_toolWindows.contains(window))
        m_toolWindows.append(window);
}

void WindowMenu::addToolEntries()
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : std::as_const(m_toolWindows)) {
        if (!window || !window->isVisible())
            continue;
        windows.append(window);
        const QList<QWidget *> own = window->findChildren<QWidget *>();
        for (QWidget *child : own) {
            // Dialogs owned by a tool window are left out; its other visible top-level children
            // are listed right after it.
            if (child->isWindow() && child->isVisible() && !qobject_cast<QDialog *>(child))
                windows.append(child);
        }
    }
    if (windows.isEmpty())
        return;

    m_toolSeparator = m_menu->addSeparator();
    for (QWidget *window : std::as_const(windows)) {
        QString caption = window->windowTitle();
        // An ampersand is doubled so that it shows as itself rather than marking an access key;
        // A&B becomes A&&B.
        caption.replace(u'&', u"&&"_qs);
        QAction *entry = m_menu->addAction(caption);
        // The entry holds a guarded pointer, so choosing it after its window has gone does
        // nothing.
        QPointer<QWidget> target(window);
        connect(entry, &QAction::triggered, this, [target] {
            if (target)
                bringToFront(target);
        });
        m_toolEntries.append(entry);
    }
}

void WindowMenu::addDocumentEntries()
{
    QList<QMdiSubWindow *> windows;
    // Creation order keeps the entries in a stable order, whichever window was activated last.
    const QList<QMdiSubWindow *> all = m_area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : all) {
        if (!window->isHidden())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;

    m_separator = m_menu->addSeparator();
    QMdiSubWindow *active = m_area->currentSubWindow();
    for (QMdiSubWindow *window : std::as_const(windows)) {
        QString caption = window->windowTitle();
        // A caption is shown as it is: an ampersand in it is no access key.
        caption.replace(u'&', u"&&"_qs);
        QAction *entry = m_menu->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_entries.append(entry);
    }
}
