#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

// A stock window's fee settings dialog: a tab strip `SSTab1` with the selling and buying sides
// above the button `OKButton` ("OK"); there is no cancel button. It edits the setting fields of
// the record that is current in its window and writes them on OK; closing it any other way
// discards the changes.
class FeeSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    FeeSettingsDialog(QWidget *parent, Qt::WindowFlags flags);

    // Fills the dialog from the setting fields of the record now current, replacing whatever
    // it showed.
    virtual void loadSettings() = 0;

protected:
    // OK: checks the dialog's boxes, writes the setting fields and closes the dialog.
    virtual void OKButton_Click() = 0;

    // Refuses a box that holds no usable value: shows the message, brings the box's tab to the
    // front and puts the cursor in the box. Nothing happens for no box.
    bool refuse(QLineEdit *box, const QString &message);

    QTabWidget *SSTab1 = nullptr;
    QPushButton *OKButton = nullptr;
};
