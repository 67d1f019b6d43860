#include "kokunaikabu.h"

#include "boxtext.h"
#include "colours.h"
#include "datepicker.h"
#include "dialogs.h"
#include "domesticmessages.h"
#include "domesticprofitandloss.h"
#include "feesettingskeeper.h"
#include "foundprice.h"
#include "kokunaitesuuryo.h"
#include "recordnavigator.h"
#include "simdatabase.h"
#include "stockform.h"
#include "toplevelwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using BoxText::Pattern;

using StockForm::boxWidth;

namespace {

void setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

kokunaikabu::kokunaikabu(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("kokunaikabu"));
    setWindowTitle(QStringLiteral("国内株"));
    buildForm();
    bindRecords();

    m_feeSettings = std::make_unique<FeeSettingsKeeper>(Data1, [this] {
        return new kokunaitesuuryo({flag1, tesuuryoupercent, tesuuryoukingaku, flag3,
                                    tesuuryoupercents, tesuuryoukingakus, flag2, torihikizei},
                                   this);
    });

    // A window still open when the program ends keeps what was typed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Data1->storeCurrent(); });
}

kokunaikabu::~kokunaikabu() = default;

kokunaikabu *kokunaikabu::showFromMenu()
{
    static QPointer<kokunaikabu> window;
    if (!window) {
        window = new kokunaikabu;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->adjustSize();
        centreOnScreen(window);
    }
    bringToFront(window);
    window->reformatInputs();
    window->Data1->markProgramChanges();
    return window;
}

void kokunaikabu::buildForm()
{
    // Inputs.
    auto *inputs = new QGroupBox(QStringLiteral("入力項目"), this);
    inputs->setObjectName(QStringLiteral("Frame2(0)"));
    auto *inputGrid = new QGridLayout(inputs);
    inputGrid->setVerticalSpacing(8);

    DTPicker2 = new DatePicker(inputs);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2->setFixedWidth(boxWidth);
    meigaramei = new QPlainTextEdit(inputs);
    meigaramei->setObjectName(QStringLiteral("meigaramei"));
    meigaramei->setTabChangesFocus(true);
    meigaramei->setFixedSize(boxWidth, meigaramei->fontMetrics().lineSpacing() * 2 + 14);
    kaine = StockForm::inputBox(QStringLiteral("kaine"), inputs);
    kabusuu = StockForm::inputBox(QStringLiteral("kabusuu"), inputs);
    urine = StockForm::inputBox(QStringLiteral("urine"), inputs);
    Colours::setBackground(urine, Colours::white);
    Label8 = new QLabel(QStringLiteral("損益分岐点売値"), inputs);
    Label8->setObjectName(QStringLiteral("Label8"));
    Colours::setForeground(Label8, Colours::resultGrey);

    const std::pair<QString, QWidget *> inputRows[] = {
        {QStringLiteral("購入日"), DTPicker2}, {QStringLiteral("銘柄名"), meigaramei},
        {QStringLiteral("買値"), kaine},       {QStringLiteral("株数"), kabusuu},
        {QStringLiteral("売値"), urine},
    };
    int row = 0;
    for (const auto &[caption, box] : inputRows) {
        auto *label = new QLabel(caption, inputs);
        label->setBuddy(box);
        inputGrid->addWidget(label, row, 0, box == meigaramei ? Qt::AlignTop : Qt::Alignment());
        inputGrid->addWidget(box, row, 1);
        ++row;
    }
    // Room for the longer caption a search gives it.
    Label8->setMinimumWidth(Label8->fontMetrics().horizontalAdvance(FoundPrice::targetCaption) + 4);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputGrid->addWidget(Label8, row, 0, 1, 2, Qt::AlignRight);
    inputGrid->setRowStretch(row + 1, 1);

    auto *expected = new QHBoxLayout;
    auto *expectedLabel = new QLabel(QStringLiteral("期待利益額"), this);
    kitairieki = StockForm::inputBox(QStringLiteral("kitairieki"), this);
    expectedLabel->setBuddy(kitairieki);
    expected->addWidget(expectedLabel);
    expected->addStretch();
    expected->addWidget(kitairieki);
    expected->setContentsMargins(10, 0, 10, 0);

    auto *left = new QVBoxLayout;
    left->addWidget(inputs);
    left->addLayout(expected);

    // Results.
    auto *results = new QGroupBox(QStringLiteral("損益シミュレーション"), this);
    results->setObjectName(QStringLiteral("Frame1(0)"));
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setVerticalSpacing(10);
    resultGrid->setHorizontalSpacing(12);
    const std::pair<QString, QLineEdit **> resultRows[] = {
        {QStringLiteral("買付額"), &kai},
        {QStringLiteral("売付額"), &uri},
        {QStringLiteral("委託手数料"), &yaku},
        {QStringLiteral("消費税"), &shouhizei},
        {QStringLiteral("有価証券取引税"), &yuuka},
        {QStringLiteral("キャピタルゲイン課税"), &capital},
        {QStringLiteral("損益額"), &soneki},
    };
    static const char16_t *const resultNames[]
        = {u"kai", u"uri", u"yaku", u"shouhizei", u"yuuka", u"capital", u"soneki"};
    row = 0;
    for (const auto &[caption, box] : resultRows) {
        *box = StockForm::resultBox(QString::fromUtf16(resultNames[row]), results);
        resultGrid->addWidget(new QLabel(caption, results), row, 0);
        resultGrid->addWidget(*box, row, 1);
        ++row;
    }
    resultGrid->setRowStretch(row, 1);

    // Buttons.
    const StockForm::Buttons buttonColumn = StockForm::commandButtons(this);
    Command4 = buttonColumn.Command4;
    Command13 = buttonColumn.Command13;
    Command1 = buttonColumn.Command1;
    Command6 = buttonColumn.Command6;
    connect(Command4, &QPushButton::clicked, this, &kokunaikabu::Command4_Click);
    connect(Command13, &QPushButton::clicked, this, &kokunaikabu::Command13_Click);
    connect(Command1, &QPushButton::clicked, this, &kokunaikabu::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &kokunaikabu::Command6_Click);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(10);
    for (QPushButton *button : {Command4, Command13, Command1, Command6})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(results);
    top->addLayout(buttons);

    // The record navigator, with the record's setting fields in its area.
    Data1 = new RecordNavigator(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    auto *settings = new QHBoxLayout;
    settings->setSpacing(2);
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
    for (const auto &row : settingRows) {
        *row.box = StockForm::settingField(QString::fromUtf16(row.name),
                                           QString::fromUtf16(row.tip), this);
        settings->addWidget(*row.box);
    }
    auto *navigatorArea = new QVBoxLayout;
    navigatorArea->setSpacing(2);
    navigatorArea->addLayout(settings);
    navigatorArea->addWidget(Data1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(navigatorArea);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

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
}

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
    connect(Data1, &RecordNavigator::recordReset, this, &kokunaikabu::recordReset);
}

void kokunaikabu::closeEvent(QCloseEvent *event)
{
    m_feeSettings->close(); // its OK would have no window to write into
    event->accept();        // the navigator stores the record as the window hides
}

void kokunaikabu::reformatInputs()
{
    setText(kaine, BoxText::formatText(kaine->text(), Pattern::Currency));
    setText(kabusuu, BoxText::formatText(kabusuu->text(), Pattern::Whole));
    setText(urine, BoxText::formatText(urine->text(), Pattern::Currency));
}

void kokunaikabu::recordReset(int, int)
{
    kitairieki->clear();
    for (QLineEdit *box : {kai, uri, yaku, shouhizei, yuuka, capital, soneki}) {
        Colours::setBackground(box, Colours::resultGrey);
        setText(box, BoxText::emptyResultMarker);
    }
    Colours::setForeground(Label8, Colours::resultGrey);
    reformatInputs();
    Colours::setBackground(urine, Colours::white);
}

void kokunaikabu::Command4_Click()
{
    FoundPrice::unmark(urine, Label8);
    m_feeSettings->open();
}

void kokunaikabu::Command6_Click()
{
    kitairieki->clear();
    FoundPrice::unmark(urine, Label8);

    const auto calculation = DomesticProfitAndLoss::calculate(m_boxes.read());
    if (!calculation) {
        showMessage(this, calculation.message());
        return;
    }
    if (calculation->buying.beyondSchedule)
        showMessage(this, DomesticMessages::buyingBeyondSchedule);
    m_boxes.write(calculation->texts);
    for (QLineEdit *box : {kai, uri, yaku, shouhizei, yuuka, capital})
        Colours::setBackground(box, Colours::resultYellow);
    FoundPrice::colourProfit(soneki, calculation->evaluation.profit);
    if (calculation->evaluation.sellingBeyondSchedule)
        showMessage(this, DomesticMessages::sellingBeyondSchedule);
}

void kokunaikabu::Command13_Click()
{
    kitairieki->clear();
    showSearch(DomesticPriceSearch::breakEven(m_boxes.read()));
}

void kokunaikabu::Command1_Click()
{
    showSearch(DomesticPriceSearch::targetPrice(m_boxes.read()));
}

void kokunaikabu::showSearch(const Outcome<DomesticPriceSearch::Result> &search)
{
    if (!search) {
        showMessage(this, search.message());
        return;
    }
    // The messages come where the search meets them: the buying side's once the buying
    // amount is shown, the selling side's after each trial that passes the schedule.
    if (search->buying.beyondSchedule) {
        setText(kai, search->texts.kai);
        showMessage(this, DomesticMessages::buyingBeyondSchedule);
    }
    for (const DomesticPriceSearch::Trial &trial : search->trials) {
        if (trial.sellingBeyondSchedule) {
            m_boxes.write(trial.texts);
            showMessage(this, DomesticMessages::sellingBeyondSchedule);
        }
    }
    m_boxes.write(search->texts);
    FoundPrice::mark({kai, uri, yaku, shouhizei, yuuka, capital}, soneki, search->profit, urine,
                     Label8, search->caption);
}
