#pragma once

#include "deposits/foreigndeposit.h"
#include "rules/rulesetfollower.h"

#include <QWidget>

class DatePicker;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class RuleSetChoice;

// The foreign-currency deposit window: a deposit of the table `gaikayokin` in its input boxes,
// followed from yen into the currency, through interest and withholding, and back into yen.
// It follows the program's rule set (RuleSetFollower).
class gaikayokin : public QWidget, public RuleSetFollower
{
    Q_OBJECT

public:
    explicit gaikayokin(QWidget *parent = nullptr);
    ~gaikayokin() override;

    // The menu entry: loads the one window on first use (closing it unloads it), shows it,
    // brings it to the front and shows the principal in the "Currency" format.
    // The window follows `ruleSets` when it is given.
    static gaikayokin *showFromMenu(RuleSetChoice *ruleSets = nullptr);

    // The texts of the inputs as they are now, as the calculation takes them.
    ForeignDeposit::Inputs inputs() const;

signals:
    // The button "グラフ": the user asks for the chart of the inputs as they are now.
    void chartRequested();
    // An input changed, by typing or by showing another record.
    void inputsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command3_Click();
    void Data1_RecordReset(int action, int save);
    void rulesChanged();

    QGroupBox *Frame7;
    QLineEdit *meisyo;
    DatePicker *DTPicker1;
    QComboBox *Combo1;
    QLineEdit *gankin;
    QLineEdit *tts;
    QLineEdit *riritsu;
    QComboBox *yonyukikan;
    QComboBox *fukurikikan;
    QLabel *Label1;
    QLineEdit *ttb;
    QGroupBox *Frame8;
    QLineEdit *ganpon;
    QLineEdit *risokugaku;
    QLineEdit *gensenrisokugaku;
    QLineEdit *goukei;
    QLineEdit *tedorigaku;
    QLineEdit *soneki;
    QLabel *lblExchangeGain; // under today's rules: the exchange gain is taxed elsewhere
    QPushButton *Command3;
    QPushButton *cmdGraph;
    RecordNavigator *Data1;

    bool m_placed = false;
};
