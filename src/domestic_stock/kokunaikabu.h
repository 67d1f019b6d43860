#pragma once

#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticstocktexts.h"
#include "numbers/boxbinding.h"
#include "rules/rulesetfollower.h"
#include "stock/holdingsimulation.h"

#include <QWidget>

#include <memory>

class DatePicker;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordNavigator;
class FeeSettingsKeeper;
class RuleSetChoice;

// The domestic stock window: one purchase and sale of shares on a Japanese exchange, kept as a
// record of the `kokunaikabu` table. Its buttons work out the profit or loss of a selling
// price, the break-even price and the price that reaches an expected profit; the arithmetic
// lives in DomesticProfitAndLoss and DomesticPriceSearch, and the window reads its boxes into
// them and writes the results back. It follows the program's rule set (RuleSetFollower).
class kokunaikabu : public QWidget, public RuleSetFollower
{
    Q_OBJECT

public:
    explicit kokunaikabu(QWidget *parent = nullptr);
    ~kokunaikabu() override;

    // The menu entry: makes the one window on first use (centred), brings it to the front and
    // reformats the buying price, the shares and the selling price. The window follows
    // `ruleSets` when it is given.
    static kokunaikabu *showFromMenu(RuleSetChoice *ruleSets = nullptr);

    // Moves to a record that holds nothing (one is added when every record is in use) and
    // fills in the holding's name, buying price and shares as a person would type them, so
    // that the searches answer at what price the holding breaks even. False when the window
    // keeps its record.
    bool startRecord(const HoldingSimulation &holding);

    // The texts of the boxes as they are now, as the calculations take them.
    DomesticStockTexts texts() const { return m_boxes.read(); }

signals:
    // The button "グラフ": the user asks for the chart of the inputs as they are now.
    void chartRequested();
    // An input or a setting field of the record changed, by typing or by a calculation.
    void inputsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Command4_Click();
    void Command6_Click();
    void Command13_Click();
    void Command1_Click();
    void recordReset(int action, int save);
    void blankResults();

private:
    // Under today's rules the tax box's tooltip with the tax's two parts, and under
    // 現行制度・NISA the note on a purchase above the yearly quota.
    void showTaxNotes(const DomesticStockTexts &texts,
                      const DomesticProfitAndLoss::BuyingSide &buying);
    void buildForm();
    void bindRecords();
    void reformatInputs();

    void showSearch(const Outcome<DomesticPriceSearch::Result> &search);

    // Inputs.
    DatePicker *DTPicker2 = nullptr;
    QPlainTextEdit *meigaramei = nullptr;
    QLineEdit *kaine = nullptr;
    QLineEdit *kabusuu = nullptr;
    QLineEdit *urine = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *lblNisaQuota = nullptr;
    QLineEdit *kitairieki = nullptr;

    // Results.
    QLineEdit *kai = nullptr;
    QLineEdit *uri = nullptr;
    QLineEdit *yaku = nullptr;
    QLineEdit *shouhizei = nullptr;
    QLineEdit *yuuka = nullptr;
    QLineEdit *capital = nullptr;
    QLineEdit *soneki = nullptr;

    // Setting fields of the record.
    QLineEdit *flag1 = nullptr;
    QLineEdit *tesuuryoupercent = nullptr;
    QLineEdit *tesuuryoukingaku = nullptr;
    QLineEdit *flag3 = nullptr;
    QLineEdit *tesuuryoupercents = nullptr;
    QLineEdit *tesuuryoukingakus = nullptr;
    QLineEdit *flag2 = nullptr;
    QLineEdit *torihikizei = nullptr;

    QPushButton *Command4 = nullptr;
    QPushButton *Command13 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *cmdGraph = nullptr;
    RecordNavigator *Data1 = nullptr;

    BoxBinding<DomesticStockTexts> m_boxes;
    std::unique_ptr<FeeSettingsKeeper> m_feeSettings;
};
