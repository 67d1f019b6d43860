#pragma once

#include <QString>
#include <QtGlobal>

// The tax withheld on a gain or on interest under today's rules, as a broker or a bank works it
// out: a national part (income tax with the reconstruction tax) and a local part (inhabitant
// tax), each cut down to the unit the tax is paid in. Every calculation under today's rules
// takes its tax from here, so the windows, the charts and the export agree to the yen.
namespace Withholding {

struct Parts
{
    double national = 0; // 所得税・復興特別所得税
    double local = 0;    // 住民税
    double total() const { return national + local; }
};

// The unit each part is cut down to.
enum class Unit {
    Yen,  // a gain or yen interest: whole yen
    Cent, // foreign-currency interest: hundredths of the currency
};

// The two parts on a taxable amount; nothing on zero or a loss. On a whole number of yen (or
// of cents) the parts are exactly those of nationalPart and localPart.
Parts parts(double taxable, Unit unit);

// The exact form on a whole number of yen, in integer arithmetic: the amount times the rate in
// hundred-thousandths, cut down to the yen; nothing on zero or a loss. `cutPart` takes any rate
// (a year whose rates differ from today's); nationalPart and localPart take today's.
qint64 cutPart(qint64 yen, qint64 ratePer100000);
qint64 nationalPart(qint64 yen);
qint64 localPart(qint64 yen);

// The line that spells out the parts of a yen tax:
// "所得税・復興特別所得税 ¥13,783 / 住民税 ¥4,500".
QString describeYen(const Parts &parts);

// The same for a foreign-currency tax, to the cent: "所得税・復興特別所得税 4.59 / 住民税 1.50".
QString describeCurrency(const Parts &parts);

} // namespace Withholding
