#pragma once

#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignstocktexts.h"
#include "numbers/boxbinding.h"
#include "rules/rulesetfollower.h"
#include "stock/feesettingskeeper.h"
#include "stock/holdingsimulation.h"

#include <QWidget>

#include <memory>

class DatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordNavigator;
class RuleSetChoice;

// The foreign stock window: one purchase and sale of a foreign stock, kept as a record of the
// `gaikokukabu` table, with prices in the foreign currency and the profit or loss in yen at
// the rates of the purchase (TTS) and of the sale (TTB). Its buttons work out the profit or
// loss of a selling price, the break-even price and the price that reaches an expected profit;
// the arithmetic lives in ForeignProfitAndLoss and ForeignPriceSearch. It follows the
// program's rule set (RuleSetFollower).
class gaikokukabu : public QWidget, public RuleSetFollower
{
    Q_OBJECT

public:
    explicit gaikokukabu(QWidget *parent = nullptr);
    ~gaikokukabu() override;

    // The menu entry: makes the one window on first use (centred) and brings it to the front.
    // Opening reformats no box. The window follows `ruleSets` when it is given.
    static gaikokukabu *showFromMenu(RuleSetChoice *ruleSets = nullptr);

    // The texts of the boxes as they are now, as the calculations take them.
    ForeignStockTexts texts() const { return m_boxes.read(); }

    // Moves to a record that holds nothing (one is added when every record is in use) and
    // fills in the holding's name, buying price, shares and TTS as a person would type them,
    // so that the searches answer at what price the holding breaks even. False when the window
    // keeps its record.
    bool startRecord(const HoldingSimulation &holding);

signals:
    // The button "グラフ": the user asks for the chart of the inputs as they are now.
    void chartRequested();
    // An input or a commission setting field of the record changed, by typing or by a
    // calculation.
    void inputsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Command4_Click();
    void Command6_Click();
    void Command13_Click();
    void Command1_Click();
    void recordReset(int action, int save);

private:
    // Under today's rules the tax box's tooltip with the tax's two parts, and under
    // 現行制度・NISA the note on a purchase above the yearly quota.
    void showTaxNotes(const ForeignStockTexts &texts);
    void buildForm();
    void bindRecords();
    void showSearch(const Outcome<ForeignPriceSearch::Result> &search);
    void rulesChanged();
    // Every result box blank and grey, the selling price no longer marked as found.
    void blankResults();
    // The result boxes the calculations colour yellow: the tax on the gain only under today's
    // rules, which alone show it.
    QList<QLineEdit *> amountResults() const;

    // Inputs.
    DatePicker *DTPicker2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPlainTextEdit *meigaramei = nullptr;
    QLineEdit *tts = nullptr;
    QLineEdit *kaine = nullptr;
    QLineEdit *kabusuu = nullptr;
    QLineEdit *urine = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *lblNisaQuota = nullptr;
    QLineEdit *ttb = nullptr;
    QLineEdit *kitairieki = nullptr;

    // Results.
    QLineEdit *kai = nullptr;
    QLineEdit *uri = nullptr;
    QLineEdit *yaku = nullptr;
    QLineEdit *capital = nullptr; // the tax on the gain in yen, shown under today's rules only
    QLabel *capitalCaption = nullptr;
    QLineEdit *soneki = nullptr;

    // Commission setting fields of the record.
    QLineEdit *flag1 = nullptr;
    QLineEdit *tesuuryoupercent = nullptr;
    QLineEdit *tesuuryoukingaku = nullptr;
    QLineEdit *flag3 = nullptr;
    QLineEdit *tesuuryoupercents = nullptr;
    QLineEdit *tesuuryoukingakus = nullptr;

    QPushButton *Command4 = nullptr;
    QPushButton *Command13 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *cmdGraph = nullptr;
    RecordNavigator *Data1 = nullptr;

    BoxBinding<ForeignStockTexts> m_boxes;
    std::unique_ptr<FeeSettingsKeeper> m_feeSettings;
};
