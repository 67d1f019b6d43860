#include "taxyear/taxrules.h"

namespace TaxRules {

const QList<Rates> &rateTable()
{
    static const QList<Rates> table = {
        // 2013: the reduced rate on listed shares, income tax 7 % and inhabitant tax 3 %
        // (租税特別措置法 37条の10, 37条の11, 37条の11の4 for the specified account, at the
        // reduced rate the supplementary provisions (附則) of the 平成20年 amendment kept until
        // 2013-12-31), and from
        // 2013-01-01 the special reconstruction income tax, 2.1 % of the income tax
        // (復興財源確保法 13条, and 28条 for withholding): 7 % x 1.021 = 7.147 %.
        {QDate(2013, 1, 1), true, 7'000, 21, 7'147, 3'000},
        // 2014 on: income tax 15 % (租税特別措置法 37条の10 and 37条の11; withheld in a specified
        // account under 37条の11の4, dividends 8条の4), with the reconstruction tax 15.315 %, and
        // inhabitant tax 5 % (地方税法 71条の49 株式等譲渡所得割, 71条の28 配当割).
        {QDate(2014, 1, 1), true, 15'000, 21, 15'315, 5'000},
        // 2038 on: the reconstruction tax is charged for 2013 to 2037 only (復興財源確保法 13条).
        {QDate(2038, 1, 1), true, 15'000, 0, 15'000, 5'000},
    };
    return table;
}

const QList<NisaLimits> &nisaTable()
{
    static const QList<NisaLimits> table = {
        // 2014 to 2023: the older NISA (一般NISA, つみたてNISA), not modelled here.
        {QDate(2014, 1, 1), false, 0, 0, 0, 0},
        // 2024 on: つみたて投資枠 1,200,000 yen and 成長投資枠 2,400,000 yen of purchases a year;
        // a lifetime 18,000,000 yen of book value held, of which 成長投資枠 at most 12,000,000
        // yen; the book value of a sale is free again from the next year (租税特別措置法
        // 37条の14).
        {QDate(2024, 1, 1), true, 1'200'000, 2'400'000, 18'000'000, 12'000'000},
    };
    return table;
}

namespace {

template<typename Row>
Row rowOn(const QList<Row> &table, const QDate &date)
{
    Row found;
    for (const Row &row : table) {
        if (row.from <= date)
            found = row;
    }
    return found;
}

} // namespace

Rates ratesOn(const QDate &date)
{
    return rowOn(rateTable(), date);
}

NisaLimits nisaOn(const QDate &date)
{
    return rowOn(nisaTable(), date);
}

Rates ratesOfYear(int year)
{
    return ratesOn(QDate(year, 12, 31));
}

} // namespace TaxRules
