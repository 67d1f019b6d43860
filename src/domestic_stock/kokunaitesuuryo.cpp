#include "kokunaitesuuryo.h"

#include "boxtext.h"
#include "dialogs.h"
#include "domesticcommission.h"
#include "domesticmessages.h"
#include "domesticprofitandloss.h"
#include "domesticschedule.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString minimumNote = QStringLiteral("＊最低手数料は2,500円に設定されています。");

QLineEdit *rightAlignedBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(80);
    return box;
}

// A box and the unit that follows it.
QWidget *withUnit(QLineEdit *box, const QString &unit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    box->setParent(row);
    layout->addWidget(box);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch();
    return row;
}

// A percentage as the dialog shows it, from a fraction the record holds. A field that does not
// read as a number is shown as it stands (an empty one stays empty), for the user to correct.
QString percentFromFraction(const QString &fraction)
{
    const auto value = BoxText::readDouble(fraction);
    return value ? BoxText::numberToText(*value * 100) : fraction;
}

bool isNumberOrEmpty(const QString &text)
{
    return text.isEmpty() || BoxText::readDouble(text).has_value();
}

} // namespace

kokunaitesuuryo::kokunaitesuuryo(const SettingFields &fields, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("kokunaitesuuryo"));
    setWindowTitle(QStringLiteral("国内株手数料設定 - 個別銘柄名ごと -"));
    setModal(false);
    buildForm();
    loadSettings();
}

QWidget *kokunaitesuuryo::commissionFrame(int index, QRadioButton *&schedule,
                                          QRadioButton *&freeSetting, QLineEdit *&rate,
                                          QLineEdit *&amount)
{
    auto *frame = new QGroupBox(QStringLiteral("委託手数料"));
    frame->setObjectName(QStringLiteral("Frame4(%1)").arg(index));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("約定代金"), frame), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("手数料（パーセント）"), frame), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("+"), frame), row, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("手数料（金額）"), frame), row, 4, Qt::AlignRight);
    ++row;
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row, 1, 1, 4);
    ++row;

    // One option button stands for the whole schedule; it sits beside the first tier.
    schedule = new QRadioButton(frame);
    schedule->setObjectName(QStringLiteral("Option%1").arg(index == 0 ? 3 : 1));
    schedule->setAccessibleName(QStringLiteral("手数料表"));
    grid->addWidget(schedule, row, 0);
    for (const DomesticSchedule::Tier &tier : DomesticSchedule::tiers()) {
        grid->addWidget(new QLabel(tier.caption, frame), row, 1);
        grid->addWidget(new QLabel(tier.rateCaption, frame), row, 2);
        grid->addWidget(new QLabel(tier.amountCaption, frame), row, 4, Qt::AlignRight);
        ++row;
    }

    freeSetting = new QRadioButton(frame);
    freeSetting->setObjectName(QStringLiteral("Option%1").arg(index == 0 ? 4 : 2));
    freeSetting->setAccessibleName(QStringLiteral("自由設定"));
    grid->addWidget(freeSetting, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("自由設定"), frame), row, 1);
    rate = rightAlignedBox(index == 0 ? QStringLiteral("percents") : QStringLiteral("percent"),
                           frame);
    amount = rightAlignedBox(index == 0 ? QStringLiteral("kingakus") : QStringLiteral("kingaku"),
                             frame);
    grid->addWidget(withUnit(rate, QStringLiteral("%"), frame), row, 2);
    grid->addWidget(withUnit(amount, QStringLiteral("円"), frame), row, 4, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return frame;
}

void kokunaitesuuryo::buildForm()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto note = [](int index, QWidget *parent) {
        auto *label = new QLabel(minimumNote, parent);
        label->setObjectName(QStringLiteral("Label27(%1)").arg(index));
        return label;
    };

    // Tab 0: the selling side, with the two taxes.
    auto *selling = new QWidget;
    auto *sellingLayout = new QVBoxLayout(selling);
    sellingLayout->addWidget(commissionFrame(0, Option3, Option4, percents, kingakus));

    auto *capitalGains = new QGroupBox(QStringLiteral("キャピタルゲイン課税"), selling);
    capitalGains->setObjectName(QStringLiteral("Frame1"));
    auto *capitalLayout = new QVBoxLayout(capitalGains);
    Option5 = new QRadioButton(QStringLiteral("源泉分離課税"), capitalGains);
    Option5->setObjectName(QStringLiteral("Option5"));
    Option6 = new QRadioButton(QStringLiteral("申告分離課税"), capitalGains);
    Option6->setObjectName(QStringLiteral("Option6"));
    capitalLayout->addWidget(Option5);
    capitalLayout->addWidget(Option6);

    auto *transactionTax = new QGroupBox(QStringLiteral("有価証券取引税"), selling);
    transactionTax->setObjectName(QStringLiteral("Frame2"));
    auto *taxLayout = new QVBoxLayout(transactionTax);
    yuuka = rightAlignedBox(QStringLiteral("yuuka"), transactionTax);
    yuuka->setText(QStringLiteral("0.10"));
    taxLayout->addWidget(withUnit(yuuka, QStringLiteral("%"), transactionTax));
    taxLayout->addStretch();

    auto *taxes = new QHBoxLayout;
    taxes->addWidget(capitalGains, 1);
    taxes->addWidget(transactionTax, 1);
    sellingLayout->addLayout(taxes);
    sellingLayout->addWidget(note(0, selling));
    sellingLayout->addStretch();

    // Tab 1: the buying side.
    auto *buying = new QWidget;
    auto *buyingLayout = new QVBoxLayout(buying);
    buyingLayout->addWidget(commissionFrame(1, Option1, Option2, percent, kingaku));
    buyingLayout->addWidget(note(1, buying));
    buyingLayout->addStretch();

    SSTab1->addTab(selling, QStringLiteral("売却時"));
    SSTab1->addTab(buying, QStringLiteral("購入時"));
    SSTab1->setCurrentIndex(1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &kokunaitesuuryo::OKButton_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void kokunaitesuuryo::loadSettings()
{
    struct Side
    {
        QLineEdit *kind, *rate, *amount;
        QRadioButton *schedule, *freeSetting;
        QLineEdit *percentBox, *amountBox;
    };
    const Side sides[] = {
        {m_fields.flag1, m_fields.tesuuryoupercent, m_fields.tesuuryoukingaku, Option1, Option2,
         percent, kingaku},
        {m_fields.flag3, m_fields.tesuuryoupercents, m_fields.tesuuryoukingakus, Option3, Option4,
         percents, kingakus},
    };
    for (const Side &side : sides) {
        const auto kind = BoxText::readDouble(side.kind->text());
        if (kind == 1.0) {
            side.schedule->setChecked(true);
        } else if (kind == 2.0) {
            side.freeSetting->setChecked(true);
            side.percentBox->setText(percentFromFraction(side.rate->text()));
            side.amountBox->setText(side.amount->text());
        }
    }

    // A record that was never set holds no rate: no transaction tax, as the calculations take it.
    const QString rate = m_fields.torihikizei->text();
    yuuka->setText(rate.isEmpty() ? QStringLiteral("0") : percentFromFraction(rate));

    if (BoxText::readDouble(m_fields.flag2->text()) == 1.0)
        Option5->setChecked(true);
    else
        Option6->setChecked(true);
}

void kokunaitesuuryo::OKButton_Click()
{
    // A free-setting box or the tax rate that is not a number: the user corrects it first and
    // nothing is written.
    const struct
    {
        bool read;
        QLineEdit *box;
        const QString &message;
    } checks[] = {
        {Option2->isChecked(), percent, DomesticMessages::dialogBuyingRateNotNumber},
        {Option2->isChecked(), kingaku, DomesticMessages::dialogBuyingAmountNotNumber},
        {Option4->isChecked(), percents, DomesticMessages::dialogSellingRateNotNumber},
        {Option4->isChecked(), kingakus, DomesticMessages::dialogSellingAmountNotNumber},
        {true, yuuka, DomesticMessages::dialogTransactionTaxNotNumber},
    };
    for (const auto &check : checks) {
        if (check.read && !isNumberOrEmpty(check.box->text())) {
            showMessage(this, check.message);
            check.box->setFocus();
            return;
        }
    }

    const QString zero = QStringLiteral("0");
    for (auto [option, boxes] : {std::pair{Option2, std::pair{percent, kingaku}},
                                 std::pair{Option4, std::pair{percents, kingakus}}}) {
        if (!option->isChecked())
            continue;
        if (boxes.first->text().isEmpty())
            boxes.first->setText(zero);
        if (boxes.second->text().isEmpty())
            boxes.second->setText(zero);
    }

    auto writeSide = [](QRadioButton *schedule, QRadioButton *freeSetting, QLineEdit *percentBox,
                        QLineEdit *amountBox, QLineEdit *kind, QLineEdit *rate, QLineEdit *amount) {
        if (schedule->isChecked()) {
            kind->setText(DomesticCommission::scheduleKind);
        } else if (freeSetting->isChecked()) {
            rate->setText(BoxText::numberToText(*BoxText::readDouble(percentBox->text()) / 100));
            amount->setText(amountBox->text()); // the amount goes into the record as typed
            kind->setText(DomesticCommission::freeSettingKind);
        }
    };
    writeSide(Option1, Option2, percent, kingaku, m_fields.flag1, m_fields.tesuuryoupercent,
              m_fields.tesuuryoukingaku);
    writeSide(Option3, Option4, percents, kingakus, m_fields.flag3, m_fields.tesuuryoupercents,
              m_fields.tesuuryoukingakus);

    m_fields.torihikizei->setText(
        yuuka->text().isEmpty() ? zero
                                : BoxText::numberToText(*BoxText::readDouble(yuuka->text()) / 100));
    m_fields.flag2->setText(Option5->isChecked() ? DomesticProfitAndLoss::withheldAtSale
                                                 : DomesticProfitAndLoss::declaredSeparately);
    close();
}
