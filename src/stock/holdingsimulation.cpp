#include "stock/holdingsimulation.h"

#include "store/recordnavigator.h"

#include <QLineEdit>
#include <QPlainTextEdit>

bool HoldingSimulation::startRecord(RecordNavigator *records, QPlainTextEdit *nameBox,
                                    QLineEdit *priceBox, QLineEdit *sharesBox,
                                    QLineEdit *rateBox) const
{
    if (!records->moveToEmptyRecord())
        return false;
    nameBox->setPlainText(name);
    priceBox->setText(price);
    sharesBox->setText(shares);
    if (rateBox)
        rateBox->setText(rate);
    return true;
}
