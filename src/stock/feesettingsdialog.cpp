/*
 * Base of both fee dialogs: a tab strip above a lone OK button. Subclasses add the side tabs and
 * supply loadSettings and OKButton_Click. refuse lets the OK handler reject a box and keep the
 * dialog open.
 */
#include "stock/feesettingsdialog.h"

#include "widgets/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

FeeSettingsDialog::FeeSettingsDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Non-modal, so the stock window stays usable while the dialog is open.
    setModal(false);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // The lambda calls the pure virtual only at click time, when the subclass override is in
    // place.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
}

// Returns true when it refused a box and false for no box. A caller can therefore hand it a
// CommissionSideEditor::Problem and stop on true.
bool FeeSettingsDialog::refuse(QLineEdit *box, const QString &message)
{
    if (!box)
        return false;
    showMessage(this, message);
    // The tab whose page holds the box, at any depth, is brought forward before focusing, since a
    // box on a hidden page cannot show the cursor.
    for (int tab = 0; tab < SSTab1->count(); ++tab) {
        if (SSTab1->widget(tab)->isAncestorOf(box))
            SSTab1->setCurrentIndex(tab);
    }
    box->setFocus();
    return true;
}
