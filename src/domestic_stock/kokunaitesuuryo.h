#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The fee settings dialog of the domestic stock window: for the record that is current there,
// schedule or free setting for each side's commission, the securities transaction tax rate and
// the capital-gains taxation. It reads the window's setting fields once when it is made and
// writes them back on OK; closing it any other way discards the changes.
class kokunaitesuuryo : public QDialog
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

    kokunaitesuuryo(const SettingFields &fields, QWidget *parent);

private slots:
    void OKButton_Click();

private:
    void buildForm();
    QWidget *commissionFrame(int index, QRadioButton *&schedule, QRadioButton *&freeSetting,
                             QLineEdit *&rate, QLineEdit *&amount);
    void loadSettings();

    SettingFields m_fields;

    QTabWidget *SSTab1 = nullptr;
    QRadioButton *Option1 = nullptr; // buying: schedule
    QRadioButton *Option2 = nullptr; // buying: free setting
    QRadioButton *Option3 = nullptr; // selling: schedule
    QRadioButton *Option4 = nullptr; // selling: free setting
    QRadioButton *Option5 = nullptr; // "源泉分離課税"
    QRadioButton *Option6 = nullptr; // "申告分離課税"
    QLineEdit *percent = nullptr;
    QLineEdit *kingaku = nullptr;
    QLineEdit *percents = nullptr;
    QLineEdit *kingakus = nullptr;
    QLineEdit *yuuka = nullptr;
    QPushButton *OKButton = nullptr;
};
