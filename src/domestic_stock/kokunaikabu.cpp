/*
 * Runs the domestic stock window: it builds the input, result and setting boxes, binds the
 * record's fields to a RecordNavigator on the program's database, and wires each button to a
 * calculation. Every calculation reads the boxes through m_boxes, passes them with the current
 * rules to DomesticProfitAndLoss or DomesticPriceSearch, and writes the returned texts back
 * through the same binding. A failed Outcome only shows its message. Any edit to an input or
 * setting field emits inputsChanged. A reset of the record blanks the results, and so does the
 * rule-set line. The fee settings dialog is made on demand and edits the setting fields in place.
 */
#include "domestic_stock/kokunaikabu.h"

#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "domestic_stock/kokunaitesuuryo.h"
#include "numbers/boxtext.h"
#include "rules/nisanote.h"
#include "stock/feesettingskeeper.h"
#include "stock/foundprice.h"
#include "stock/stockform.h"
#include "store/calculatorkeys.h"
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "widgets/colours.h"
#include "widgets/datepicker.h"
#include "widgets/dialogs.h"
#include "widgets/menuwindow.h"
#include "widgets/toplevelwindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using BoxText::Pattern;

using StockForm::boxWidth;

namespace {

// Writes only when the text differs. A box that already shows it keeps its cursor, selection and
// undo history, which QLineEdit::setText would reset.
void setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// Qt::Window keeps the form a top-level window even when it has a parent. The boxes must exist
// before bindRecords binds them, and Data1 must exist before the fee settings keeper is given it.
kokunaikabu::kokunaikabu(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("kokunaikabu"));
    setWindowTitle(QStringLiteral("国内株"));
    buildForm();
    bindRecords();

    // The keeper gets a factory, not a dialog. Each dialog it makes receives the eight setting
    // fields in the order of SettingFields. It also receives a callable that asks for the rules
    // whenever the dialog loads, rather than a copy of them.
    m_feeSettings = std::make_unique<FeeSettingsKeeper>(Data1, [this] {
        return new kokunaitesuuryo({flag1, tesuuryoupercent, tesuuryoukingaku, flag3,
                                    tesuuryoupercents, tesuuryoukingakus, flag2, torihikizei},
                                   this, [this] { return rules(); });
    });

    // A window still open when the program ends keeps what was typed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Data1->storeCurrent(); });
}

kokunaikabu::~kokunaikabu() = default;

// Reformatting after the window is shown brings the price and share boxes to their display
// patterns, whatever the record held.
kokunaikabu *kokunaikabu::showFromMenu(RuleSetChoice *ruleSets)
{
    kokunaikabu *window
        = MenuWindow<kokunaikabu>::show(newCentred<kokunaikabu>, following(ruleSets));
    window->reformatInputs();
    window->Data1->markProgramChanges();
    return window;
}

// A refused start leaves the boxes as they were and skips the reformat.
bool kokunaikabu::startRecord(const HoldingSimulation &holding)
{
    if (!holding.startRecord(Data1, DTPicker2, meigaramei, kaine, kabusuu))
        return false;
    reformatInputs();
    return true;
}

void kokunaikabu::buildForm()
{
    // A chart follows the rules as it follows the inputs.
    makeRuleSetLine(this, &kokunaikabu::blankResults, &kokunaikabu::inputsChanged);

    DTPicker2 = new DatePicker(this);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2->setFixedWidth(boxWidth);
    meigaramei = new QPlainTextEdit(this);
    meigaramei->setObjectName(QStringLiteral("meigaramei"));
    meigaramei->setTabChangesFocus(true);
    meigaramei->setFixedSize(boxWidth, meigaramei->fontMetrics().lineSpacing() * 2 + 14);
    kaine = StockForm::inputBox(QStringLiteral("kaine"), this);
    kabusuu = StockForm::inputBox(QStringLiteral("kabusuu"), this);
    urine = StockForm::inputBox(QStringLiteral("urine"), this);
    Colours::setBackground(urine, Colours::white);
    Label8 = StockForm::sellingPriceLabel(this);
    QGroupBox *inputs = StockForm::inputGroup(QStringLiteral("Frame2(0)"),
                                              {{QStringLiteral("購入日"), DTPicker2},
                                               {QStringLiteral("銘柄名"), meigaramei},
                                               {QStringLiteral("買値"), kaine},
                                               {QStringLiteral("株数"), kabusuu},
                                               {QStringLiteral("売値"), urine},
                                               {QString(), Label8}},
                                              this);
    kitairieki = StockForm::inputBox(QStringLiteral("kitairieki"), this);

    QGroupBox *results = StockForm::resultGroup(
        QStringLiteral("Frame1(0)"),
        {{QStringLiteral("買付額"), QStringLiteral("kai"), &kai},
         {QStringLiteral("売付額"), QStringLiteral("uri"), &uri},
         {QStringLiteral("委託手数料"), QStringLiteral("yaku"), &yaku},
         {QStringLiteral("消費税"), QStringLiteral("shouhizei"), &shouhizei},
         {QStringLiteral("有価証券取引税"), QStringLiteral("yuuka"), &yuuka},
         {QStringLiteral("キャピタルゲイン課税"), QStringLiteral("capital"), &capital},
         {QStringLiteral("損益額"), QStringLiteral("soneki"), &soneki}},
        this);

    const StockForm::Buttons buttons = StockForm::commandButtons(this);
    Command4 = buttons.Command4;
    Command13 = buttons.Command13;
    Command1 = buttons.Command1;
    Command6 = buttons.Command6;
    cmdGraph = buttons.cmdGraph;
    connect(Command4, &QPushButton::clicked, this, &kokunaikabu::Command4_Click);
    connect(Command13, &QPushButton::clicked, this, &kokunaikabu::Command13_Click);
    connect(Command1, &QPushButton::clicked, this, &kokunaikabu::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &kokunaikabu::Command6_Click);
    connect(cmdGraph, &QPushButton::clicked, this, &kokunaikabu::chartRequested);

    // The record navigator, with the record's setting fields in its area.
    Data1 = new RecordNavigator(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // Each row names a setting field, gives its tooltip and says which member receives the new
    // box. The settings list keeps the table's order for the layout.
    const struct
    {
        const char16_t *name;
        const char16_t *tip;
        QLineEdit **box;
    } settingRows[] = {
        {u"flag1", u"購入時の委託手数料の種類（1: 手数料表、2: 自由設定）", &flag1},
        {u"tesuuryoupercent", u"購入時の委託手数料の率（約定代金に対する割合。0.005 は 0.5%）",
         &tesuuryoupercent},
        {u"tesuuryoukingaku", u"購入時の委託手数料の金額（円）", &tesuuryoukingaku},
        {u"flag3", u"売却時の委託手数料の種類（1: 手数料表、2: 自由設定）", &flag3},
        {u"tesuuryoupercents", u"売却時の委託手数料の率（約定代金に対する割合。0.005 は 0.5%）",
         &tesuuryoupercents},
        {u"tesuuryoukingakus", u"売却時の委託手数料の金額（円）", &tesuuryoukingakus},
        {u"flag2", u"キャピタルゲイン課税（1: 源泉分離課税、2: 申告分離課税）", &flag2},
        {u"torihikizei", u"有価証券取引税の率（売付額に対する割合。0.001 は 0.1%）", &torihikizei},
    };
    QList<QLineEdit *> settings;
    for (const auto &row : settingRows) {
        *row.box = StockForm::settingField(QString::fromUtf16(row.name),
                                           QString::fromUtf16(row.tip), this);
        settings.append(*row.box);
    }

    // The casts below take the layout that layOut sets as a QBoxLayout. Inserting at 0 and then at
    // 1 puts the rule-set line first and the NISA note under it.
    StockForm::layOut(this, inputs, QStringLiteral("期待利益額"), kitairieki, results, buttons,
                      Data1, settings);
    // The rules the results follow, above everything else.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, lblRuleSet);
    lblNisaQuota = NisaNote::label(this);
    static_cast<QBoxLayout *>(layout())->insertWidget(1, lblNisaQuota);

    // Pairs each member of DomesticStockTexts with its box: read() gathers the texts the
    // calculations take, and write() puts results back. The date and the stock name are not in it,
    // so no calculation sees them. kitairieki is in it, so an empty expected profit reaches the
    // calculations as an empty text.
    m_boxes = {
        {&DomesticStockTexts::kaine, kaine},
        {&DomesticStockTexts::kabusuu, kabusuu},
        {&DomesticStockTexts::urine, urine},
        {&DomesticStockTexts::kitairieki, kitairieki},
        {&DomesticStockTexts::flag1, flag1},
        {&DomesticStockTexts::tesuuryoupercent, tesuuryoupercent},
        {&DomesticStockTexts::tesuuryoukingaku, tesuuryoukingaku},
        {&DomesticStockTexts::flag3, flag3},
        {&DomesticStockTexts::tesuuryoupercents, tesuuryoupercents},
        {&DomesticStockTexts::tesuuryoukingakus, tesuuryoukingakus},
        {&DomesticStockTexts::flag2, flag2},
        {&DomesticStockTexts::torihikizei, torihikizei},
        {&DomesticStockTexts::kai, kai},
        {&DomesticStockTexts::uri, uri},
        {&DomesticStockTexts::yaku, yaku},
        {&DomesticStockTexts::shouhizei, shouhizei},
        {&DomesticStockTexts::yuuka, yuuka},
        {&DomesticStockTexts::capital, capital},
        {&DomesticStockTexts::soneki, soneki},
    };

    // What the calculations read: the inputs and the record's setting fields.
    for (QLineEdit *box :
         {kaine, kabusuu, urine, kitairieki, flag1, tesuuryoupercent, tesuuryoukingaku, flag3,
          tesuuryoupercents, tesuuryoukingakus, flag2, torihikizei})
        connect(box, &QLineEdit::textChanged, this, &kokunaikabu::inputsChanged);
}

// Runs after buildForm, since every bound box is made there, and binds all of them before open().
// Each box maps to a column of the kokunaikabu table; the date picker maps to kounyuubi.
void kokunaikabu::bindRecords()
{
    Data1->setDatabaseName(SimDatabase::programFile());
    Data1->setRecordSource(QStringLiteral("kokunaikabu"));
    Data1->bind(DTPicker2, QStringLiteral("kounyuubi"));
    Data1->bind(meigaramei, QStringLiteral("meigaramei"));
    Data1->bind(kaine, QStringLiteral("kaine"));
    Data1->bind(kabusuu, QStringLiteral("kabusuu"));
    Data1->bind(urine, QStringLiteral("urine"));
    Data1->bind(flag1, QStringLiteral("flag1"));
    Data1->bind(flag2, QStringLiteral("flag2"));
    Data1->bind(flag3, QStringLiteral("flag3"));
    Data1->bind(tesuuryoupercent, QStringLiteral("tesuuryoupercent"));
    Data1->bind(tesuuryoukingaku, QStringLiteral("tesuuryoukingaku"));
    Data1->bind(tesuuryoupercents, QStringLiteral("tssuuryoupercents"));
    Data1->bind(tesuuryoukingakus, QStringLiteral("tesuuryoukingakus"));
    Data1->bind(torihikizei, QStringLiteral("torihikizei"));
    Data1->open();
    addCalculatorKeys(this, Command6, Data1);
    connect(Data1, &RecordNavigator::recordReset, this, &kokunaikabu::recordReset);
}

void kokunaikabu::closeEvent(QCloseEvent *event)
{
    m_feeSettings->close(); // its OK would have no window to write into
    event->accept();        // the navigator stores the record as the window hides
}

// Prices take the currency pattern and the share count the whole-number pattern. The other inputs
// stay as typed.
void kokunaikabu::reformatInputs()
{
    setText(kaine, BoxText::formatText(kaine->text(), Pattern::Currency));
    setText(kabusuu, BoxText::formatText(kabusuu->text(), Pattern::Whole));
    setText(urine, BoxText::formatText(urine->text(), Pattern::Currency));
}

// Both arguments are ignored. Whatever the reset, the expected profit, which is not bound to the
// record, is cleared, and results from before are blanked before the new inputs are reformatted.
void kokunaikabu::recordReset(int, int)
{
    kitairieki->clear();
    blankResults();
    reformatInputs();
}

// Results turn grey and show the empty marker. The capital tooltip and the NISA note, which only
// showTaxNotes sets, are cleared with them. The expected profit is left to the callers that clear
// it.
void kokunaikabu::blankResults()
{
    // No result on screen may have been made under other rules. A found price stays as the
    // selling price, but no longer marked as found.
    for (QLineEdit *box : {kai, uri, yaku, shouhizei, yuuka, capital, soneki}) {
        Colours::setBackground(box, Colours::resultGrey);
        setText(box, BoxText::emptyResultMarker);
    }
    capital->setToolTip(QString());
    lblNisaQuota->setVisible(false);
    FoundPrice::unmark(urine, Label8);
}

// A found selling price loses its mark before the settings behind it can change.
void kokunaikabu::Command4_Click()
{
    FoundPrice::unmark(urine, Label8);
    m_feeSettings->open();
}

// Profit and loss of the typed selling price. The expected profit is cleared first, so the boxes
// read hold none. On failure only the message shows and the result boxes stay as they were. The
// buying-side warning comes before any result is written, the selling-side one after all of them.
void kokunaikabu::Command6_Click()
{
    kitairieki->clear();
    FoundPrice::unmark(urine, Label8);

    const auto calculation = DomesticProfitAndLoss::calculate(m_boxes.read(), rules());
    if (!calculation) {
        showMessage(this, calculation.message());
        return;
    }
    if (calculation->buying.beyondSchedule)
        showMessage(this, DomesticMessages::buyingBeyondSchedule);
    m_boxes.write(calculation->texts);
    showTaxNotes(calculation->texts, calculation->buying);
    // Six amount boxes turn yellow; soneki is left out because colourProfit colours it by the
    // profit.
    for (QLineEdit *box : {kai, uri, yaku, shouhizei, yuuka, capital})
        Colours::setBackground(box, Colours::resultYellow);
    FoundPrice::colourProfit(soneki, calculation->evaluation.profit);
    if (calculation->evaluation.sellingBeyondSchedule)
        showMessage(this, DomesticMessages::sellingBeyondSchedule);
}

// Clears the expected profit before reading, so the break-even search gets none. The target search
// below reads the one that was typed.
void kokunaikabu::Command13_Click()
{
    kitairieki->clear();
    showSearch(DomesticPriceSearch::breakEven(m_boxes.read(), rules()));
}

void kokunaikabu::Command1_Click()
{
    showSearch(DomesticPriceSearch::targetPrice(m_boxes.read(), rules()));
}

// Shared by both searches. A failure shows its message and changes no box.
void kokunaikabu::showSearch(const Outcome<DomesticPriceSearch::Result> &search)
{
    if (!search) {
        showMessage(this, search.message());
        return;
    }
    // The messages come where the search meets them: the buying side's once the buying
    // amount is shown, the selling side's after each trial that passes the schedule.
    if (search->buying.beyondSchedule) {
        // Only the buying amount is filled before the buying-side warning, so the message appears
        // next to the amount it concerns.
        setText(kai, search->texts.kai);
        showMessage(this, DomesticMessages::buyingBeyondSchedule);
    }
    for (const DomesticPriceSearch::Trial &trial : search->trials) {
        if (trial.sellingBeyondSchedule) {
            // Writing a trial's texts before its message shows the amounts the warning refers to.
            // The final texts written after the loop replace them.
            m_boxes.write(trial.texts);
            showMessage(this, DomesticMessages::sellingBeyondSchedule);
        }
    }
    m_boxes.write(search->texts);
    showTaxNotes(search->texts, search->buying);
    // mark receives the six amount boxes, soneki with the search's profit, and the selling price
    // box with Label8 and the caption that label shows.
    FoundPrice::mark({kai, uri, yaku, shouhizei, yuuka, capital}, soneki, search->profit, urine,
                     Label8, search->caption);
}

// The capital tax box's tooltip carries the tax's parts. The NISA note shows when
// NisaNote::applies accepts the rules and the buying amount, converted to double.
void kokunaikabu::showTaxNotes(const DomesticStockTexts &texts,
                               const DomesticProfitAndLoss::BuyingSide &buying)
{
    capital->setToolTip(texts.capitalParts);
    lblNisaQuota->setVisible(NisaNote::applies(rules(), double(buying.amount)));
}
