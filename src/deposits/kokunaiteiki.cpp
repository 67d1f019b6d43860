/*
 * Builds the yen fixed-term deposit window, laid out like the foreign-currency one but with two
 * results: the interest and the interest after withholding. Its input boxes are bound to the first
 * record of table `teikij`; 計算 passes their texts and the current rules to
 * DomesticDeposit::compute and writes the results, or shows its message instead. blankResults is
 * shared by a rules change and a record change, and a record change also runs
 * showPrincipalAsCurrency, the same reformat the menu entry applies, so a principal that a newly
 * loaded record brings is shown in the "Currency" format too.
 */
#include "deposits/kokunaiteiki.h"

#include "deposits/depositform.h"
#include "deposits/domesticdeposit.h"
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

kokunaiteiki::kokunaiteiki(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"kokunaiteiki"_qs);
    setWindowTitle(u"国内定期預金"_qs);

    Frame5 = new QGroupBox(u"入力項目"_qs);
    Frame5->setObjectName(u"Frame5"_qs);
    meisyo = inputBox(u"meisyo"_qs, Qt::AlignLeft);
    yonyubi = new DatePicker;
    yonyubi->setObjectName(u"yonyubi"_qs);
    gankin = inputBox(u"gankin"_qs, Qt::AlignRight);
    riritsu = inputBox(u"riritsu"_qs, Qt::AlignRight);
    yonyukikan = editableCombo(u"yonyukikan"_qs, periodList());
    fukurikikan = editableCombo(u"fukurikikan"_qs, periodList());
    // Exactly "0" means simple interest, as the label below says; the user or the loaded record
    // can replace it.
    fukurikikan->setEditText(u"0"_qs);
    Label1 = new QLabel(u"（ゼロなら単利計算となります）"_qs);
    Label1->setObjectName(u"Label1"_qs);

    auto *inputs = new QGridLayout(Frame5);
    addRow(inputs, 0, u"名称"_qs, meisyo);
    addRow(inputs, 1, u"預入日"_qs, yonyubi);
    addRow(inputs, 2, u"元金"_qs, gankin);
    addRow(inputs, 3, u"年利率（％）"_qs, riritsu);
    addRow(inputs, 4, u"預入期間(月)"_qs, yonyukikan);
    addRow(inputs, 5, u"複利期間(月)"_qs, fukurikikan);
    inputs->addWidget(Label1, 6, 0, 1, 2, Qt::AlignRight);
    // The empty row 7 takes spare height, keeping the input rows at the top.
    inputs->setRowStretch(7, 1);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnMinimumWidth(1, 160);

    Frame6 = new QGroupBox(u"運用益シミュレーション"_qs);
    Frame6->setObjectName(u"Frame6"_qs);
    risokugaku = resultBox(u"risokugaku"_qs);
    gensenrisokugaku = resultBox(u"gensenrisokugaku"_qs);
    auto *results = new QGridLayout(Frame6);
    addRow(results, 0, u"利息額"_qs, risokugaku);
    addRow(results, 1, u"源泉後利息額"_qs, gensenrisokugaku);
    results->setColumnStretch(1, 1);

    Command8 = new QPushButton(u"計算"_qs);
    Command8->setObjectName(u"Command8"_qs);
    cmdGraph = new QPushButton(u"グラフ"_qs);
    cmdGraph->setObjectName(u"cmdGraph"_qs);
    cmdGraph->setToolTip(u"預入期間中の元利合計の推移を単利と複利で比べるグラフを表示します"_qs);
    Data4 = new RecordNavigator;
    Data4->setObjectName(u"Data4"_qs);

    auto *right = new QVBoxLayout;
    right->addWidget(Frame6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command8);
    buttons->addWidget(cmdGraph);
    right->addLayout(buttons);
    right->addStretch(1);
    right->addWidget(Data4);

    auto *columns = new QHBoxLayout;
    columns->addWidget(Frame5, 1);
    columns->addLayout(right, 1);
    // The rules the results follow, above everything else. A chart follows the rules as it
    // follows the inputs.
    makeRuleSetLine(this, &kokunaiteiki::rulesChanged, &kokunaiteiki::inputsChanged)
        ->setForDeposits(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblRuleSet);
    layout->addLayout(columns);

    connect(Command8, &QPushButton::clicked, this, &kokunaiteiki::Command8_Click);
    connect(cmdGraph, &QPushButton::clicked, this, &kokunaiteiki::chartRequested);
    // Only the inputs of the calculation emit inputsChanged; the name and deposit date are not
    // connected.
    for (QLineEdit *box : {gankin, riritsu})
        connect(box, &QLineEdit::textChanged, this, &kokunaiteiki::inputsChanged);
    for (QComboBox *box : {yonyukikan, fukurikikan})
        connect(box, &QComboBox::currentTextChanged, this, &kokunaiteiki::inputsChanged);
    connect(Data4, &RecordNavigator::recordReset, this, &kokunaiteiki::Data4_RecordReset);

    // The deposit on show is the first record of `teikij`.
    Data4->setDatabaseName(SimDatabase::programFile());
    // The columns are bound as the table spells them (`gannkinn`, `risoku`, `yonyuukikann`), which
    // differ from the widget names.
    Data4->setRecordSource(u"teikij"_qs);
    Data4->bind(meisyo, u"meisyo"_qs);
    Data4->bind(yonyubi, u"yonyuubi"_qs);
    Data4->bind(gankin, u"gannkinn"_qs);
    Data4->bind(riritsu, u"risoku"_qs);
    Data4->bind(yonyukikan, u"yonyuukikann"_qs);
    Data4->bind(fukurikikan, u"fukurikikan"_qs);
    // Opened only after all binds are in place.
    Data4->open();
    addCalculatorKeys(this, Command8, Data4);
}

kokunaiteiki::~kokunaiteiki() = default;

kokunaiteiki *kokunaiteiki::showFromMenu(RuleSetChoice *ruleSets)
{
    kokunaiteiki *window
        = MenuWindow<kokunaiteiki>::show([] { return new kokunaiteiki; }, following(ruleSets));
    // Runs the same reformat a record change runs, so the principal looks alike however it
    // arrived.
    window->showPrincipalAsCurrency();
    window->Data4->markProgramChanges();
    return window;
}

void kokunaiteiki::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred only on the first show; later shows keep the user's position.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
}

DomesticDeposit::Inputs kokunaiteiki::inputs() const
{
    // Brace initialisation follows the field order of DomesticDeposit::Inputs, so these four texts
    // must stay in that order.
    return {gankin->text(), riritsu->text(), yonyukikan->currentText(), fukurikikan->currentText()};
}

void kokunaiteiki::Command8_Click()
{
    const DomesticDeposit::Outcome outcome = DomesticDeposit::compute(inputs(), rules());
    // On a message nothing is written and the earlier results stay.
    if (!outcome.computed) {
        showMessage(this, outcome.message);
        return;
    }
    risokugaku->setText(outcome.risokugaku);
    Colours::setBackground(risokugaku, Colours::resultYellow);
    gensenrisokugaku->setText(outcome.gensenrisokugaku);
    // An empty breakdown also clears the tooltip of an earlier result.
    gensenrisokugaku->setToolTip(outcome.withholding);
    Colours::setBackground(gensenrisokugaku, Colours::resultYellow);
}

void kokunaiteiki::rulesChanged()
{
    // No result on screen may have been made under other rules.
    blankResults();
}

// Both result boxes go back to the empty marker on grey and the breakdown tooltip is dropped, so
// nothing computed from other inputs or rules remains.
void kokunaiteiki::blankResults()
{
    for (QLineEdit *result : {risokugaku, gensenrisokugaku}) {
        result->setText(BoxText::emptyResultMarker);
        Colours::setBackground(result, Colours::resultGrey);
    }
    gensenrisokugaku->setToolTip(QString());
}

// The parameters are ignored.
void kokunaiteiki::Data4_RecordReset(int, int)
{
    blankResults();
    // The reformatted principal belongs to the record now current.
    showPrincipalAsCurrency();
}

void kokunaiteiki::showPrincipalAsCurrency()
{
    // Setting the reformatted text emits textChanged when it differs, so a reformat also reaches
    // inputsChanged.
    gankin->setText(BoxText::formatText(gankin->text(), BoxText::Pattern::Currency));
}
