#include "app/windowmenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

WindowMenu::WindowMenu(QMenu *menu, QMdiArea *area)
    : QObject(menu)
    , m_menu(menu)
    , m_area(area)
{
    connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::rebuild);
}

void WindowMenu::rebuild()
{
    for (QAction *entry : std::as_const(m_entries)) {
        m_menu->removeAction(entry);
        delete entry;
    }
    m_entries.clear();
    if (m_separator) {
        m_menu->removeAction(m_separator);
        delete m_separator;
        m_separator = nullptr;
    }

    QList<QMdiSubWindow *> windows;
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
