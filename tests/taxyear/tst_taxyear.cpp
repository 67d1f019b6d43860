#include "taxyear/taxrules.h"
#include "taxyear/taxyear.h"
#include "taxyear/taxyearreport.h"

#include <QTest>

// The year's tax position from the ledger's sales: worked years, each with its arithmetic.
namespace {

// A sale as the cost basis gives it: only what the year's tax reads.
struct SaleRow
{
    QDate settlement;
    AccountKind account;
    QString broker;
    qint64 gain;
    std::optional<qint64> reported = std::nullopt;
    qint64 cost = 0;
};

QList<CostBasis::Sale> toSales(const QList<SaleRow> &rows)
{
    QList<CostBasis::Sale> sales;
    qint64 id = 0;
    for (const SaleRow &row : rows) {
        CostBasis::Sale sale;
        sale.tradeId = ++id;
        sale.account = row.account;
        sale.broker = row.broker;
        sale.name = u"銘柄%1"_qs.arg(id);
        sale.tradeDate = row.settlement.addDays(-2);
        sale.settlementDate = row.settlement;
        sale.taxYear = row.settlement.year();
        sale.gain = row.gain;
        sale.cost = row.cost;
        if (row.reported)
            sale.reportedTax = Decimal::fromInteger(*row.reported);
        sales.append(sale);
    }
    return sales;
}

const AccountKind withheld = AccountKind::SpecifiedWithholding;
const AccountKind general = AccountKind::General;

// Per sale of a withheld account: year-to-date gain, national and local withholding of the sale.
struct Withheld
{
    qint64 yearToDate;
    qint64 national;
    qint64 local;
    std::optional<qint64> difference = std::nullopt;
    bool operator==(const Withheld &) const = default;
};

using Losses = QList<TaxYear::CarriedLoss>;

Trade nisaPurchase(qint64 id, QDate date, AccountKind account, qint64 amount)
{
    Trade trade;
    trade.id = id;
    trade.tradeDate = date;
    trade.settlementDate = date.addDays(2);
    trade.account = account;
    trade.broker = u"A証券"_qs;
    trade.name = account == AccountKind::NisaGrowth ? u"成長株"_qs : u"全世界株式"_qs;
    trade.side = TradeSide::Buy;
    trade.quantity = Decimal::fromInteger(1);
    trade.unitPrice = Decimal::fromInteger(amount);
    return trade;
}

} // namespace

Q_DECLARE_METATYPE(QList<SaleRow>)
Q_DECLARE_METATYPE(QList<Withheld>)
Q_DECLARE_METATYPE(QList<Trade>)
Q_DECLARE_METATYPE(TaxYear::Dividends)
Q_DECLARE_METATYPE(AccountKind)

class tst_TaxYear : public QObject
{
    Q_OBJECT

private slots:
    void rateTableHoldsTheLawByDate();
    void withholdingSaleBySale_data();
    void withholdingSaleBySale();
    void accountsOfTheYear();
    void filingAgainstNot_data();
    void filingAgainstNot();
    void nisaRoom_data();
    void nisaRoom();
    void plannedSale_data();
    void plannedSale();
    void reportAndMonths();
    void aReturnCutsWhatItSettlesOnce();
    void everyYearFromTheFirstTradeIsOffered();
    void anUnfiledYearUsesNoCarriedLoss();
    void aPlannedSaleNamesItsOwnTaxApartFromTheReturn();
};

void tst_TaxYear::rateTableHoldsTheLawByDate()
{
    QVERIFY(!TaxRules::ratesOn(QDate(2012, 12, 31)).modelled);
    // 2013: 7 % x 1.021 = 7.147 % national, 3 % local; from 2014 15 % x 1.021 = 15.315 % and 5 %.
    QCOMPARE(TaxRules::ratesOn(QDate(2013, 12, 31)).nationalPer100000, 7'147);
    QCOMPARE(TaxRules::ratesOn(QDate(2013, 12, 31)).localPer100000, 3'000);
    QCOMPARE(TaxRules::ratesOn(QDate(2014, 1, 1)).nationalPer100000, 15'315);
    QCOMPARE(TaxRules::ratesOfYear(2037).nationalPer100000, 15'315);
    QCOMPARE(TaxRules::ratesOfYear(2038).nationalPer100000, 15'000);
    // Every row's withholding rate is its income tax with the reconstruction tax on it.
    for (const TaxRules::Rates &row : TaxRules::rateTable()) {
        QCOMPARE(row.nationalPer100000,
                 row.incomeTaxPer100000
                     + row.incomeTaxPer100000 * row.reconstructionPer1000 / 1000);
    }
    QVERIFY(!TaxRules::nisaOn(QDate(2023, 12, 31)).modelled);
    QCOMPARE(TaxRules::nisaOn(QDate(2024, 1, 1)).growthYearly, 2'400'000);
}

void tst_TaxYear::withholdingSaleBySale_data()
{
    QTest::addColumn<QList<SaleRow>>("rows");
    QTest::addColumn<QList<Withheld>>("expected");
    const QString a = u"A証券"_qs;

    // Given out of order; worked by 受渡日.
    // 03-05 +100,000: G 100,000 -> 15,315 / 5,000.
    // 06-10 +50,001:  G 150,001 -> 150,001 x 15.315 % = 22,972.65 -> 22,972 (+7,657);
    //                 x 5 % = 7,500.05 -> 7,500 (+2,500); the broker reported 10,158: 1 more.
    // 09-02 -120,000: G 30,001 -> 4,594.65 -> 4,594 (-18,378); 1,500.05 -> 1,500 (-6,000).
    // 11-20 -40,000:  G -9,999 -> nothing held: -4,594 / -1,500 refunded.
    QTest::newRow("gains then losses are withheld then refunded sale by sale")
        << QList<SaleRow>{{QDate(2024, 9, 2), withheld, a, -120'000},
                          {QDate(2024, 3, 5), withheld, a, 100'000, 20'315},
                          {QDate(2024, 11, 20), withheld, a, -40'000},
                          {QDate(2024, 6, 10), withheld, a, 50'001, 10'158}}
        << QList<Withheld>{{100'000, 15'315, 5'000, 0},
                           {150'001, 7'657, 2'500, 1},
                           {30'001, -18'378, -6'000},
                           {-9'999, -4'594, -1'500}};
    // -30,000: G -30,000, nothing. +50,000: G 20,000 -> 3,063 / 1,000.
    QTest::newRow("a loss first keeps the later gain's withholding down")
        << QList<SaleRow>{{QDate(2025, 2, 3), withheld, a, -30'000},
                          {QDate(2025, 4, 3), withheld, a, 50'000}}
        << QList<Withheld>{{-30'000, 0, 0}, {20'000, 3'063, 1'000}};
    // 2013's reduced rate: 100,000 x 7.147 % = 7,147; x 3 % = 3,000.
    QTest::newRow("a sale settled in 2013 is withheld at that year's reduced rate")
        << QList<SaleRow>{{QDate(2013, 7, 1), withheld, a, 100'000}}
        << QList<Withheld>{{100'000, 7'147, 3'000}};
}

void tst_TaxYear::withholdingSaleBySale()
{
    QFETCH(QList<SaleRow>, rows);
    QFETCH(QList<Withheld>, expected);
    const QList<CostBasis::Sale> sales = toSales(rows);
    const QList<TaxYear::WithheldAccount> accounts
        = TaxYear::withheldAccounts(sales, rows.first().settlement.year());
    QCOMPARE(accounts.size(), 1);
    QList<Withheld> actual;
    for (const TaxYear::WithheldSale &sale : accounts.first().sales)
        actual.append({sale.yearToDate, sale.national, sale.local, sale.difference()});
    QCOMPARE(actual, expected);
    qint64 national = 0;
    for (const Withheld &sale : expected)
        national += sale.national;
    QCOMPARE(accounts.first().national, national);
}

void tst_TaxYear::accountsOfTheYear()
{
    // A: withheld 300,000 -> 45,945 / 15,000. B 一般 -200,000: nothing. C 一般 +123,456: its
    // share worked as the withholding works it, each part cut down to the yen: 15.315 % =
    // 18,907.28... -> 18,907; 5 % = 6,172.8 -> 6,172. NISA: no tax.
    const QList<CostBasis::Sale> sales = toSales({
        {QDate(2024, 5, 1), withheld, u"A証券"_qs, 300'000},
        {QDate(2024, 6, 1), general, u"B証券"_qs, -200'000},
        {QDate(2024, 7, 1), general, u"C証券"_qs, 123'456},
        {QDate(2024, 8, 1), AccountKind::NisaGrowth, u"A証券"_qs, 90'000},
        {QDate(2023, 8, 1), general, u"B証券"_qs, 1'000'000},
    });
    const QList<TaxYear::AccountYear> accounts = TaxYear::accountsOfYear(sales, 2024);
    QCOMPARE(accounts.size(), 4);
    auto row = [](const TaxYear::AccountYear &a) {
        return QList<qint64>{a.saleCount, a.gain, a.national, a.local};
    };
    QCOMPARE(row(accounts[0]), (QList<qint64>{1, 300'000, 45'945, 15'000}));
    QCOMPARE(accounts[1].broker, u"B証券"_qs);
    QCOMPARE(row(accounts[1]), (QList<qint64>{1, -200'000, 0, 0}));
    QCOMPARE(row(accounts[2]), (QList<qint64>{1, 123'456, 18'907, 6'172}));
    QCOMPARE(accounts[3].account, AccountKind::NisaGrowth);
    QCOMPARE(row(accounts[3]), (QList<qint64>{1, 90'000, 0, 0}));
}

void tst_TaxYear::filingAgainstNot_data()
{
    QTest::addColumn<QList<SaleRow>>("rows");
    QTest::addColumn<TaxYear::Dividends>("dividends"); // declared in the year looked at
    QTest::addColumn<QList<int>>("filed");
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<qint64>>("figures"); // withheld N, L; tax N, L; due N, L
    QTest::addColumn<Losses>("used");
    QTest::addColumn<Losses>("carriedOut");
    QTest::addColumn<Losses>("expired");
    const QString a = u"A証券"_qs;
    const QString b = u"B証券"_qs;

    // A withheld +300,000: 45,945 / 15,000. B 一般 -200,000. Net 100,000: income tax 15,000,
    // reconstruction 315, national 15,315 -> due 15,315 - 45,945 = -30,630 (a refund); local
    // 5,000 - 15,000 = -10,000.
    const QList<SaleRow> gainAndLoss{{QDate(2024, 5, 1), withheld, a, 300'000},
                                     {QDate(2024, 6, 1), general, b, -200'000}};
    QTest::newRow("a gain and a loss in two accounts: filing refunds the withheld tax")
        << gainAndLoss << TaxYear::Dividends{} << QList<int>{2024} << 2024
        << QList<qint64>{45'945, 15'000, 15'315, 5'000, -30'630, -10'000} << Losses{} << Losses{}
        << Losses{};

    // A withheld +100,000: 15,315 / 5,000. B -250,000. Net -150,000: no tax, all refunded; filed,
    // the 150,000 is carried; not filed, nothing is.
    const QList<SaleRow> netLoss{{QDate(2024, 5, 1), withheld, a, 100'000},
                                 {QDate(2024, 6, 1), general, b, -250'000}};
    QTest::newRow("a net loss filed is carried forward")
        << netLoss << TaxYear::Dividends{} << QList<int>{2024} << 2024
        << QList<qint64>{15'315, 5'000, 0, 0, -15'315, -5'000} << Losses{}
        << Losses{{2024, 150'000}} << Losses{};
    QTest::newRow("a net loss not filed is not carried")
        << netLoss << TaxYear::Dividends{} << QList<int>{} << 2024
        << QList<qint64>{15'315, 5'000, 0, 0, -15'315, -5'000} << Losses{} << Losses{} << Losses{};

    // 一般 +123,456: base 123,000; 18,450 + 387 = 18,837, due cut to 18,800; local 6,150 -> 6,100.
    QTest::newRow("the base is cut to the thousand and the tax to the hundred yen")
        << QList<SaleRow>{{QDate(2024, 7, 1), general, b, 123'456}} << TaxYear::Dividends{}
        << QList<int>{2024} << 2024 << QList<qint64>{0, 0, 18'837, 6'100, 18'800, 6'100} << Losses{}
        << Losses{} << Losses{};

    // 一般 -100,000 against dividends 300,000 (withheld 45,945 / 15,000): dividends taxed on
    // 200,000: 30,000 + 630 = 30,630, due -15,315; local 10,000 - 15,000 = -5,000.
    QTest::newRow("dividends are offset against the year's share loss")
        << QList<SaleRow>{{QDate(2024, 7, 1), general, b, -100'000}}
        << TaxYear::Dividends{300'000, 45'945, 15'000} << QList<int>{2024} << 2024
        << QList<qint64>{45'945, 15'000, 30'630, 10'000, -15'315, -5'000} << Losses{} << Losses{}
        << Losses{};

    // 2021 -500,000 and 2022 -200,000 filed. 2023 +300,000: the 2021 loss first, 200,000 of it
    // left. 2024 +150,000: 150,000 more of 2021's; its last 50,000 expires at the year's end (a
    // 2021 loss serves 2022 to 2024). 2025 +260,000: 2022's 200,000; base 60,000: 9,000 + 189 =
    // 9,189 -> 9,100 due; local 3,000.
    const QList<SaleRow> carried{{QDate(2021, 6, 1), general, b, -500'000},
                                 {QDate(2022, 6, 1), general, b, -200'000},
                                 {QDate(2023, 6, 1), general, b, 300'000},
                                 {QDate(2024, 6, 1), general, b, 150'000},
                                 {QDate(2025, 6, 1), general, b, 260'000}};
    const QList<int> allFiled{2021, 2022, 2023, 2024, 2025};
    QTest::newRow("the oldest loss is used first")
        << carried << TaxYear::Dividends{} << allFiled << 2023 << QList<qint64>{0, 0, 0, 0, 0, 0}
        << Losses{{2021, 300'000}} << Losses{{2021, 200'000}, {2022, 200'000}} << Losses{};
    QTest::newRow("a loss used in a second year expires after its third")
        << carried << TaxYear::Dividends{} << allFiled << 2024 << QList<qint64>{0, 0, 0, 0, 0, 0}
        << Losses{{2021, 150'000}} << Losses{{2022, 200'000}} << Losses{{2021, 50'000}};
    QTest::newRow("the next loss then serves, and the rest is taxed")
        << carried << TaxYear::Dividends{} << allFiled << 2025
        << QList<qint64>{0, 0, 9'189, 3'000, 9'100, 3'000} << Losses{{2022, 200'000}} << Losses{}
        << Losses{};
    QTest::newRow("a year without a return ends the carry")
        << carried << TaxYear::Dividends{} << QList<int>{2021, 2022, 2024} << 2024
        << QList<qint64>{0, 0, 22'972, 7'500, 22'900, 7'500} << Losses{} << Losses{} << Losses{};

    // 2023 -400,000 filed. 2024 +100,000 and dividends 200,000 (withheld 30,630 / 10,000): the
    // loss takes the gain, then the dividends; 100,000 is carried on, and the dividends' tax is
    // refunded.
    QTest::newRow("a carried loss is set against the dividends after the gain")
        << QList<SaleRow>{{QDate(2023, 6, 1), general, b, -400'000},
                          {QDate(2024, 6, 1), general, b, 100'000}}
        << TaxYear::Dividends{200'000, 30'630, 10'000} << QList<int>{2023, 2024} << 2024
        << QList<qint64>{30'630, 10'000, 0, 0, -30'630, -10'000} << Losses{{2023, 300'000}}
        << Losses{{2023, 100'000}} << Losses{};
}

void tst_TaxYear::filingAgainstNot()
{
    QFETCH(QList<SaleRow>, rows);
    QFETCH(TaxYear::Dividends, dividends);
    QFETCH(QList<int>, filed);
    QFETCH(int, year);
    QFETCH(QList<qint64>, figures);
    QFETCH(Losses, used);
    QFETCH(Losses, carriedOut);
    QFETCH(Losses, expired);

    TaxYear::YearInputs inputs;
    inputs.dividends.insert(year, dividends);
    inputs.filedYears = QSet<int>(filed.cbegin(), filed.cend());
    const TaxYear::YearPosition p = TaxYear::positionOf(toSales(rows), inputs, year);
    QCOMPARE(p.year, year);
    QCOMPARE((QList<qint64>{p.withheldNational, p.withheldLocal, p.nationalTax(), p.localTax,
                            p.nationalDue, p.localDue}),
             figures);
    QCOMPARE(p.carryUsed, used);
    QCOMPARE(p.carriedOut, carriedOut);
    QCOMPARE(p.expired, expired);
}

void tst_TaxYear::nisaRoom_data()
{
    QTest::addColumn<QList<Trade>>("trades");
    QTest::addColumn<QList<SaleRow>>("sales");
    QTest::addColumn<int>("year");
    // growth used, growth left, tsumitate used, tsumitate left, lifetime used, lifetime left,
    // growth lifetime used, growth lifetime left
    QTest::addColumn<QList<qint64>>("room");
    QTest::addColumn<QStringList>("messages");
    const AccountKind growth = AccountKind::NisaGrowth;
    const AccountKind tsumitate = AccountKind::NisaTsumitate;

    // 2,000,000 + 400,000 = 2,400,000: the growth year full, not over.
    QTest::newRow("growth purchases up to the yearly limit are not marked")
        << QList<Trade>{nisaPurchase(1, QDate(2024, 2, 1), growth, 2'000'000),
                        nisaPurchase(2, QDate(2024, 5, 1), growth, 400'000)}
        << QList<SaleRow>{} << 2024
        << QList<qint64>{2'400'000, 0, 0, 1'200'000, 2'400'000, 15'600'000, 2'400'000, 9'600'000}
        << QStringList{};
    QTest::newRow("a tsumitate purchase a yen over its yearly limit is marked")
        << QList<Trade>{nisaPurchase(1, QDate(2024, 3, 1), tsumitate, 1'200'001)}
        << QList<SaleRow>{} << 2024
        << QList<qint64>{0, 2'400'000, 1'200'001, 0, 1'200'001, 16'799'999, 0, 12'000'000}
        << QStringList{u"2024/03/01 全世界株式 の買付 ¥1,200,001 はつみたて投資枠の年間投資枠 "
                       u"¥1,200,000 を ¥1 超えます。"_qs};

    // Five years of 2,400,000 growth reach its 12,000,000; a sixth year's 100 yen is over it.
    QList<Trade> fiveYears;
    for (int i = 0; i < 5; ++i)
        fiveYears.append(nisaPurchase(i + 1, QDate(2024 + i, 4, 1), growth, 2'400'000));
    fiveYears.append(nisaPurchase(6, QDate(2029, 4, 1), growth, 100));
    QTest::newRow("growth beyond its lifetime 12,000,000 is marked")
        << fiveYears << QList<SaleRow>{} << 2029
        << QList<qint64>{100, 0, 0, 1'200'000, 12'000'100, 5'999'900, 12'000'100, 0}
        << QStringList{u"2029/04/01 成長株 の買付 ¥100 は成長投資枠の生涯上限 ¥12,000,000 を ¥100 "
                       u"超えます。"_qs};

    // Growth 12,000,000 and tsumitate 1,200,000 x 5 = 18,000,000; a 2029 tsumitate 1 yen is over.
    QList<Trade> full = fiveYears.mid(0, 5);
    for (int i = 0; i < 5; ++i)
        full.append(nisaPurchase(10 + i, QDate(2024 + i, 6, 1), tsumitate, 1'200'000));
    full.append(nisaPurchase(20, QDate(2029, 6, 1), tsumitate, 1));
    QTest::newRow("a purchase beyond the lifetime 18,000,000 is marked")
        << full << QList<SaleRow>{} << 2029
        << QList<qint64>{0, 0, 1, 0, 18'000'001, 0, 12'000'000, 0}
        << QStringList{
               u"2029/06/01 全世界株式 の買付 ¥1 は生涯投資枠 ¥18,000,000 を ¥1 超えます。"_qs};

    // 2024 growth 2,400,000; 2025 a sale of book value 1,200,000: the lifetime is still
    // 2,400,000 used in 2025, and 1,200,000 from 2026.
    const QList<Trade> bought{nisaPurchase(1, QDate(2024, 2, 1), growth, 2'400'000)};
    const QList<SaleRow> sold{{QDate(2025, 9, 1), growth, u"A証券"_qs, 300'000, {}, 1'200'000}};
    QTest::newRow("a sale's book value is not free in its own year")
        << bought << sold << 2025
        << QList<qint64>{0, 2'400'000, 0, 1'200'000, 2'400'000, 15'600'000, 2'400'000, 9'600'000}
        << QStringList{};
    QTest::newRow("a sale's book value is free from the next year")
        << bought << sold << 2026
        << QList<qint64>{0, 2'400'000, 0, 1'200'000, 1'200'000, 16'800'000, 1'200'000, 10'800'000}
        << QStringList{};
}

void tst_TaxYear::nisaRoom()
{
    QFETCH(QList<Trade>, trades);
    QFETCH(QList<SaleRow>, sales);
    QFETCH(int, year);
    QFETCH(QList<qint64>, room);
    QFETCH(QStringList, messages);
    const TaxYear::NisaYear r = TaxYear::nisaRoom(trades, toSales(sales), year);
    QVERIFY(r.modelled);
    QCOMPARE(
        (QList<qint64>{r.growthUsed, r.growthLeft, r.tsumitateUsed, r.tsumitateLeft, r.lifetimeUsed,
                       r.lifetimeLeft, r.growthLifetimeUsed, r.growthLifetimeLeft}),
        room);
    QStringList actual;
    for (const TaxYear::NisaExcess &excess : r.excesses)
        actual.append(excess.message);
    QCOMPARE(actual, messages);
    QVERIFY(!TaxYear::nisaRoom(trades, toSales(sales), 2023).modelled);
}

void tst_TaxYear::plannedSale_data()
{
    QTest::addColumn<QList<SaleRow>>("earlier");
    QTest::addColumn<AccountKind>("account");
    QTest::addColumn<qint64>("price");
    // gain, account tax N, L, filed change N, L, loss left change, cash after tax
    QTest::addColumn<QList<qint64>>("expected");
    const QString a = u"A証券"_qs;

    // Held 100 at a book value of 200,000 (2,000 each); sold at 2,500 with no fee: gain 50,000.
    // Earlier +100,000: G 150,000 -> 22,972 (+7,657) / 7,500 (+2,500); the return agrees with
    // the withholding (150,000: 22,500 + 472 = 22,972), so filing changes nothing. Cash 250,000
    // - 10,157 = 239,843.
    QTest::newRow("a gain after an earlier gain is withheld at the margin")
        << QList<SaleRow>{{QDate(2025, 3, 3), withheld, a, 100'000}} << withheld << qint64(2'500)
        << QList<qint64>{50'000, 7'657, 2'500, 0, 0, 0, 239'843};
    // Earlier -80,000: G -30,000 after, nothing withheld; filed, the loss left falls 50,000.
    QTest::newRow("a gain after an earlier loss costs no tax")
        << QList<SaleRow>{{QDate(2025, 3, 3), withheld, a, -80'000}} << withheld << qint64(2'500)
        << QList<qint64>{50'000, 0, 0, 0, 0, -50'000, 250'000};
    // At 1,500: -50,000. G 50,000: 7,657 (-7,658) / 2,500 (-2,500) refunded; cash 150,000 +
    // 10,158 = 160,158.
    QTest::newRow("a loss after an earlier gain is refunded")
        << QList<SaleRow>{{QDate(2025, 3, 3), withheld, a, 100'000}} << withheld << qint64(1'500)
        << QList<qint64>{-50'000, -7'658, -2'500, 0, 0, 0, 160'158};
    // In 一般 the sale's own tax, each part cut down to the yen: 50,000 x 15.315 % = 7,657.5
    // -> 7,657; 2,500; cash 250,000 - 10,157 = 239,843. Filed with the withheld 100,000:
    // 150,000 -> 22,972 - 15,315 = 7,657 -> 7,600 due (the return cuts what it settles);
    // 7,500 - 5,000 = 2,500.
    QTest::newRow("a gain in a general account is charged by the return")
        << QList<SaleRow>{{QDate(2025, 3, 3), withheld, a, 100'000}} << general << qint64(2'500)
        << QList<qint64>{50'000, 7'657, 2'500, 7'600, 2'500, 0, 239'843};
    QTest::newRow("a sale in NISA costs nothing")
        << QList<SaleRow>{{QDate(2025, 3, 3), withheld, a, 100'000}} << AccountKind::NisaGrowth
        << qint64(2'500) << QList<qint64>{50'000, 0, 0, 0, 0, 0, 250'000};
}

void tst_TaxYear::plannedSale()
{
    QFETCH(QList<SaleRow>, earlier);
    QFETCH(AccountKind, account);
    QFETCH(qint64, price);
    QFETCH(QList<qint64>, expected);

    TaxYear::PlannedSale plan;
    plan.holding.pool = {u"7203"_qs, account, u"A証券"_qs};
    plan.holding.name = u"トヨタ自動車"_qs;
    plan.holding.currency = u"円"_qs;
    plan.holding.quantity = Decimal::fromInteger(100);
    plan.holding.bookValue = 200'000;
    plan.account = account;
    plan.broker = u"A証券"_qs;
    plan.quantity = Decimal::fromInteger(100);
    plan.price = Decimal::fromInteger(price);
    plan.settlementDate = QDate(2025, 10, 1);
    const TaxYear::PlannedSaleTax tax = TaxYear::planSale(plan, toSales(earlier), {});
    QVERIFY2(tax.error.isEmpty(), qPrintable(tax.error));
    QCOMPARE((QList<qint64>{tax.gain, tax.accountNational, tax.accountLocal, tax.filedNational,
                            tax.filedLocal, tax.lossLeftChange, tax.cashAfterTax}),
             expected);

    plan.quantity = Decimal::fromInteger(101);
    QVERIFY(!TaxYear::planSale(plan, toSales(earlier), {}).error.isEmpty());
}

void tst_TaxYear::reportAndMonths()
{
    // A withheld: +100,000 in March (15,315 / 5,000), -40,000 in May (G 60,000: 9,189 / 3,000).
    const QList<CostBasis::Sale> sales = toSales({
        {QDate(2024, 3, 5), withheld, u"A証券"_qs, 100'000, 20'315},
        {QDate(2024, 5, 7), withheld, u"A証券"_qs, -40'000},
    });
    const QList<TaxYearReport::Table> tables = TaxYearReport::tables({}, sales, {}, 2024);
    QCOMPARE(
        tables.first().rows.first(),
        (QStringList{u"A証券"_qs, u"2024/03/05"_qs, u"銘柄1"_qs, u"¥100,000"_qs, u"¥100,000"_qs,
                     u"¥15,315"_qs, u"¥5,000"_qs, u"¥20,315"_qs, u"¥20,315"_qs, u"¥0"_qs}));
    QCOMPARE(
        tables.first().rows.at(1).mid(3, 5),
        (QStringList{u"-¥40,000"_qs, u"¥60,000"_qs, u"-¥6,126"_qs, u"-¥2,000"_qs, u"-¥8,126"_qs}));
    // Amounts hold grouping commas: the CSV quotes them.
    const QString csv = TaxYearReport::toCsv({tables.first()});
    QVERIFY(csv.contains(u"A証券,2024/03/05,銘柄1,\"¥100,000\",\"¥100,000\",\"¥15,315\","_qs));

    const QList<TaxYearReport::Month> months = TaxYearReport::monthly(sales, 2024);
    QCOMPARE(months.size(), 12);
    QCOMPARE((QList<qint64>{months[1].gain, months[2].gain, months[4].gain, months[11].gain}),
             (QList<qint64>{0, 100'000, 60'000, 60'000}));
    QCOMPARE((QList<qint64>{months[1].withheld, months[2].withheld, months[4].withheld}),
             (QList<qint64>{0, 20'315, 12'189}));
}

void tst_TaxYear::aReturnCutsWhatItSettlesOnce()
{
    // Two accounts that withhold nothing, each share cut down to the yen part by part:
    //   特定・源泉徴収なし +188,470: 15.315 % = 28,864.18... -> 28,864; 5 % = 9,423.5 -> 9,423:
    //   38,287.
    //   一般 +135,700: 15.315 % = 20,782.45... -> 20,782; 5 % = 6,785: 27,567.
    // Their sum, 65,854, is no amount a return settles. The return on the net 324,170: base
    // 324,000; 所得税 15 % = 48,600, 復興特別所得税 2.1 % of it = 1,020.6 -> 1,020; 49,620 cut to
    // the hundred once -> 49,600; 住民税 5 % = 16,200. 65,800 in all.
    const QList<CostBasis::Sale> sales = toSales({
        {QDate(2025, 4, 1), AccountKind::SpecifiedNoWithholding, u"A証券"_qs, 188'470},
        {QDate(2025, 9, 1), general, u"B証券"_qs, 135'700},
        {QDate(2025, 10, 1), withheld, u"C証券"_qs, 50'000},
    });
    QList<QList<qint64>> shares;
    for (const TaxYear::AccountYear &a : TaxYear::accountsOfYear(sales, 2025)) {
        if (a.account != withheld)
            shares.append({a.national, a.local});
    }
    QCOMPARE(shares, (QList<QList<qint64>>{{28'864, 9'423}, {20'782, 6'785}}));
    const TaxYear::ReturnRequired required = TaxYear::returnRequired(sales, 2025);
    QCOMPARE((QList<qint64>{required.gain, required.national, required.local}),
             (QList<qint64>{324'170, 49'600, 16'200}));

    const QList<TaxYearReport::Table> tables = TaxYearReport::tables({}, sales, {}, 2025);
    QCOMPARE(tables.at(1).rows.last(),
             (QStringList{u"確定申告で納める税"_qs, u"源泉徴収のない口座の合計"_qs, QString(),
                          u"¥324,170"_qs, u"¥49,600"_qs, u"¥16,200"_qs,
                          u"申告で課税 (百円未満切捨て)"_qs}));
    // A loss in those accounts leaves nothing to settle, and no such line.
    const QList<CostBasis::Sale> loss = toSales({{QDate(2025, 4, 1), general, u"B証券"_qs, -1}});
    QCOMPARE(TaxYear::returnRequired(loss, 2025).national, 0);
    QCOMPARE(TaxYearReport::tables({}, loss, {}, 2025).at(1).rows.size(), 1);
}

void tst_TaxYear::everyYearFromTheFirstTradeIsOffered()
{
    // Only NISA purchases in 2024, nothing sold: 2024 is offered (its NISA room), and every
    // year after it up to this year.
    const QList<Trade> trades{nisaPurchase(1, QDate(2024, 2, 1), AccountKind::NisaGrowth, 100'000)};
    QCOMPARE(TaxYearReport::years(trades, {}, {}, 2026), (QList<int>{2024, 2025, 2026}));
    QCOMPARE(TaxYearReport::years({}, {}, {}, 2026), (QList<int>{2026}));
    // A year with dividends only, before the first trade, opens the list.
    TaxYear::YearInputs inputs;
    inputs.dividends.insert(2023, {10'000, 1'531, 500});
    QCOMPARE(TaxYearReport::years(trades, {}, inputs, 2025), (QList<int>{2023, 2024, 2025}));
}

void tst_TaxYear::anUnfiledYearUsesNoCarriedLoss()
{
    // 2024, filed: a loss of 200,000 carried into 2025. 2025, not filed: a withheld gain of
    // 150,000. Without a return nothing carried in is used, and the whole 200,000 is lost at
    // the year's end (the returns must follow year after year).
    const QList<CostBasis::Sale> sales = toSales({
        {QDate(2024, 6, 1), general, u"B証券"_qs, -200'000},
        {QDate(2025, 6, 1), withheld, u"A証券"_qs, 150'000},
    });
    TaxYear::YearInputs inputs;
    inputs.filedYears = {2024};
    const QList<TaxYearReport::Table> tables = TaxYearReport::tables({}, sales, inputs, 2025);
    const TaxYearReport::Table &carried = tables.at(3);
    QCOMPARE(carried.rows.size(), 1);
    // 発生年, 前年からの繰越, 本年の控除, 翌年への繰越, 失効, 控除できる最後の年
    QCOMPARE(carried.rows.first(), (QStringList{u"2024"_qs, u"¥200,000"_qs, QString(), QString(),
                                                u"¥200,000"_qs, u"2027"_qs}));

    // Filed, 150,000 of it is used and 50,000 goes on to 2026.
    inputs.filedYears.insert(2025);
    QCOMPARE(TaxYearReport::tables({}, sales, inputs, 2025).at(3).rows.first(),
             (QStringList{u"2024"_qs, u"¥200,000"_qs, u"¥150,000"_qs, u"¥50,000"_qs, QString(),
                          u"2027"_qs}));
}

void tst_TaxYear::aPlannedSaleNamesItsOwnTaxApartFromTheReturn()
{
    // Earlier in 2025: +100,000 withheld in A (15,315 / 5,000), -150,000 in a 一般 account.
    // Selling 100 held at 200,000 for 2,200 in A gains 20,000: A withholds 3,063 / 1,000 more
    // (G 120,000: 18,378 / 6,000). On a return the net stays a loss (-50,000 -> -30,000): the
    // sale's own tax there is nothing, and the return gives back 3,063 / 1,000 more.
    TaxYear::PlannedSale plan;
    plan.holding.pool = {u"7203"_qs, withheld, u"A証券"_qs};
    plan.holding.name = u"トヨタ自動車"_qs;
    plan.holding.currency = u"円"_qs;
    plan.holding.quantity = Decimal::fromInteger(100);
    plan.holding.bookValue = 200'000;
    plan.account = withheld;
    plan.broker = u"A証券"_qs;
    plan.quantity = Decimal::fromInteger(100);
    plan.price = Decimal::fromInteger(2'200);
    plan.settlementDate = QDate(2025, 10, 1);
    const QList<CostBasis::Sale> earlier = toSales({
        {QDate(2025, 3, 3), withheld, u"A証券"_qs, 100'000},
        {QDate(2025, 4, 3), general, u"B証券"_qs, -150'000},
    });
    const TaxYear::PlannedSaleTax tax = TaxYear::planSale(plan, earlier, {});
    QCOMPARE((QList<qint64>{tax.gain, tax.accountNational, tax.accountLocal, tax.filedNational,
                            tax.filedLocal, tax.filedTaxNational, tax.filedTaxLocal}),
             (QList<qint64>{20'000, 3'063, 1'000, -3'063, -1'000, 0, 0}));
}

QTEST_GUILESS_MAIN(tst_TaxYear)
#include "tst_taxyear.moc"
