/*
 * Builds the foreign-currency deposit window: an input group bound to the first record of table
 * `gaikayokin` through the RecordNavigator, a result group, and the 計算 and グラフ buttons. Pressing
 * 計算 gathers the box texts through inputs(), passes them with the current rules to
 * ForeignDeposit::compute, and either shows its message or writes the six results. Moving to
 * another record or changing the rules sets every result back to a grey empty marker, so no figure
 * stays on screen once its inputs or rules are gone. Edits to the inputs only emit inputsChanged,
 * and グラフ only emits chartRequested; whoever listens draws the chart.
 */
#include "deposits/gaikayokin.h"

#include "deposits/depositform.h"
#include "deposits/foreigndeposit.h"
#include "numbers/boxtext.h"
#include "rules/rulesetlabel.h"
#include "store/calculatorkeys.h"
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "widgets/colours.h"
#include "widgets/datepicker.h"
#include "widgets/dialogs.h"
#include "widgets/menuwindow.h"
#include "widgets/toplevelwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DepositForm;

gaikayokin::gaikayokin(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"gaikayokin"_qs);
    setWindowTitle(u"外貨預金"_qs);

    Frame7 = new QGroupBox(u"入力項目"_qs);
    Frame7->setObjectName(u"Frame7"_qs);
    meisyo = inputBox(u"meisyo"_qs, Qt::AlignLeft);
    DTPicker1 = new DatePicker;
    DTPicker1->setObjectName(u"DTPicker1"_qs);
    Combo1 = editableCombo(u"Combo1"_qs, {u"米ドル"_qs, u"ユーロ"_qs, u"豪ドル"_qs, u"NZドル"_qs,
                                          u"SPドル"_qs, u"HKドル"_qs, u"スイスフラン"_qs});
    gankin = inputBox(u"gankin"_qs, Qt::AlignRight);
    tts = inputBox(u"tts"_qs, Qt::AlignRight);
    riritsu = inputBox(u"riritsu"_qs, Qt::AlignRight);
    yonyukikan = editableCombo(u"yonyukikan"_qs, periodList());
    fukurikikan = editableCombo(u"fukurikikan"_qs, periodList());
    // Exactly "0" asks the calculation for simple interest, so the box starts on simple interest
    // until the user or the loaded record gives another period.
    fukurikikan->setEditText(u"0"_qs);
    Label1 = new QLabel(u"（ゼロなら単利計算となります）"_qs);
    Label1->setObjectName(u"Label1"_qs);
    ttb = inputBox(u"ttb"_qs, Qt::AlignRight);

    auto *inputs = new QGridLayout(Frame7);
    addRow(inputs, 0, u"名称"_qs, meisyo);
    addRow(inputs, 1, u"預入日"_qs, DTPicker1);
    addRow(inputs, 2, u"預金通貨"_qs, Combo1);
    addRow(inputs, 3, u"元金（円）"_qs, gankin);
    addRow(inputs, 4, u"TTSレート　（預入時）"_qs, tts);
    addRow(inputs, 5, u"利率（%）"_qs, riritsu);
    addRow(inputs, 6, u"預入期間(月)"_qs, yonyukikan);
    addRow(inputs, 7, u"複利期間(月)"_qs, fukurikikan);
    // The hint spans both columns of row 8, just under the compounding box it explains,
    // right-aligned.
    inputs->addWidget(Label1, 8, 0, 1, 2, Qt::AlignRight);
    addRow(inputs, 9, u"TTBレート　(満期時)"_qs, ttb);
    // The empty row 10 takes all spare height, so the input rows stay packed at the top of the
    // group.
    inputs->setRowStretch(10, 1);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnMinimumWidth(1, 160);

    Frame8 = new QGroupBox(u"損益シミュレーション"_qs);
    Frame8->setObjectName(u"Frame8"_qs);
    ganpon = resultBox(u"ganpon"_qs);
    risokugaku = resultBox(u"risokugaku"_qs);
    gensenrisokugaku = resultBox(u"gensenrisokugaku"_qs);
    goukei = resultBox(u"goukei"_qs);
    tedorigaku = resultBox(u"tedorigaku"_qs);
    soneki = resultBox(u"soneki"_qs);
    auto *results = new QGridLayout(Frame8);
    addRow(results, 0, u"元本（外貨建て）"_qs, ganpon);
    addRow(results, 1, u"利息額（外貨建て）"_qs, risokugaku);
    addRow(results, 2, u"源泉後利息額（外貨建て）"_qs, gensenrisokugaku);
    addRow(results, 3, u"合計（外貨建て）"_qs, goukei);
    addRow(results, 4, u"手取額(円)"_qs, tedorigaku);
    addRow(results, 5, u"実質損益(円)"_qs, soneki);
    lblExchangeGain = new QLabel(ForeignDeposit::exchangeGainNote);
    lblExchangeGain->setObjectName(u"lblExchangeGain"_qs);
    lblExchangeGain->setWordWrap(true);
    // Hidden at first; rulesChanged shows it only while the current rules are chosen.
    lblExchangeGain->setVisible(false);
    results->addWidget(lblExchangeGain, 6, 0, 1, 2);
    results->setColumnStretch(1, 1);

    Command3 = new QPushButton(u"計算"_qs);
    Command3->setObjectName(u"Command3"_qs);
    cmdGraph = new QPushButton(u"グラフ"_qs);
    cmdGraph->setObjectName(u"cmdGraph"_qs);
    cmdGraph->setToolTip(u"満期時のTTBレートと実質損益・手取額の関係をグラフで表示します"_qs);
    Data1 = new RecordNavigator;
    Data1->setObjectName(u"Data1"_qs);

    auto *right = new QVBoxLayout;
    right->addWidget(Frame8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(cmdGraph);
    right->addLayout(buttons);
    right->addStretch(1);
    right->addWidget(Data1);

    auto *columns = new QHBoxLayout;
    columns->addWidget(Frame7, 1);
    columns->addLayout(right, 1);
    // The rules the results follow, above everything else. A chart follows the rules as it
    // follows the inputs.
    makeRuleSetLine(this, &gaikayokin::rulesChanged, &gaikayokin::inputsChanged)
        ->setForDeposits(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblRuleSet);
    layout->addLayout(columns);

    connect(Command3, &QPushButton::clicked, this, &gaikayokin::Command3_Click);
    connect(cmdGraph, &QPushButton::clicked, this, &gaikayokin::chartRequested);
    // Only the four number boxes and the two period combos emit inputsChanged; the name, date and
    // currency are left out because they play no part in the arithmetic.
    for (QLineEdit *box : {gankin, tts, riritsu, ttb})
        connect(box, &QLineEdit::textChanged, this, &gaikayokin::inputsChanged);
    for (QComboBox *box : {yonyukikan, fukurikikan})
        connect(box, &QComboBox::currentTextChanged, this, &gaikayokin::inputsChanged);
    // A record change blanks the results, since they were computed from the previous record's
    // inputs.
    connect(Data1, &RecordNavigator::recordReset, this, &gaikayokin::Data1_RecordReset);

    // The deposit on show is the first record of `gaikayokin`.
    Data1->setDatabaseName(SimDatabase::programFile());
    // The column names are bound as the table spells them (`yonyuubi`, `yokintsuuka`,
    // `yonyuukikan`), which differ from some widget names.
    Data1->setRecordSource(u"gaikayokin"_qs);
    Data1->bind(meisyo, u"meisyo"_qs);
    Data1->bind(DTPicker1, u"yonyuubi"_qs);
    Data1->bind(Combo1, u"yokintsuuka"_qs);
    Data1->bind(gankin, u"gankin"_qs);
    Data1->bind(tts, u"tts"_qs);
    Data1->bind(riritsu, u"riritsu"_qs);
    Data1->bind(yonyukikan, u"yonyuukikan"_qs);
    Data1->bind(fukurikikan, u"fukurikikan"_qs);
    Data1->bind(ttb, u"ttb"_qs);
    // Opened only after every bind is made, so the record it loads has a box for each bound
    // column.
    Data1->open();
    addCalculatorKeys(this, Command3, Data1);
}

gaikayokin::~gaikayokin() = default;

gaikayokin *gaikayokin::showFromMenu(RuleSetChoice *ruleSets)
{
    // The lambda is the factory MenuWindow uses when it has to make the window;
    // `following(ruleSets)` sets up the rule set it follows.
    gaikayokin *window
        = MenuWindow<gaikayokin>::show([] { return new gaikayokin; }, following(ruleSets));
    // The principal the record loaded is reformatted as "Currency" each time the menu shows the
    // window.
    window->gankin->setText(
        BoxText::formatText(window->gankin->text(), BoxText::Pattern::Currency));
    window->Data1->markProgramChanges();
    return window;
}

void gaikayokin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is centred only on its first show; later shows leave it where the user moved it.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
}

ForeignDeposit::Inputs gaikayokin::inputs() const
{
    // Brace initialisation fills Inputs in declaration order, so the texts must stay in the order
    // gankin, tts, riritsu, yonyukikan, fukurikikan, ttb; the combos give currentText so a typed
    // period counts as well as a listed one.
    return {gankin->text(),
            tts->text(),
            riritsu->text(),
            yonyukikan->currentText(),
            fukurikikan->currentText(),
            ttb->text()};
}

void gaikayokin::Command3_Click()
{
    const ForeignDeposit::Outcome outcome = ForeignDeposit::compute(inputs(), rules());
    // On failure it returns before any box is touched, so the results already shown stay as they
    // were.
    if (!outcome.computed) {
        showMessage(this, outcome.message);
        return;
    }
    ganpon->setText(outcome.ganpon);
    risokugaku->setText(outcome.risokugaku);
    gensenrisokugaku->setText(outcome.gensenrisokugaku);
    // Under rules without the split breakdown `withholding` is empty, which also clears a tooltip
    // left by an earlier result.
    gensenrisokugaku->setToolTip(outcome.withholding);
    goukei->setText(outcome.goukei);
    tedorigaku->setText(outcome.tedorigaku);
    soneki->setText(outcome.soneki);
    for (QLineEdit *result : {ganpon, risokugaku, gensenrisokugaku, goukei, tedorigaku})
        Colours::setBackground(result, Colours::resultYellow);
    // Only the profit box takes its colour from the outcome: green above zero, red otherwise, so a
    // result of exactly 0 yen shows red.
    Colours::setBackground(soneki, outcome.sonekiBackground);
}

void gaikayokin::rulesChanged()
{
    // The exchange-gain note belongs only to today's rules.
    lblExchangeGain->setVisible(RuleSets::isCurrent(lblRuleSet->rules()));
    // No result on screen may have been made under other rules.
    Data1_RecordReset(0, 0);
}

// Both parameters are ignored; rulesChanged calls it with 0, 0 to reuse the blanking.
void gaikayokin::Data1_RecordReset(int, int)
{
    for (QLineEdit *result : {ganpon, risokugaku, gensenrisokugaku, goukei, tedorigaku, soneki}) {
        // All six boxes, the profit box included, go back to the empty marker on the grey
        // background used before any calculation.
        result->setText(BoxText::emptyResultMarker);
        Colours::setBackground(result, Colours::resultGrey);
    }
    // The withholding breakdown is cleared with the figures it explained.
    gensenrisokugaku->setToolTip(QString());
}
