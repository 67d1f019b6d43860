#pragma once

#include "rules/ruleset.h"
#include "stock/commissionsideeditor.h"
#include "stock/feesettingsdialog.h"

#include <functional>

#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

// The fee settings dialog of the domestic stock window: for the record that is current there,
// schedule or free setting for each side's commission, the securities transaction tax rate and
// the capital-gains taxation. It reads the window's setting fields once when it is made and
// writes them back on OK; closing it any other way discards the changes.
class kokunaitesuuryo : public FeeSettingsDialog
{
    Q_OBJECT

public:
    // The setting fields of the domestic stock window. They outlive the dialog, which closes
    // together with its window.
    struct SettingFields
    {
        QLineEdit *flag1;
        QLineEdit *tesuuryoupercent;
        QLineEdit *tesuuryoukingaku;
        QLineEdit *flag3;
        QLineEdit *tesuuryoupercents;
        QLineEdit *tesuuryoukingakus;
        QLineEdit *flag2;
        QLineEdit *torihikizei;
    };

    // `rules` tells the dialog, each time it loads the settings, which rules the window follows.
    kokunaitesuuryo(const SettingFields &fields, QWidget *parent,
                    std::function<RuleSet()> rules = {});

    // Under today's rules the taxation choice and the transaction tax rate have no effect: they
    // are shown disabled with a note, and keep their stored values.
    static inline const QString describedRulesOnlyNote
        = QStringLiteral("1999年以前の制度でのみ使います");

    void loadSettings() override;

protected:
    void OKButton_Click() override;

private:
    void buildForm();

    SettingFields m_fields;

    FeeForm::Side m_selling; // Option3 (schedule), Option4 (free setting), percents, kingakus
    FeeForm::Side m_buying;  // Option1 (schedule), Option2 (free setting), percent, kingaku
    QRadioButton *Option5 = nullptr; // "源泉分離課税"
    QRadioButton *Option6 = nullptr; // "申告分離課税"
    QLineEdit *yuuka = nullptr;
    QWidget *m_taxes = nullptr; // both tax frames
    QLabel *m_describedRulesOnly = nullptr;
    std::function<RuleSet()> m_rules;

    std::optional<CommissionSideEditor> m_sellingEditor;
    std::optional<CommissionSideEditor> m_buyingEditor;
};
