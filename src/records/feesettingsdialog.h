#pragma once

#include <QDialog>

// A stock window's fee settings dialog: it edits the setting fields of the record that is
// current in its window, and writes them on OK.
class FeeSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Fills the dialog from the setting fields of the record now current, replacing whatever
    // it showed.
    virtual void loadSettings() = 0;
};
