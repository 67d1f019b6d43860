#include "help/helpdialog.h"

#include "help/helpviewer.h"

HelpDialog::HelpDialog(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    setObjectName(u"CommonDialog1"_qs);
}

HelpDialog::~HelpDialog()
{
    delete m_viewer;
}

void HelpDialog::showHelp()
{
    if (!m_viewer)
        m_viewer = new HelpViewer(m_owner);
    // The help topics are the only command the program gives; every command opens the file at
    // its table of contents.
    m_viewer->showContents(m_helpFile);
}

HelpViewer *HelpDialog::viewer() const
{
    return m_viewer;
}
