/*
 * Makes and tracks the document windows of a QMdiArea and forwards their signals to the main
 * window. newDocument counts and names untitled windows; addDocument strips the Ctrl+F4 shortcut
 * from the window's menu, sizes it to two thirds of the client area and keeps it inside that area.
 */
#include "documents/documentframe.h"

#include "documents/commondialog.h"
#include "documents/frmdocument.h"

#include <QMdiArea>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>

DocumentFrame::DocumentFrame(QMdiArea *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
{
    setObjectName(u"documentFrame"_qs);
    // One common dialog, a child of the frame and shared by every document.
    m_dlgCommonDialog = new CommonDialog(u"dlgCommonDialog"_qs, this);
}

QWidget *DocumentFrame::window() const
{
    return m_area->window();
}

frmDocument *DocumentFrame::activeDocument() const
{
    QMdiSubWindow *window = m_area->currentSubWindow();
    // A sub-window holding something other than a frmDocument yields nullptr through the cast.
    return window ? qobject_cast<frmDocument *>(window->widget()) : nullptr;
}

QList<frmDocument *> DocumentFrame::documents() const
{
    QList<frmDocument *> result;
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        // Sub-windows whose widget is not a frmDocument are skipped; the rest come in creation
        // order.
        if (auto *document = qobject_cast<frmDocument *>(window->widget()))
            result.append(document);
    }
    return result;
}

frmDocument *DocumentFrame::newDocument()
{
    // Counted before naming, so the first untitled window is the prefix plus "1"; closing windows
    // never lowers the count, so after 1 and 2, closing 2 and asking again gives 3.
    ++m_documentCounter;
    return addDocument(frmDocument::untitledPrefix() + QString::number(m_documentCounter));
}

frmDocument *DocumentFrame::addDocument(const QString &caption)
{
    auto *document = new frmDocument;
    document->setCaption(caption);
    connect(document, &frmDocument::toolbarButtonShown, this, &DocumentFrame::toolbarButtonShown);
    connect(document, &frmDocument::fontNameShown, this, &DocumentFrame::fontNameShown);
    connect(document, &frmDocument::fontSizeShown, this, &DocumentFrame::fontSizeShown);
    // The lambda adds the document itself to the forwarded signal, so the main window knows which
    // window asked.
    connect(document, &frmDocument::contextMenuRequested, this,
            [this, document](const QPoint &globalPos) {
                emit contextMenuRequested(document, globalPos);
            });

    QMdiSubWindow *window = m_area->addSubWindow(document);
    // Ctrl+F4 belongs to the main window's 閉じる entry, which closes the active window after
    // the same question; the window's own menu offering it as well would leave it to neither.
    if (QMenu *menu = window->systemMenu()) {
        const QList<QAction *> entries = menu->actions();
        for (QAction *entry : entries) {
            if (entry->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                entry->setShortcuts({});
        }
    }
    // A new window opens at two thirds of the frame's client area.
    const QSize client = m_area->viewport()->size();
    // A 900×600 client area gives 600×400; a 400×250 one gives 266×166, raised to the 320×200
    // minimum.
    window->resize(qMax(320, client.width() * 2 / 3), qMax(200, client.height() * 2 / 3));
    window->show();
    // Wherever the frame placed it, the whole window stays inside the client area.
    const QRect inside = m_area->viewport()->rect();
    QRect frame = window->geometry();
    // Size is clamped first so the qBound ranges below never invert: with an inside width of 900
    // and a frame width of 600, left may go at most to 300.
    frame.setSize(frame.size().boundedTo(inside.size()));
    frame.moveLeft(qBound(inside.left(), frame.left(), inside.right() + 1 - frame.width()));
    frame.moveTop(qBound(inside.top(), frame.top(), inside.bottom() + 1 - frame.height()));
    window->setGeometry(frame);
    m_area->setActiveSubWindow(window);
    // Focus goes to the document itself, not the sub-window frame.
    document->setFocus();
    return document;
}

QMdiSubWindow *DocumentFrame::subWindowOf(frmDocument *document) const
{
    const QList<QMdiSubWindow *> windows = m_area->subWindowList();
    for (QMdiSubWindow *window : windows) {
        if (window->widget() == document)
            return window;
    }
    return nullptr;
}

void DocumentFrame::discard(frmDocument *document)
{
    // Deleting the sub-window deletes the document it holds; a document not found in the area is
    // deleted directly.
    if (QMdiSubWindow *window = subWindowOf(document))
        delete window;
    else
        delete document;
}
