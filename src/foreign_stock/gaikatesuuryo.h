#pragma once

#include "stock/commissionsideeditor.h"
#include "stock/feesettingsdialog.h"

#include <optional>

class QLineEdit;
class QRadioButton;

// The fee settings dialog of the foreign stock window: for the record that is current there,
// the fixed commission of 8 units or a free setting, for the sale and for the purchase. It
// fills itself from the window's setting fields and writes them back on OK; closing it any
// other way discards the changes.
class gaikatesuuryo : public FeeSettingsDialog
{
    Q_OBJECT

public:
    // The commission setting fields of the foreign stock window. They outlive the dialog, which
    // closes together with its window.
    struct SettingFields
    {
        QLineEdit *flag1;
        QLineEdit *tesuuryoupercent;
        QLineEdit *tesuuryoukingaku;
        QLineEdit *flag3;
        QLineEdit *tesuuryoupercents;
        QLineEdit *tesuuryoukingakus;
    };

    gaikatesuuryo(const SettingFields &fields, QWidget *parent);

    void loadSettings() override;

protected:
    void OKButton_Click() override;

private:
    void buildForm();

    SettingFields m_fields;

    FeeForm::Side m_selling; // Option3, Option4, percents, kingakus
    FeeForm::Side m_buying;  // Option1, Option2, percent, kingaku

    std::optional<CommissionSideEditor> m_sellingEditor;
    std::optional<CommissionSideEditor> m_buyingEditor;
};
