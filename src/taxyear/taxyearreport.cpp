/*
 * Turns the TaxYear figures for one year into titled tables of text cells (withholding per sale,
 * gain per account, filing against not filing, losses by year of origin, NISA room) and writes any
 * list of such tables out as CSV or HTML. tables() calls the TaxYear functions on the same sales
 * and year and mostly just formats what they return; the loss carried on it adds up itself.
 * monthly() gives running month-end figures, and years() gives the span of years worth offering.
 * Every amount becomes text through yen(), and toHtml right-aligns the cells that begin with ¥ or
 * -¥, taking them for amounts.
 */
#include "taxyear/taxyearreport.h"

#include "numbers/boxtext.h"
#include "taxyear/taxrules.h"

#include <QSet>

#include <algorithm>

namespace TaxYearReport {

QString yen(qint64 amount)
{
    // The amount goes through double, which holds every whole yen up to 2^53 exactly; the form of
    // the text comes from BoxText's currency pattern.
    return BoxText::formatValue(double(amount), BoxText::Pattern::Currency);
}

namespace {

QString date(const QDate &d)
{
    return d.toString(u"yyyy/MM/dd"_qs);
}

// Only the first entry for the origin year is shown; with none the cell stays blank rather than
// reading zero.
QString losses(const QList<TaxYear::CarriedLoss> &list, int origin)
{
    for (const TaxYear::CarriedLoss &loss : list) {
        if (loss.originYear == origin)
            return yen(loss.amount);
    }
    return QString();
}

// The sign becomes a word: -1200 gives 還付 followed by yen(1200), 1200 gives 納付, and zero shows a
// plain zero.
QString dueText(qint64 due)
{
    if (due < 0)
        return u"還付 "_qs + yen(-due);
    if (due > 0)
        return u"納付 "_qs + yen(due);
    return yen(0);
}

} // namespace

QList<Table> tables(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales,
                    const TaxYear::YearInputs &inputs, int year)
{
    QList<Table> result;

    // Each account gives its sales in the order withheldAccounts returns them, then a 年計 row that
    // puts the year's gain in both gain columns and leaves the broker's-figure columns blank.
    Table withheld{u"源泉徴収 (特定口座・源泉徴収あり)"_qs,
                   {u"証券会社"_qs, u"受渡日"_qs, u"銘柄名"_qs, u"譲渡損益"_qs, u"年間損益累計"_qs,
                    u"所得税・復興特別所得税"_qs, u"住民税"_qs, u"源泉徴収額"_qs,
                    u"証券会社の税額"_qs, u"差額"_qs},
                   {}};
    for (const TaxYear::WithheldAccount &account : TaxYear::withheldAccounts(sales, year)) {
        for (const TaxYear::WithheldSale &sale : account.sales) {
            // With no broker figure in the ledger, both the reported and the difference cells stay
            // empty.
            const auto difference = sale.difference();
            withheld.rows.append({account.broker, date(sale.sale.settlementDate), sale.sale.name,
                                  yen(sale.sale.gain), yen(sale.yearToDate), yen(sale.national),
                                  yen(sale.local), yen(sale.total()),
                                  sale.reported ? yen(*sale.reported) : QString(),
                                  difference ? yen(*difference) : QString()});
        }
        withheld.rows.append({account.broker, u"年計"_qs, QString(), yen(account.gain),
                              yen(account.gain), yen(account.national), yen(account.local),
                              yen(account.national + account.local), QString(), QString()});
    }
    result.append(withheld);

    Table accounts{u"口座別の損益"_qs,
                   {u"口座区分"_qs, u"証券会社"_qs, u"売却数"_qs, u"譲渡損益"_qs,
                    u"所得税・復興特別所得税"_qs, u"住民税"_qs, u"税の扱い"_qs},
                   {}};
    for (const TaxYear::AccountYear &a : TaxYear::accountsOfYear(sales, year)) {
        // NISA is tested first, so a NISA account never falls into the withholding or return
        // cases.
        QString how;
        if (AccountKinds::isNisa(a.account))
            how = u"非課税 (損益通算の対象外)"_qs;
        else if (a.account == AccountKind::SpecifiedWithholding)
            how = u"源泉徴収済み"_qs;
        else
            how = u"申告で課税"_qs;
        accounts.rows.append({AccountKinds::caption(a.account), a.broker,
                              QString::number(a.saleCount), yen(a.gain), yen(a.national),
                              yen(a.local), how});
    }
    const TaxYear::ReturnRequired required = TaxYear::returnRequired(sales, year);
    // A net loss in the accounts that withhold nothing owes nothing, so the row appears only for a
    // gain.
    if (required.gain > 0)
        accounts.rows.append({u"確定申告で納める税"_qs, u"源泉徴収のない口座の合計"_qs, QString(),
                              yen(required.gain), yen(required.national), yen(required.local),
                              u"申告で課税 (百円未満切捨て)"_qs});
    result.append(accounts);

    const TaxYear::YearPosition p = TaxYear::positionOf(sales, inputs, year);
    // The not-filed column shows only what withholding has already settled; figures that only a
    // return produces are blank there, and the due rows read zero.
    Table filing{
        u"確定申告する場合・しない場合"_qs, {u"項目"_qs, u"申告しない"_qs, u"申告する"_qs}, {}};
    auto line = [&](const QString &caption, const QString &notFiled, const QString &filed) {
        filing.rows.append({caption, notFiled, filed});
    };
    line(u"上場株式等の譲渡損益 (損益通算後)"_qs, QString(), yen(p.shareGain));
    line(u"NISAの損益 (対象外)"_qs, yen(p.nisaGain), yen(p.nisaGain));
    line(u"配当 (申告分離課税)"_qs, QString(), yen(p.dividends.gross));
    line(u"配当との損益通算"_qs, QString(), yen(p.dividendOffset));
    line(u"繰越損失の控除"_qs, QString(), yen(p.carryUsedTotal()));
    line(u"課税標準 (株式等, 千円未満切捨て)"_qs, QString(), yen(p.shareBase));
    line(u"課税標準 (配当, 千円未満切捨て)"_qs, QString(), yen(p.dividendBase));
    line(u"所得税・復興特別所得税"_qs, yen(p.withheldNational), yen(p.nationalTax()));
    line(u"住民税"_qs, yen(p.withheldLocal), yen(p.localTax));
    line(u"源泉徴収済み (所得税・復興特別所得税)"_qs, yen(p.withheldNational),
         yen(p.withheldNational));
    line(u"源泉徴収済み (住民税)"_qs, yen(p.withheldLocal), yen(p.withheldLocal));
    line(u"還付・追加納付 (所得税・復興特別所得税)"_qs, yen(0), dueText(p.nationalDue));
    line(u"還付・追加納付 (住民税)"_qs, yen(0), dueText(p.localDue));
    // What a return carries into the next year: the year's own loss and what is left of the
    // earlier ones that have not served their three years.
    qint64 carriedOn = p.lossLeft;
    for (const TaxYear::CarriedLoss &loss : p.carriedIn) {
        qint64 used = 0;
        for (const TaxYear::CarriedLoss &u : p.carryUsed) {
            if (u.originYear == loss.originYear)
                used += u.amount;
        }
        // A loss stays only while its origin year plus the carry years is after this year: with
        // three years, a 2021 loss is carried out of 2023 (2024 > 2023) but not out of 2024.
        if (loss.originYear + TaxRules::lossCarryYears > year)
            carriedOn += loss.amount - used;
    }
    // Without a return nothing is carried on, so the not-filed column is zero.
    line(u"翌年へ繰り越す損失"_qs, yen(0), yen(carriedOn));
    if (p.returnRequired)
        line(u"注意"_qs, u"源泉徴収のない口座の利益は申告が必要です"_qs, QString());
    if (!p.modelled)
        line(u"注意"_qs, u"この年の税率は扱っていません"_qs, QString());
    result.append(filing);

    Table carried{u"繰越損失 (発生年ごと)"_qs,
                  {u"発生年"_qs, u"前年からの繰越"_qs, u"本年の控除"_qs, u"翌年への繰越"_qs,
                   u"失効"_qs, u"控除できる最後の年"_qs},
                  {}};
    QList<int> origins;
    // The origin years are gathered from all three lists without repeats, then sorted so the rows
    // run oldest first.
    for (const auto *list : {&p.carriedIn, &p.carriedOut, &p.expired}) {
        for (const TaxYear::CarriedLoss &loss : *list) {
            if (!origins.contains(loss.originYear))
                origins.append(loss.originYear);
        }
    }
    std::sort(origins.begin(), origins.end());
    for (int origin : origins) {
        // Without a return nothing carried in is used: it is all lost at the year's end.
        carried.rows.append({QString::number(origin), losses(p.carriedIn, origin),
                             p.filed ? losses(p.carryUsed, origin) : QString(),
                             losses(p.carriedOut, origin), losses(p.expired, origin),
                             QString::number(origin + TaxRules::lossCarryYears)});
    }
    // Filed, the year's own loss is among those carried out; not filed, it is lost.
    if (!p.filed && p.lossLeft > 0) {
        // The unfiled year's own loss shows in the 失効 column, as lossLeft, with no last-usable
        // year.
        carried.rows.append({QString::number(year), QString(), QString(),
                             u"申告しないと繰り越せません"_qs, yen(p.lossLeft), QString()});
    }
    result.append(carried);

    const TaxYear::NisaYear room = TaxYear::nisaRoom(trades, sales, year);
    Table nisa{u"NISAの投資枠"_qs, {u"枠"_qs, u"限度額"_qs, u"本年の利用"_qs, u"残り"_qs}, {}};
    // The limits are read as of 31 December, so a limit that changes during the year shows its
    // year-end value.
    if (room.modelled) {
        const TaxRules::NisaLimits limits = TaxRules::nisaOn(QDate(year, 12, 31));
        nisa.rows.append({u"つみたて投資枠 (年間)"_qs, yen(limits.tsumitateYearly),
                          yen(room.tsumitateUsed), yen(room.tsumitateLeft)});
        nisa.rows.append({u"成長投資枠 (年間)"_qs, yen(limits.growthYearly), yen(room.growthUsed),
                          yen(room.growthLeft)});
        nisa.rows.append({u"生涯投資枠 (簿価)"_qs, yen(limits.lifetime), yen(room.lifetimeUsed),
                          yen(room.lifetimeLeft)});
        nisa.rows.append({u"うち成長投資枠 (簿価)"_qs, yen(limits.growthLifetime),
                          yen(room.growthLifetimeUsed), yen(room.growthLifetimeLeft)});
        for (const TaxYear::NisaExcess &excess : room.excesses)
            nisa.rows.append({u"限度超過"_qs, excess.message, QString(), QString()});
    } else {
        nisa.rows.append({u"2023年以前のNISAは扱っていません"_qs, QString(), QString(), QString()});
    }
    result.append(nisa);
    return result;
}

namespace {

QString csvField(const QString &field)
{
    // Only a field holding a comma, a double quote or a newline is quoted, and its quotes are
    // doubled: a"b becomes "a""b".
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u"\""_qs, u"\"\""_qs);
    return u"\""_qs + quoted + u"\""_qs;
}

QString csvLine(const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields)
        out.append(csvField(field));
    // Each line ends with CRLF.
    return out.join(u',') + u"\r\n"_qs;
}

} // namespace

QString toCsv(const QList<Table> &tables)
{
    QString text;
    for (const Table &table : tables) {
        // Each table is written as its title line, its header line and its rows, then a blank line
        // that separates it from the next table.
        text += csvLine({table.title});
        text += csvLine(table.headers);
        for (const QStringList &row : table.rows)
            text += csvLine(row);
        text += u"\r\n"_qs;
    }
    return text;
}

QString toHtml(const QString &title, const QList<Table> &tables)
{
    QString html = u"<html><body><h2>"_qs + title.toHtmlEscaped() + u"</h2>"_qs;
    for (const Table &table : tables) {
        html += u"<h3>"_qs + table.title.toHtmlEscaped() + u"</h3>"_qs;
        html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>"_qs;
        for (const QString &header : table.headers)
            html += u"<th>"_qs + header.toHtmlEscaped() + u"</th>"_qs;
        html += u"</tr>"_qs;
        for (const QStringList &row : table.rows) {
            html += u"<tr>"_qs;
            for (const QString &cell : row) {
                // Amount cells are recognised by their text alone, so a caption that happens to
                // start with ¥ is right-aligned too.
                const bool amount = cell.startsWith(u'¥') || cell.startsWith(u"-¥"_qs);
                html += (amount ? u"<td align=\"right\">"_qs : u"<td>"_qs) + cell.toHtmlEscaped()
                        + u"</td>"_qs;
            }
            html += u"</tr>"_qs;
        }
        html += u"</table>"_qs;
    }
    return html + u"</body></html>"_qs;
}

QList<Month> monthly(const QList<CostBasis::Sale> &sales, int year)
{
    QList<Month> months;
    // All twelve months exist even when no sale falls in them, so months[m - 1] is always valid.
    for (int m = 1; m <= 12; ++m)
        months.append({m, 0, 0});
    for (const CostBasis::Sale &sale : sales) {
        // A sale adds its gain to its settlement month and every month after it, so each month
        // holds the year's net gain to its end; a 5,000 gain settled in March shows from March
        // through December.
        if (sale.taxYear == year && !AccountKinds::isNisa(sale.account))
            for (int m = sale.settlementDate.month(); m <= 12; ++m)
                months[m - 1].gain += sale.gain;
    }
    // The accounts' withheld figures are added together month by month.
    for (const TaxYear::WithheldAccount &account : TaxYear::withheldAccounts(sales, year)) {
        // What the account holds withheld at the end of each month is its figure after the
        // month's last sale.
        qint64 held = 0;
        int next = 0;
        for (int m = 1; m <= 12; ++m) {
            // This walk relies on each account's sales being in settlement order; a month with no
            // sale keeps the previous figure. With sales in February and May, January holds 0,
            // February to April hold February's figure, and May to December hold May's.
            while (next < account.sales.size()
                   && account.sales[next].sale.settlementDate.month() <= m) {
                held = account.sales[next].nationalSoFar + account.sales[next].localSoFar;
                ++next;
            }
            months[m - 1].withheld += held;
        }
    }
    return months;
}

QList<int> years(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales,
                 const TaxYear::YearInputs &inputs, int today)
{
    // Both ends start at today's year, so it is always in the list even with no data; invalid
    // dates are skipped, and every year between the first and the last is listed, including years
    // with no activity.
    int first = today;
    int last = today;
    const auto take = [&](int year) {
        first = std::min(first, year);
        last = std::max(last, year);
    };
    for (const Trade &trade : trades) {
        if (trade.tradeDate.isValid())
            take(trade.tradeDate.year());
        if (trade.settlementDate.isValid())
            take(trade.settlementDate.year());
    }
    for (const CostBasis::Sale &sale : sales)
        take(sale.taxYear);
    for (auto it = inputs.dividends.cbegin(); it != inputs.dividends.cend(); ++it)
        take(it.key());
    QList<int> list;
    for (int year = first; year <= last; ++year)
        list.append(year);
    return list;
}

} // namespace TaxYearReport
