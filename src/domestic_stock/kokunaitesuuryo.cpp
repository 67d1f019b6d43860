/*
 * Edits the domestic stock window's eight setting fields in a fixed-size dialog with two tabs.
 * buildForm makes the selling tab, with both tax frames, and the buying tab. The constructor then
 * ties one CommissionSideEditor to each side's widgets and fields and loads the settings.
 * loadSettings fills the widgets from the fields, showing the transaction tax as a percent.
 * OKButton_Click checks both sides and the tax, writes everything back with the tax as a fraction,
 * and closes.
 */
#include "domestic_stock/kokunaitesuuryo.h"

#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "domestic_stock/domesticschedule.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "widgets/dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString minimumNote = QStringLiteral("＊最低手数料は2,500円に設定されています。");

} // namespace

// The editors are made after buildForm because the commission frames there fill m_selling and
// m_buying. loadSettings runs last, once both editors exist.
kokunaitesuuryo::kokunaitesuuryo(const SettingFields &fields, QWidget *parent,
                                 std::function<RuleSet()> rules)
    : FeeSettingsDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_fields(fields)
    , m_rules(std::move(rules))
{
    setObjectName(QStringLiteral("kokunaitesuuryo"));
    setWindowTitle(QStringLiteral("国内株手数料設定 - 個別銘柄名ごと -"));
    buildForm();
    m_sellingEditor.emplace(m_selling,
                            CommissionSideEditor::Fields{m_fields.flag3, m_fields.tesuuryoupercents,
                                                         m_fields.tesuuryoukingakus},
                            DomesticMessages::Box::dialogSellingRate,
                            DomesticMessages::Box::dialogSellingAmount);
    m_buyingEditor.emplace(m_buying,
                           CommissionSideEditor::Fields{m_fields.flag1, m_fields.tesuuryoupercent,
                                                        m_fields.tesuuryoukingaku},
                           DomesticMessages::Box::dialogBuyingRate,
                           DomesticMessages::Box::dialogBuyingAmount);
    loadSettings();
}

void kokunaitesuuryo::buildForm()
{
    // The index only keeps the two notes' object names apart.
    auto note = [](int index, QWidget *parent) {
        auto *label = new QLabel(minimumNote, parent);
        label->setObjectName(QStringLiteral("Label27(%1)").arg(index));
        return label;
    };

    // Tab 0: the selling side, with the two taxes.
    auto *selling = new QWidget;
    auto *sellingLayout = new QVBoxLayout(selling);
    // One list of schedule rows, built from DomesticSchedule's tiers, serves both sides' frames.
    QList<FeeForm::Row> schedule;
    for (const DomesticSchedule::Tier &tier : DomesticSchedule::tiers())
        schedule.append({tier.caption, tier.rateCaption, tier.amountCaption});
    auto frame = [&](int index, FeeForm::Side &side) {
        return FeeForm::commissionFrame(index, schedule, QStringLiteral("手数料表"),
                                        QStringLiteral("円"), side);
    };
    sellingLayout->addWidget(frame(0, m_selling));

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
    yuuka = FeeForm::rightAlignedBox(QStringLiteral("yuuka"), transactionTax);
    // A starting text; loadSettings replaces it from the record.
    yuuka->setText(QStringLiteral("0.10"));
    taxLayout->addWidget(FeeForm::withUnit(yuuka, QStringLiteral("%"), transactionTax));
    taxLayout->addStretch();

    // One wrapper holds both tax frames, so loadSettings can enable or disable them together.
    m_taxes = new QWidget(selling);
    auto *taxes = new QHBoxLayout(m_taxes);
    taxes->setContentsMargins(0, 0, 0, 0);
    taxes->addWidget(capitalGains, 1);
    taxes->addWidget(transactionTax, 1);
    sellingLayout->addWidget(m_taxes);
    m_describedRulesOnly = new QLabel(QStringLiteral("＊") + describedRulesOnlyNote, selling);
    m_describedRulesOnly->setObjectName(QStringLiteral("lblDescribedRulesOnly"));
    sellingLayout->addWidget(m_describedRulesOnly);
    sellingLayout->addWidget(note(0, selling));
    sellingLayout->addStretch();

    // Tab 1: the buying side.
    auto *buying = new QWidget;
    auto *buyingLayout = new QVBoxLayout(buying);
    buyingLayout->addWidget(frame(1, m_buying));
    buyingLayout->addWidget(note(1, buying));
    buyingLayout->addStretch();

    SSTab1->addTab(selling, QStringLiteral("売却時"));
    SSTab1->addTab(buying, QStringLiteral("購入時"));
    // The buying tab is shown first, although the selling tab was added first.
    SSTab1->setCurrentIndex(1);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void kokunaitesuuryo::loadSettings()
{
    m_buyingEditor->load();
    m_sellingEditor->load();

    // A record that was never set holds no rate: no transaction tax, as the calculations take it.
    const QString rate = m_fields.torihikizei->text();
    // The field holds a fraction, shown here as a percent through percentFromFraction.
    yuuka->setText(rate.isEmpty() ? QStringLiteral("0")
                                  : CommissionSideEditor::percentFromFraction(rate));

    // Only a flag2 that reads as 1 selects 源泉分離課税. An empty, unreadable or other value selects
    // 申告分離課税, so one option is always checked.
    if (BoxText::readDouble(m_fields.flag2->text()) == 1.0)
        Option5->setChecked(true);
    else
        Option6->setChecked(true);

    // Without a rules callable the rules count as not current, and the tax frames stay usable.
    const bool current = m_rules && RuleSets::isCurrent(m_rules());
    m_taxes->setEnabled(!current);
    m_describedRulesOnly->setVisible(current);
}

void kokunaitesuuryo::OKButton_Click()
{
    // A free-setting box or the tax rate that is filled but not a usable number (not a number,
    // below 0, too large): the user corrects it first and nothing is written. An empty box
    // stands for 0.
    for (const CommissionSideEditor *side : {&*m_buyingEditor, &*m_sellingEditor}) {
        // Buying is checked before selling. The first refused problem returns with nothing written
        // and the dialog still open.
        if (const auto problem = side->check(); refuse(problem.box, problem.message))
            return;
    }
    const QString tax = yuuka->text();
    // The rate is only checked when the box is filled; an empty box is written as 0 below.
    if (const auto rate = UsableNumber::read(tax, DomesticMessages::Box::dialogTransactionTax);
        !tax.isEmpty() && !rate && refuse(yuuka, rate.message))
        return;

    m_buyingEditor->write();
    m_sellingEditor->write();
    // The percent goes back as a fraction: 0.10 becomes 0.001.
    m_fields.torihikizei->setText(tax.isEmpty()
                                      ? QStringLiteral("0")
                                      : BoxText::numberToText(*BoxText::readDouble(tax) / 100));
    // flag2 takes the value of whichever option is checked.
    m_fields.flag2->setText(Option5->isChecked() ? DomesticProfitAndLoss::withheldAtSale
                                                 : DomesticProfitAndLoss::declaredSeparately);
    // Reached only when every check passed.
    close();
}
