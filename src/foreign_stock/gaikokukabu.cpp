#include "gaikokukabu.h"

#include "boxtext.h"
#include "colours.h"
#include "datepicker.h"
#include "dialogs.h"
#include "foreignmessages.h"
#include "foreignprofitandloss.h"
#include "foundprice.h"
#include "gaikatesuuryo.h"
#include "recordnavigator.h"
#include "simdatabase.h"
#include "stockform.h"
#include "toplevelwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using BoxText::Pattern;
using StockForm::boxWidth;

gaikokukabu::gaikokukabu(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("gaikokukabu"));
    setWindowTitle(QStringLiteral("外国株"));
    buildForm();
    bindRecords();

    m_feeSettings = std::make_unique<FeeSettingsKeeper>(Data1, [this] {
        return new gaikatesuuryo({flag1, tesuuryoupercent, tesuuryoukingaku, flag3,
                                  tesuuryoupercents, tesuuryoukingakus},
                                 this);
    });

    // A window still open when the program ends keeps what was typed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Data1->storeCurrent(); });
}

gaikokukabu::~gaikokukabu() = default;

gaikokukabu *gaikokukabu::showFromMenu()
{
    static QPointer<gaikokukabu> window;
    if (!window) {
        window = new gaikokukabu;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->adjustSize();
        centreOnScreen(window);
    }
    bringToFront(window);
    return window;
}

void gaikokukabu::buildForm()
{
    // Inputs.
    auto *inputs = new QGroupBox(QStringLiteral("入力項目"), this);
    inputs->setObjectName(QStringLiteral("Frame2"));
    auto *inputGrid = new QGridLayout(inputs);
    inputGrid->setVerticalSpacing(8);

    DTPicker2 = new DatePicker(inputs);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2->setFixedWidth(boxWidth);
    Combo1 = new QComboBox(inputs);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // A typed currency is kept as typed: never completed from the list, never added to it.
    Combo1->setCompleter(nullptr);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems({QStringLiteral("米ドル"), QStringLiteral("ユーロ"), QStringLiteral("豪ドル"),
                      QStringLiteral("NZドル"), QStringLiteral("SPドル"), QStringLiteral("HKドル"),
                      QStringLiteral("スイスフラン")});
    Combo1->setCurrentIndex(-1);
    Combo1->setFixedWidth(boxWidth);
    meigaramei = new QPlainTextEdit(inputs);
    meigaramei->setObjectName(QStringLiteral("meigaramei"));
    meigaramei->setTabChangesFocus(true);
    meigaramei->setFixedSize(boxWidth, meigaramei->fontMetrics().lineSpacing() * 2 + 14);
    tts = StockForm::inputBox(QStringLiteral("tts"), inputs);
    kaine = StockForm::inputBox(QStringLiteral("kaine"), inputs);
    kabusuu = StockForm::inputBox(QStringLiteral("kabusuu"), inputs);
    urine = StockForm::inputBox(QStringLiteral("urine"), inputs);
    Colours::setBackground(urine, Colours::white);
    Label8 = new QLabel(FoundPrice::breakEvenCaption, inputs);
    Label8->setObjectName(QStringLiteral("Label8"));
    Colours::setForeground(Label8, Colours::resultGrey);
    ttb = StockForm::inputBox(QStringLiteral("ttb"), inputs);

    const std::pair<QString, QWidget *> inputRows[] = {
        {QStringLiteral("購入日"), DTPicker2},
        {QStringLiteral("通貨"), Combo1},
        {QStringLiteral("銘柄名"), meigaramei},
        {QStringLiteral("TTSレート　（購入時）"), tts},
        {QStringLiteral("買値(外貨)"), kaine},
        {QStringLiteral("株数"), kabusuu},
        {QStringLiteral("売値(外貨)"), urine},
        {QString(), Label8},
        {QStringLiteral("TTBレート　(売却時)"), ttb},
    };
    int row = 0;
    for (const auto &[caption, box] : inputRows) {
        if (box == Label8) {
            // Room for the longer caption a search gives it.
            Label8->setMinimumWidth(
                Label8->fontMetrics().horizontalAdvance(FoundPrice::targetCaption) + 4);
            Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            inputGrid->addWidget(Label8, row++, 0, 1, 2, Qt::AlignRight);
            continue;
        }
        auto *label = new QLabel(caption, inputs);
        label->setBuddy(box);
        inputGrid->addWidget(label, row, 0, box == meigaramei ? Qt::AlignTop : Qt::Alignment());
        inputGrid->addWidget(box, row, 1);
        ++row;
    }
    inputGrid->setRowStretch(row, 1);

    auto *expected = new QHBoxLayout;
    auto *expectedLabel = new QLabel(QStringLiteral("期待利益額(円)"), this);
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
    results->setObjectName(QStringLiteral("Frame1"));
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setVerticalSpacing(10);
    resultGrid->setHorizontalSpacing(12);
    const std::pair<QString, QLineEdit **> resultRows[] = {
        {QStringLiteral("買付額(外貨）"), &kai},
        {QStringLiteral("売付額(外貨)"), &uri},
        {QStringLiteral("委託手数料(外貨)"), &yaku},
        {QStringLiteral("損益額(円)"), &soneki},
    };
    static const char16_t *const resultNames[] = {u"kai", u"uri", u"yaku", u"soneki"};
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
    connect(Command4, &QPushButton::clicked, this, &gaikokukabu::Command4_Click);
    connect(Command13, &QPushButton::clicked, this, &gaikokukabu::Command13_Click);
    connect(Command1, &QPushButton::clicked, this, &gaikokukabu::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &gaikokukabu::Command6_Click);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(10);
    for (QPushButton *button : {Command4, Command13, Command1, Command6})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(results, 0, Qt::AlignTop);
    top->addLayout(buttons);

    // The record navigator, with the record's commission setting fields in its area.
    Data1 = new RecordNavigator(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    auto *settings = new QHBoxLayout;
    settings->setSpacing(2);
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
    for (const auto &setting : settingRows) {
        *setting.box = StockForm::settingField(QString::fromUtf16(setting.name), setting.tip, this);
        settings->addWidget(*setting.box);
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
        {&ForeignStockTexts::soneki, soneki},
    };
}

void gaikokukabu::bindRecords()
{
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
    Data1->open();
    connect(Data1, &RecordNavigator::recordReset, this, &gaikokukabu::recordReset);
}

void gaikokukabu::closeEvent(QCloseEvent *event)
{
    m_feeSettings->close(); // its OK would have no window to write into
    event->accept();        // the navigator stores the record as the window hides
}

void gaikokukabu::recordReset(int, int)
{
    kitairieki->clear();
    for (QLineEdit *box : {kai, uri, yaku, soneki}) {
        Colours::setBackground(box, Colours::resultGrey);
        box->setText(BoxText::emptyResultMarker);
    }
    Colours::setForeground(Label8, Colours::resultGrey);
    for (const auto &[box, pattern] :
         {std::pair{kaine, Pattern::TwoDecimalsBare}, std::pair{kabusuu, Pattern::Whole},
          std::pair{urine, Pattern::TwoDecimalsBare}}) {
        const QString formatted = BoxText::formatText(box->text(), pattern);
        if (formatted != box->text())
            box->setText(formatted);
    }
    Colours::setBackground(urine, Colours::white);
}

void gaikokukabu::Command4_Click()
{
    m_feeSettings->open();
}

void gaikokukabu::Command6_Click()
{
    kitairieki->clear();
    FoundPrice::unmark(urine, Label8);

    const auto calculation = ForeignProfitAndLoss::calculate(m_boxes.read());
    if (!calculation) {
        showMessage(this, calculation.message());
        return;
    }
    m_boxes.write(calculation->texts);
    for (QLineEdit *box : {kai, uri, yaku})
        Colours::setBackground(box, Colours::resultYellow);
    FoundPrice::colourProfit(soneki, calculation->profit);
}

void gaikokukabu::Command13_Click()
{
    kitairieki->clear();
    showSearch(ForeignPriceSearch::breakEven(m_boxes.read()));
}

void gaikokukabu::Command1_Click()
{
    showSearch(ForeignPriceSearch::targetPrice(m_boxes.read()));
}

void gaikokukabu::showSearch(const Outcome<ForeignPriceSearch::Result> &search)
{
    if (!search) {
        showMessage(this, search.message());
        return;
    }
    // The warning comes once the buying amount is shown, before the trials.
    if (search->beyondLimit) {
        kai->setText(search->texts.kai);
        showMessage(this, ForeignMessages::buyingBeyondSchedule);
    }
    m_boxes.write(search->texts);
    FoundPrice::mark({kai, uri, yaku}, soneki, search->profit, urine, Label8, search->caption);
}
