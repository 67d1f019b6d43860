#pragma once

#include "deposits/domesticdeposit.h"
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

// The yen fixed-term deposit window: a deposit of the table `teikij` in its input boxes, the
// interest it earns and the interest after the tax withheld at source. It follows the
// program's rule set (RuleSetFollower).
class kokunaiteiki : public QWidget, public RuleSetFollower
{
    Q_OBJECT

public:
    explicit kokunaiteiki(QWidget *parent = nullptr);
    ~kokunaiteiki() override;

    // The menu entry: loads the one window on first use (closing it unloads it), shows it,
    // brings it to the front and shows the principal in the "Currency" format.
    // The window follows `ruleSets` when it is given.
    static kokunaiteiki *showFromMenu(RuleSetChoice *ruleSets = nullptr);

    // The texts of the inputs as they are now, as the calculation takes them.
    DomesticDeposit::Inputs inputs() const;

signals:
    // The button "グラフ": the user asks for the chart of the inputs as they are now.
    void chartRequested();
    // An input changed, by typing or by showing another record.
    void inputsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command8_Click();
    void Data4_RecordReset(int action, int save);
    void rulesChanged();
    void blankResults();
    void showPrincipalAsCurrency();

    QGroupBox *Frame5;
    QLineEdit *meisyo;
    DatePicker *yonyubi;
    QLineEdit *gankin;
    QLineEdit *riritsu;
    QComboBox *yonyukikan;
    QComboBox *fukurikikan;
    QLabel *Label1;
    QGroupBox *Frame6;
    QLineEdit *risokugaku;
    QLineEdit *gensenrisokugaku;
    QPushButton *Command8;
    QPushButton *cmdGraph;
    RecordNavigator *Data4;

    bool m_placed = false;
};
