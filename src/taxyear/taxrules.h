#pragma once

#include <QDate>
#include <QList>
#include <QtGlobal>

// The rates and limits of the tax on listed shares as the law sets them from a date on: one
// table of rows, each holding from its date until the next row's. A later change of the law is
// one more row. Rates are whole hundred-thousandths (15,315 = 15.315 %), so the tax is worked in
// integers to the yen.
namespace TaxRules {

struct Rates
{
    QDate from;
    bool modelled = false;            // false before the first row the program knows
    qint64 incomeTaxPer100000 = 0;    // 所得税 on the gain and on dividends taxed apart
    qint64 reconstructionPer1000 = 0; // 復興特別所得税, a share of the income tax
    qint64 nationalPer100000 = 0;     // the two together, as a broker withholds them
    qint64 localPer100000 = 0;        // 住民税 (株式等譲渡所得割・配当割)
};

struct NisaLimits
{
    QDate from;
    bool modelled = false;      // false for the older NISA (2014 to 2023)
    qint64 tsumitateYearly = 0; // つみたて投資枠, purchases a year
    qint64 growthYearly = 0;    // 成長投資枠, purchases a year
    qint64 lifetime = 0;        // 生涯投資枠, book value held
    qint64 growthLifetime = 0;  // of which 成長投資枠 at most
};

const QList<Rates> &rateTable();
const QList<NisaLimits> &nisaTable();

// The row in force on `date`; a row with modelled false before the first.
Rates ratesOn(const QDate &date);
NisaLimits nisaOn(const QDate &date);
// The rates of a tax year: those in force on its last day.
Rates ratesOfYear(int year);

// A loss on listed shares that a return carries forward may be set against the gains and the
// dividends of the three years that follow it (租税特別措置法 37条の12の2, 繰越控除), and only
// while a return is filed for the loss year and every year after it (the same article's
// requirement of returns filed year after year, 連年提出).
constexpr int lossCarryYears = 3;

// A return cuts the taxable amount of each kind of income taxed apart down to the thousand yen
// (国税通則法 118条1項: 課税標準の1,000円未満の端数切捨て) ...
constexpr qint64 baseUnit = 1'000;
// ... and the national tax it charges, after the tax withheld is credited, to the hundred yen
// (国税通則法 119条1項: 確定金額の100円未満の端数切捨て); a refund (還付金) is paid to the yen.
constexpr qint64 nationalTaxUnit = 100;
// The inhabitant tax is figured on the same base cut to the thousand yen (地方税法 20条の4の2
// 第1項) and its amount cut to the hundred yen (同条 第3項), before the part withheld
// (株式等譲渡所得割・配当割) is credited (地方税法 37条の4, 314条の9).
constexpr qint64 localTaxUnit = 100;

} // namespace TaxRules
