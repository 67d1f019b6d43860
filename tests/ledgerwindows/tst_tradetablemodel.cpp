/*
 * Tests TradeTableModel, which shows Trade records as a fourteen-column table, and
 * TradeFilterModel, the proxy that sorts and filters that table. Each test fills the model with
 * setTrades. It then reads cells and header captions directly, or puts the filter model on top and
 * reads rows back through it. One four-trade ledger feeds both the sort cases and the filter
 * cases, so every expected order below is traced from that ledger's dates, quantities and prices.
 */
#include "ledgerwindows/tradetablemodel.h"

#include <QTest>

// The table of 取引履歴: what each column shows, the order a click on a header gives, and the
// rows each filter lets through.
class tst_TradeTableModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsShowTheTrade();
    void sortByHeader_data();
    void sortByHeader();
    void filters_data();
    void filters();
};

namespace {

// Builds one Trade from text, always with the same broker. Quantity and price are taken straight
// out of Decimal::parse's optional, so every caller must pass text that parses as a decimal.
Trade trade(qint64 id, const QString &traded, const QString &settled, AccountKind account,
            const QString &code, const QString &name, TradeSide side, const QString &quantity,
            const QString &price)
{
    Trade t;
    t.id = id;
    t.tradeDate = QDate::fromString(traded, Qt::ISODate);
    t.settlementDate = QDate::fromString(settled, Qt::ISODate);
    t.broker = u"SBI証券"_qs;
    t.account = account;
    t.code = code;
    t.name = name;
    t.side = side;
    t.quantity = *Decimal::parse(quantity);
    t.unitPrice = *Decimal::parse(price);
    return t;
}

// Four trades: the one of late December settles in the next year.
QList<Trade> ledger()
{
    // The list is in id order, not trade-date order: trade 4 was traded before trade 3, so the
    // trade-date sort is the one case that reorders the last two.
    return {
        trade(1, u"2024-03-01"_qs, u"2024-03-05"_qs, AccountKind::SpecifiedWithholding,
              u"7203"_qs, u"トヨタ自動車"_qs, TradeSide::Buy, u"100"_qs, u"2500"_qs),
        trade(2, u"2024-12-27"_qs, u"2025-01-06"_qs, AccountKind::SpecifiedWithholding,
              u"7203"_qs, u"トヨタ自動車"_qs, TradeSide::Sell, u"9"_qs, u"2800"_qs),
        trade(3, u"2025-02-10"_qs, u"2025-02-12"_qs, AccountKind::NisaGrowth, u"8306"_qs,
              u"三菱ＵＦＪフィナンシャル・グループ"_qs, TradeSide::Buy, u"10"_qs, u"1650.5"_qs),
        trade(4, u"2025-01-15"_qs, u"2025-01-17"_qs, AccountKind::General, u"AAPL"_qs,
              u"アップル"_qs, TradeSide::Buy, u"1000"_qs, u"185.25"_qs),
    };
}

// Collects one column's display text for every row of any model, so it reads the filter proxy in
// its sorted or filtered order as well as the source.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

void tst_TradeTableModel::columnsShowTheTrade()
{
    TradeTableModel model;
    // trade() leaves currency, rate, fee and memo at their defaults, so they are set here; tax is
    // never set, which is why its cell must come back as an empty string.
    Trade t = ledger().at(3);
    t.currency = u"USドル"_qs;
    t.rate = *Decimal::parse(u"150.25"_qs);
    t.fee = *Decimal::parse(u"9.5"_qs);
    t.memo = u"積立"_qs;
    model.setTrades({t});

    QCOMPARE(model.columnCount(), 14);
    QStringList captions;
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c) {
        captions.append(model.headerData(c, Qt::Horizontal).toString());
        texts.append(model.index(0, c).data().toString());
    }
    QCOMPARE(captions, QStringList({u"約定日"_qs, u"受渡日"_qs, u"証券会社"_qs, u"口座区分"_qs,
                                    u"銘柄コード"_qs, u"銘柄名"_qs, u"売買"_qs, u"数量"_qs,
                                    u"単価"_qs, u"通貨"_qs, u"為替レート"_qs, u"手数料"_qs,
                                    u"税額"_qs, u"メモ"_qs}));
    // Amounts exactly as stored, grouped; a tax the broker did not report stays empty.
    QCOMPARE(texts, QStringList({u"2025/01/15"_qs, u"2025/01/17"_qs, u"SBI証券"_qs, u"一般"_qs,
                                 u"AAPL"_qs, u"アップル"_qs, u"買"_qs, u"1,000"_qs, u"185.25"_qs,
                                 u"USドル"_qs, u"150.25"_qs, u"9.5"_qs, QString(), u"積立"_qs}));
}

// Traced over the ledger: trade dates ascending give ids 1, 2, 4, 3, and settlement dates
// descending give ids 3, 4, 2, 1, since trade 2's January settlement falls before trade 4's.
void tst_TradeTableModel::sortByHeader_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("約定日 ascending goes by the date")
        << int(TradeTableModel::TradeDate) << Qt::AscendingOrder
        << QStringList({u"7203"_qs, u"7203"_qs, u"AAPL"_qs, u"8306"_qs});
    QTest::newRow("受渡日 descending puts the latest settlement first")
        << int(TradeTableModel::SettlementDate) << Qt::DescendingOrder
        << QStringList({u"8306"_qs, u"AAPL"_qs, u"7203"_qs, u"7203"_qs});
    // As text "9" would come after "100" and "1,000".
    QTest::newRow("数量 sorts by the number, not the text")
        << int(TradeTableModel::Quantity) << Qt::AscendingOrder
        << QStringList({u"7203"_qs, u"8306"_qs, u"7203"_qs, u"AAPL"_qs});
    // Prices ascending are 185.25, 1650.5, 2500 and 2800; compared as text, 1650.5 would come
    // before 185.25.
    QTest::newRow("単価 sorts by the exact price")
        << int(TradeTableModel::UnitPrice) << Qt::AscendingOrder
        << QStringList({u"AAPL"_qs, u"8306"_qs, u"7203"_qs, u"7203"_qs});
}

void tst_TradeTableModel::sortByHeader()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, codes);

    TradeTableModel model;
    model.setTrades(ledger());
    TradeFilterModel filter;
    filter.setSourceModel(&model);
    // The sort is asked of the proxy, as a header click on a view over it would ask, and the
    // source model keeps its order.
    filter.sort(column, order);
    // The global qualifier is needed because QFETCH declared a local int named column, which hides
    // the helper.
    QCOMPARE(::column(filter, TradeTableModel::Code), codes);
}

// A year of 0 turns the year filter off, as the first row shows.
void tst_TradeTableModel::filters_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("account"); // -1: every account
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("no filter lets every trade through") << 0 << -1 << QString()
                                                        << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("the year goes by 受渡日, so a late-December sale is next year's")
        << 2025 << -1 << QString() << QList<qint64>{2, 3, 4};
    QTest::newRow("one account") << 0 << int(AccountKind::NisaGrowth) << QString()
                                 << QList<qint64>{3};
    // The text filter folds width and case: full-width digits find the half-width code, and
    // lowercase half-width letters find full-width capitals in a name.
    QTest::newRow("a code typed in full-width digits finds the code")
        << 0 << -1 << u"７２０３"_qs << QList<qint64>{1, 2};
    QTest::newRow("half-width letters find a full-width name")
        << 0 << -1 << u"ufj"_qs << QList<qint64>{3};
    // The filters combine: the year keeps trades 2, 3 and 4, the account keeps only trade 2 of
    // those, and the name keeps it too.
    QTest::newRow("a part of the name, with year and account")
        << 2025 << int(AccountKind::SpecifiedWithholding) << u"トヨタ"_qs << QList<qint64>{2};
    QTest::newRow("nothing matches") << 2023 << -1 << QString() << QList<qint64>{};
}

void tst_TradeTableModel::filters()
{
    QFETCH(int, year);
    QFETCH(int, account);
    QFETCH(QString, text);
    QFETCH(QList<qint64>, ids);

    TradeTableModel model;
    model.setTrades(ledger());
    TradeFilterModel filter;
    filter.setSourceModel(&model);
    filter.setYear(year);
    filter.setAccount(account < 0 ? std::nullopt : std::optional(AccountKind(account)));
    filter.setSecurityText(text);
    QList<qint64> shown;
    // Each visible proxy row is mapped back to its source row to read the trade's id; with no sort
    // set, the ids come out in source order.
    for (int row = 0; row < filter.rowCount(); ++row)
        shown.append(model.trade(filter.mapToSource(filter.index(row, 0)).row()).id);
    QCOMPARE(shown, ids);
}

QTEST_MAIN(tst_TradeTableModel)
#include "tst_tradetablemodel.moc"
