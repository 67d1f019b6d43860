/*
 * Keeps at most one non-modal fee dialog for its window. The dialog is made on demand by the
 * factory, refilled whenever the navigator resets its record, and deleted when it closes.
 */
#include "stock/feesettingskeeper.h"

#include "stock/feesettingsdialog.h"
#include "store/recordnavigator.h"
#include "widgets/toplevelwindow.h"

FeeSettingsKeeper::FeeSettingsKeeper(RecordNavigator *navigator,
                                     std::function<FeeSettingsDialog *()> make)
    : m_make(std::move(make))
{
    // A record reset refills an open dialog, so the dialog never edits the fields of a record no
    // longer current.
    connect(navigator, &RecordNavigator::recordReset, this, [this] {
        if (m_dialog)
            m_dialog->loadSettings();
    });
}

FeeSettingsKeeper::~FeeSettingsKeeper()
{
    delete m_dialog;
}

void FeeSettingsKeeper::open()
{
    // A dialog that was closed is on its way out; a new one is filled from the record.
    if (m_dialog && !m_dialog->isVisible())
        m_dialog.clear();
    if (!m_dialog) {
        m_dialog = m_make();
        m_dialog->setModal(false);
        // Closing deletes the dialog, discarding its edits, and the next open makes a fresh one.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_dialog->adjustSize();
        centreOnScreen(m_dialog);
    }
    bringToFront(m_dialog);
}

void FeeSettingsKeeper::close()
{
    if (m_dialog)
        m_dialog->close();
}
