/*
 * Builds the per-record commission dialog of the foreign stock window: one tab for each side, with
 * the same form, each tied through a CommissionSideEditor to three of the window's setting fields.
 * `buildForm` must run before the editors are made, because the editors are given the form sides
 * it has just filled. `loadSettings` then fills both tabs from the fields. OK checks both sides
 * and writes only when both pass.
 */
#include "foreign_stock/gaikatesuuryo.h"

#include "stock/stockmessages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

gaikatesuuryo::gaikatesuuryo(const SettingFields &fields, QWidget *parent)
    : FeeSettingsDialog(parent, Qt::Dialog)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("gaikatesuuryo"));
    setWindowTitle(QStringLiteral("外国株手数料　- 個別銘柄ごと　-"));
    setSizeGripEnabled(true);
    buildForm();
    // The selling editor works on `flag3` and the rate and amount fields ending in `s`; the buying
    // editor works on `flag1` and the two without it.
    m_sellingEditor.emplace(m_selling,
                            CommissionSideEditor::Fields{m_fields.flag3, m_fields.tesuuryoupercents,
                                                         m_fields.tesuuryoukingakus},
                            StockMessages::Box::dialogSellingRate,
                            StockMessages::Box::dialogSellingAmount);
    m_buyingEditor.emplace(m_buying,
                           CommissionSideEditor::Fields{m_fields.flag1, m_fields.tesuuryoupercent,
                                                        m_fields.tesuuryoukingaku},
                           StockMessages::Box::dialogBuyingRate,
                           StockMessages::Box::dialogBuyingAmount);
    loadSettings();
}

void gaikatesuuryo::buildForm()
{
    // The standard kind is one fixed commission of 8 units of the trade's currency, whatever
    // the amount.
    const QList<FeeForm::Row> fixed
        = {{QStringLiteral("すべての金額"), QString(), QStringLiteral("８米ドル")}};
    auto tab = [&](int index, FeeForm::Side &side) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(FeeForm::commissionFrame(index, fixed, QStringLiteral("すべての金額"),
                                                   QStringLiteral("外貨"), side));
        layout->addStretch();
        return page;
    };
    // The selling tab is added first, so index 0 and the tab shown on opening is the sale.
    SSTab1->addTab(tab(0, m_selling), QStringLiteral("売却時"));
    SSTab1->addTab(tab(1, m_buying), QStringLiteral("購入時"));
    SSTab1->setCurrentIndex(0);
}

void gaikatesuuryo::loadSettings()
{
    m_buyingEditor->load();
    m_sellingEditor->load();
}

void gaikatesuuryo::OKButton_Click()
{
    // A free-setting box that is not a number: the user corrects it first and nothing is
    // written.
    for (const CommissionSideEditor *side : {&*m_buyingEditor, &*m_sellingEditor}) {
        // The buying side is checked first, so when both sides hold a bad box the buying one is
        // reported and focused.
        if (const auto problem = side->check(); refuse(problem.box, problem.message))
            return;
    }
    // Both sides are written only after both checks have passed, so the fields are never left half
    // updated.
    m_buyingEditor->write();
    m_sellingEditor->write();
    close();
}
