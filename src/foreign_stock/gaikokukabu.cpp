/*
 * The foreign stock window lays out the input, result and setting boxes and binds them to the
 * `gaikokukabu` table through the record navigator `Data1`. Each button reads every box into a
 * ForeignStockTexts copy through `m_boxes`, hands it with the chosen rule set to
 * ForeignProfitAndLoss or ForeignPriceSearch, and writes the copy back only on success, then
 * colours and marks the results. A change of rules or of record blanks every result, so nothing on
 * screen comes from other inputs or rules. The fee dialog is made on demand by a keeper tied to
 * the navigator.
 */
#include "foreign_stock/gaikokukabu.h"

#include "foreign_stock/foreignmessages.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "foreign_stock/gaikatesuuryo.h"
#include "numbers/boxtext.h"
#include "rules/nisanote.h"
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
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using BoxText::Pattern;
using StockForm::boxWidth;

gaikokukabu::gaikokukabu(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("gaikokukabu"));
    setWindowTitle(QStringLiteral("外国株"));
    buildForm();
    bindRecords();

    // The keeper builds the dialog only when asked, passing the window's six setting fields, so
    // the dialog edits the same boxes the navigator stores.
    m_feeSettings = std::make_unique<FeeSettingsKeeper>(Data1, [this] {
        return new gaikatesuuryo({flag1, tesuuryoupercent, tesuuryoukingaku, flag3,
                                  tesuuryoupercents, tesuuryoukingakus},
                                 this);
    });

    // A window still open when the program ends keeps what was typed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Data1->storeCurrent(); });
}

gaikokukabu::~gaikokukabu() = default;

gaikokukabu *gaikokukabu::showFromMenu(RuleSetChoice *ruleSets)
{
    return MenuWindow<gaikokukabu>::show(newCentred<gaikokukabu>, following(ruleSets));
}

bool gaikokukabu::startRecord(const HoldingSimulation &holding)
{
    // When the holding cannot start a record, false is returned and `kaine` is left untouched.
    if (!holding.startRecord(Data1, DTPicker2, meigaramei, kaine, kabusuu, tts, Combo1))
        return false;
    // As the record reset shows a price.
    kaine->setText(BoxText::formatText(kaine->text(), Pattern::TwoDecimalsBare));
    return true;
}

void gaikokukabu::buildForm()
{
    // A chart follows the rules as it follows the inputs.
    makeRuleSetLine(this, &gaikokukabu::rulesChanged, &gaikokukabu::inputsChanged);

    DTPicker2 = new DatePicker(this);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2->setFixedWidth(boxWidth);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The currency box is editable, so a currency outside the list can be typed and stored.
    Combo1->setEditable(true);
    // A typed currency is kept as typed: never completed from the list, never added to it.
    Combo1->setCompleter(nullptr);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems({QStringLiteral("米ドル"), QStringLiteral("ユーロ"), QStringLiteral("豪ドル"),
                      QStringLiteral("NZドル"), QStringLiteral("SPドル"), QStringLiteral("HKドル"),
                      QStringLiteral("スイスフラン")});
    // Index -1 leaves the currency empty until a record or the user fills it.
    Combo1->setCurrentIndex(-1);
    Combo1->setFixedWidth(boxWidth);
    meigaramei = new QPlainTextEdit(this);
    meigaramei->setObjectName(QStringLiteral("meigaramei"));
    meigaramei->setTabChangesFocus(true);
    // Two text lines plus 14 pixels of margin fit a two-line stock name without scrolling.
    meigaramei->setFixedSize(boxWidth, meigaramei->fontMetrics().lineSpacing() * 2 + 14);
    tts = StockForm::inputBox(QStringLiteral("tts"), this);
    kaine = StockForm::inputBox(QStringLiteral("kaine"), this);
    kabusuu = StockForm::inputBox(QStringLiteral("kabusuu"), this);
    urine = StockForm::inputBox(QStringLiteral("urine"), this);
    Colours::setBackground(urine, Colours::white);
    Label8 = StockForm::sellingPriceLabel(this);
    ttb = StockForm::inputBox(QStringLiteral("ttb"), this);
    QGroupBox *inputs = StockForm::inputGroup(QStringLiteral("Frame2"),
                                              {{QStringLiteral("購入日"), DTPicker2},
                                               {QStringLiteral("通貨"), Combo1},
                                               {QStringLiteral("銘柄名"), meigaramei},
                                               {QStringLiteral("TTSレート　（購入時）"), tts},
                                               {QStringLiteral("買値(外貨)"), kaine},
                                               {QStringLiteral("株数"), kabusuu},
                                               {QStringLiteral("売値(外貨)"), urine},
                                               {QString(), Label8},
                                               {QStringLiteral("TTBレート　(売却時)"), ttb}},
                                              this);
    // `kitairieki` stays out of the input group; `layOut` places it on its own under its caption.
    kitairieki = StockForm::inputBox(QStringLiteral("kitairieki"), this);

    QGroupBox *results = StockForm::resultGroup(
        QStringLiteral("Frame1"),
        {{QStringLiteral("買付額(外貨）"), QStringLiteral("kai"), &kai},
         {QStringLiteral("売付額(外貨)"), QStringLiteral("uri"), &uri},
         {QStringLiteral("委託手数料(外貨)"), QStringLiteral("yaku"), &yaku},
         {QStringLiteral("キャピタルゲイン課税(円)"), QStringLiteral("capital"), &capital,
          &capitalCaption},
         {QStringLiteral("損益額(円)"), QStringLiteral("soneki"), &soneki}},
        this);
    // The tax box and its caption start hidden; `rulesChanged` shows them only under today's
    // rules.
    capitalCaption->setObjectName(QStringLiteral("lblCapital"));
    capitalCaption->setVisible(false);
    capital->setVisible(false);

    const StockForm::Buttons buttons = StockForm::commandButtons(this);
    Command4 = buttons.Command4;
    Command13 = buttons.Command13;
    Command1 = buttons.Command1;
    Command6 = buttons.Command6;
    cmdGraph = buttons.cmdGraph;
    connect(Command4, &QPushButton::clicked, this, &gaikokukabu::Command4_Click);
    connect(Command13, &QPushButton::clicked, this, &gaikokukabu::Command13_Click);
    connect(Command1, &QPushButton::clicked, this, &gaikokukabu::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &gaikokukabu::Command6_Click);
    connect(cmdGraph, &QPushButton::clicked, this, &gaikokukabu::chartRequested);

    // The record navigator, with the record's commission setting fields in its area.
    Data1 = new RecordNavigator(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // Each setting field comes from a row of name, member pointer and tooltip, so one loop makes
    // all six and collects them, in this order, for the layout.
    const struct
    {
        const char16_t *name;
        QLineEdit **box;
        QString tip;
    } settingRows[] = {
        {u"flag1", &flag1, QStringLiteral("購入時の手数料の種類（1: ８米ドル、2: 自由設定）")},
        {u"tesuuryoupercent", &tesuuryoupercent, QStringLiteral("購入時の手数料率（自由設定）")},
        {u"tesuuryoukingaku", &tesuuryoukingaku,
         QStringLiteral("購入時の手数料の金額（外貨、自由設定）")},
        {u"flag3", &flag3, QStringLiteral("売却時の手数料の種類（1: ８米ドル、2: 自由設定）")},
        {u"tesuuryoupercents", &tesuuryoupercents, QStringLiteral("売却時の手数料率（自由設定）")},
        {u"tesuuryoukingakus", &tesuuryoukingakus,
         QStringLiteral("売却時の手数料の金額（外貨、自由設定）")},
    };
    QList<QLineEdit *> settings;
    for (const auto &setting : settingRows) {
        *setting.box = StockForm::settingField(QString::fromUtf16(setting.name), setting.tip, this);
        settings.append(*setting.box);
    }

    StockForm::layOut(this, inputs, QStringLiteral("期待利益額(円)"), kitairieki, results, buttons,
                      Data1, settings);
    // The rules the results follow, above everything else.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, lblRuleSet);
    lblNisaQuota = NisaNote::label(this);
    static_cast<QBoxLayout *>(layout())->insertWidget(1, lblNisaQuota);

    // `m_boxes` pairs each ForeignStockTexts member with its box: `read` fills a copy from the
    // boxes and `write` puts a copy back. `capitalParts` has no box here; it reaches the window
    // only as the tax box's tooltip through `showTaxNotes`.
    m_boxes = {
        {&ForeignStockTexts::tts, tts},
        {&ForeignStockTexts::kaine, kaine},
        {&ForeignStockTexts::kabusuu, kabusuu},
        {&ForeignStockTexts::urine, urine},
        {&ForeignStockTexts::ttb, ttb},
        {&ForeignStockTexts::kitairieki, kitairieki},
        {&ForeignStockTexts::flag1, flag1},
        {&ForeignStockTexts::tesuuryoupercent, tesuuryoupercent},
        {&ForeignStockTexts::tesuuryoukingaku, tesuuryoukingaku},
        {&ForeignStockTexts::flag3, flag3},
        {&ForeignStockTexts::tesuuryoupercents, tesuuryoupercents},
        {&ForeignStockTexts::tesuuryoukingakus, tesuuryoukingakus},
        {&ForeignStockTexts::kai, kai},
        {&ForeignStockTexts::uri, uri},
        {&ForeignStockTexts::yaku, yaku},
        {&ForeignStockTexts::capital, capital},
        {&ForeignStockTexts::soneki, soneki},
    };

    // What the calculations read: the inputs and the record's commission setting fields.
    for (QLineEdit *box : {tts, kaine, kabusuu, urine, ttb, kitairieki, flag1, tesuuryoupercent,
                           tesuuryoukingaku, flag3, tesuuryoupercents, tesuuryoukingakus})
        connect(box, &QLineEdit::textChanged, this, &gaikokukabu::inputsChanged);
}

void gaikokukabu::bindRecords()
{
    // Records come from the program's database file, table `gaikokukabu`; every bind names the
    // column that feeds the box.
    Data1->setDatabaseName(SimDatabase::programFile());
    Data1->setRecordSource(QStringLiteral("gaikokukabu"));
    Data1->bind(DTPicker2, QStringLiteral("kounyuubi"));
    Data1->bind(Combo1, QStringLiteral("yokintsuuka"));
    Data1->bind(meigaramei, QStringLiteral("meigaramei"));
    Data1->bind(tts, QStringLiteral("tts"));
    Data1->bind(kaine, QStringLiteral("kaine"));
    Data1->bind(kabusuu, QStringLiteral("kabusuu"));
    Data1->bind(urine, QStringLiteral("urine"));
    Data1->bind(ttb, QStringLiteral("ttb"));
    Data1->bind(flag1, QStringLiteral("flag1"));
    Data1->bind(tesuuryoupercent, QStringLiteral("tesuuryoupercent"));
    Data1->bind(tesuuryoukingaku, QStringLiteral("tesuuryoukingaku"));
    Data1->bind(flag3, QStringLiteral("falg3"));
    Data1->bind(tesuuryoupercents, QStringLiteral("tssuuryoupercents"));
    Data1->bind(tesuuryoukingakus, QStringLiteral("tesuuryoukingakus"));
    // The navigator is opened only after every box is bound.
    Data1->open();
    addCalculatorKeys(this, Command6, Data1);
    // `recordReset` runs each time the navigator shows another record, so no result of the
    // previous record stays on screen.
    connect(Data1, &RecordNavigator::recordReset, this, &gaikokukabu::recordReset);
}

void gaikokukabu::closeEvent(QCloseEvent *event)
{
    m_feeSettings->close(); // its OK would have no window to write into
    event->accept();        // the navigator stores the record as the window hides
}

void gaikokukabu::recordReset(int, int)
{
    // The expected profit is not bound to the record, so it is cleared rather than carried over to
    // another stock.
    kitairieki->clear();
    blankResults();
    // Stored texts are reformatted as the window shows them; calling `setText` only on a change
    // avoids a `textChanged`, and so an `inputsChanged`, for a box already in that form.
    for (const auto &[box, pattern] :
         {std::pair{kaine, Pattern::TwoDecimalsBare}, std::pair{kabusuu, Pattern::Whole},
          std::pair{urine, Pattern::TwoDecimalsBare}}) {
        const QString formatted = BoxText::formatText(box->text(), pattern);
        if (formatted != box->text())
            box->setText(formatted);
    }
}

void gaikokukabu::rulesChanged()
{
    const bool current = RuleSets::isCurrent(rules());
    // The tax box appears only under today's rules, the only rules under which `trial` writes
    // `capital`.
    capitalCaption->setVisible(current);
    capital->setVisible(current);
    // No result on screen may have been made under other rules.
    blankResults();
}

void gaikokukabu::blankResults()
{
    // A found price stays as the selling price, but no longer marked as found.
    for (QLineEdit *box : {kai, uri, yaku, capital, soneki}) {
        // Each result box goes grey and shows the empty marker until a calculation writes it
        // again.
        Colours::setBackground(box, Colours::resultGrey);
        box->setText(BoxText::emptyResultMarker);
    }
    capital->setToolTip(QString());
    // The NISA note stays hidden until `showTaxNotes` decides again after the next calculation.
    lblNisaQuota->setVisible(false);
    FoundPrice::unmark(urine, Label8);
}

QList<QLineEdit *> gaikokukabu::amountResults() const
{
    // `capital` counts as an amount result only when it is shown, so colouring and marking never
    // touch the hidden box.
    if (RuleSets::isCurrent(rules()))
        return {kai, uri, yaku, capital};
    return {kai, uri, yaku};
}

void gaikokukabu::Command4_Click()
{
    m_feeSettings->open();
}

void gaikokukabu::Command6_Click()
{
    // The button tries the user's own selling price, so the expected profit is cleared and `urine`
    // is no longer marked as a found price.
    kitairieki->clear();
    FoundPrice::unmark(urine, Label8);

    // On failure only the message is shown and the copy is dropped, so the boxes keep what they
    // showed before.
    const auto calculation = ForeignProfitAndLoss::calculate(m_boxes.read(), rules());
    if (!calculation) {
        showMessage(this, calculation.message());
        return;
    }
    m_boxes.write(calculation->texts);
    showTaxNotes(calculation->texts);
    for (QLineEdit *box : amountResults())
        Colours::setBackground(box, Colours::resultYellow);
    // `soneki` is coloured by the sign of the profit as it was returned, which is the figure the
    // box shows.
    FoundPrice::colourProfit(soneki, calculation->profit);
}

void gaikokukabu::Command13_Click()
{
    // The break-even search does not read the expected profit, and the box is cleared so that it
    // does not suggest a target.
    kitairieki->clear();
    showSearch(ForeignPriceSearch::breakEven(m_boxes.read(), rules()));
}

void gaikokukabu::Command1_Click()
{
    // The target search keeps `kitairieki` as typed, since its value sets the profit to reach.
    showSearch(ForeignPriceSearch::targetPrice(m_boxes.read(), rules()));
}

void gaikokukabu::showSearch(const Outcome<ForeignPriceSearch::Result> &search)
{
    if (!search) {
        showMessage(this, search.message());
        return;
    }
    // The warning comes once the buying amount is shown, before the trials.
    if (search->beyondLimit) {
        // Only `kai` is written first, so the warning shows next to the new buying amount while
        // the other boxes still hold their earlier results.
        kai->setText(search->texts.kai);
        showMessage(this, ForeignMessages::buyingBeyondSchedule);
    }
    m_boxes.write(search->texts);
    showTaxNotes(search->texts);
    // The found price is marked with the search's caption, and the amount results and `soneki` are
    // coloured by the last trial's profit.
    FoundPrice::mark(amountResults(), soneki, search->profit, urine, Label8, search->caption);
}

void gaikokukabu::showTaxNotes(const ForeignStockTexts &texts)
{
    // Under other rules the tooltip is empty, because `trial` clears `capitalParts` there.
    capital->setToolTip(texts.capitalParts);
    // The purchase in yen, converted at TTS as the profit converts it.
    const double purchase = BoxText::readDouble(texts.kai).value_or(0.0)
                            * BoxText::readDouble(texts.tts).value_or(0.0);
    // Example: `kai` 1,000.00 and `tts` 150 give a 150,000 yen purchase to test against the NISA
    // quota; an unreadable text counts as 0.
    lblNisaQuota->setVisible(NisaNote::applies(rules(), purchase));
}
