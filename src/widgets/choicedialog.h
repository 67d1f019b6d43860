#pragma once

#include <QDialog>

struct ChoiceDialogSettings;
class QButtonGroup;

// The dialog of a choice among a few options: the question above, one option button for each
// option with the proposed one chosen, and OK and キャンセル.
// Child objectNames: "option0", "option1", ... (the option buttons), "cmdOK", "cmdCancel".
class ChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    ChoiceDialog(const ChoiceDialogSettings &settings, QWidget *parent = nullptr);

    // The index of the option chosen.
    int chosen() const;

private:
    QButtonGroup *m_options;
};
