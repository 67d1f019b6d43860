#pragma once

#include "taxyear/taxyear.h"

#include <QList>
#include <QString>
#include <QStringList>

// The year's position as the tables a person reads: the window shows them, the printout and the
// PDF set them out, and the CSV carries them. Plain text, amounts as "¥1,234".
namespace TaxYearReport {

struct Table
{
    QString title;
    QStringList headers;
    QList<QStringList> rows;
};

// The tables of `year`: withholding sale by sale, the accounts, filing against not, the losses
// carried forward, the NISA room.
QList<Table> tables(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales,
                    const TaxYear::YearInputs &inputs, int year);

// The tables as CSV: each table's title on a line of its own, its header, its rows, then an
// empty line. Fields with a comma, a quote or a line break are quoted.
QString toCsv(const QList<Table> &tables);
// The tables as a document for printing.
QString toHtml(const QString &title, const QList<Table> &tables);

// The year's running total by month: the realized gain of the taxable accounts and the tax the
// specified accounts hold withheld, at the end of each month 1 to 12.
struct Month
{
    int month = 0;
    qint64 gain = 0;
    qint64 withheld = 0;
};
QList<Month> monthly(const QList<CostBasis::Sale> &sales, int year);

// Every year from the ledger's first trade (or first sale or dividend) to the year of `today`,
// ascending: a year with purchases only is one whose NISA room the user may look at.
QList<int> years(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales,
                 const TaxYear::YearInputs &inputs, int today);

QString yen(qint64 amount);

} // namespace TaxYearReport
