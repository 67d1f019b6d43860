/*
 * Moves one side's commission between the record's setting fields and the dialog's controls. load
 * fills the controls from the fields, check vets the free-setting boxes, and write copies the
 * chosen option back, so check should pass before write runs. The rate crosses as a percentage in
 * the dialog and a fraction in the record.
 */
#include "stock/commissionsideeditor.h"

#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"

#include <QLineEdit>
#include <QRadioButton>

CommissionSideEditor::CommissionSideEditor(const FeeForm::Side &controls, const Fields &fields,
                                           const QString &rateBox, const QString &amountBox)
    : m_controls(controls)
    , m_fields(fields)
    , m_rateBox(rateBox)
    , m_amountBox(amountBox)
{}

QString CommissionSideEditor::percentFromFraction(const QString &fraction)
{
    const auto value = BoxText::readDouble(fraction);
    // For example, the fraction "0.005" reads as 0.005 and is shown as the text of 0.5.
    return value ? BoxText::numberToText(*value * 100) : fraction;
}

void CommissionSideEditor::load() const
{
    // What an earlier record showed goes first; the options of a side exclude each other, so
    // both are released together.
    for (QRadioButton *option : {m_controls.standard, m_controls.freeSetting}) {
        // While auto-exclusive, a checked radio button cannot be unchecked with setChecked(false).
        // Switching exclusivity off for the moment lets both options clear.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    m_controls.percent->clear();
    m_controls.amount->clear();

    const auto kind = BoxText::readDouble(m_fields.kind->text());
    // The kind is compared as a number. A kind that does not read as a number gives no value and
    // equals neither 1 nor 2, so both options stay clear.
    if (kind == 1.0) {
        m_controls.standard->setChecked(true);
    } else if (kind == 2.0) {
        m_controls.freeSetting->setChecked(true);
        m_controls.percent->setText(percentFromFraction(m_fields.rate->text()));
        m_controls.amount->setText(m_fields.amount->text());
    }
}

CommissionSideEditor::Problem CommissionSideEditor::check() const
{
    // Only the free setting has boxes to vet; the standard option, or neither, always passes.
    if (!m_controls.freeSetting->isChecked())
        return {};
    for (const auto &[box, name] :
         {std::pair{m_controls.percent, m_rateBox}, std::pair{m_controls.amount, m_amountBox}}) {
        // An empty box is skipped, since write turns it into "0".
        if (box->text().isEmpty())
            continue;
        if (const auto value = UsableNumber::read(box->text(), name); !value)
            return {box, value.message};
    }
    return {};
}

void CommissionSideEditor::write() const
{
    if (m_controls.standard->isChecked()) {
        m_fields.kind->setText(standardKind);
    } else if (m_controls.freeSetting->isChecked()) {
        const QString zero = QStringLiteral("0");
        if (m_controls.percent->text().isEmpty())
            m_controls.percent->setText(zero);
        if (m_controls.amount->text().isEmpty())
            m_controls.amount->setText(zero);
        // The percentage is divided by 100 for the record, for example "0.5" becomes 0.005. This
        // reads the box unchecked, so it relies on check() having accepted it or on the "0" just
        // set.
        m_fields.rate->setText(
            BoxText::numberToText(*BoxText::readDouble(m_controls.percent->text()) / 100));
        m_fields.amount->setText(m_controls.amount->text()); // into the record as typed
        // The kind goes in after the rate and amount it governs.
        m_fields.kind->setText(freeSettingKind);
    }
}
