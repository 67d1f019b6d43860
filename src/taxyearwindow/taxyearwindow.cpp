/*
 * Builds the 年間損益と税金 window and keeps its views in step with three pieces of state: the ledger's
 * trades with their computed cost basis, the per-year inputs (filed years and dividends) kept in
 * QSettings, and the year shown. setTrades recomputes the basis, refills the holding list and
 * calls showYear. showYear rebuilds the year box and the input boxes while m_filling is raised,
 * then calls refresh, which fills the table tabs and the chart from TaxYearReport. A change to the
 * check box or a dividend box updates m_inputs, stores that year's settings and refreshes. The
 * CSV, print and sale-plan actions all work from this same state.
 */
#include "taxyearwindow/taxyearwindow.h"

#include "ledger/tradestore.h"
#include "store/savedfile.h"
#include "taxyear/taxrules.h"
#include "widgets/dialogs.h"

#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QStandardItemModel>
#include <QStringConverter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QValueAxis>

namespace {

// How wide a text is for its font, roughly: a wide (CJK) character counts two.
int breadthOf(const QString &text)
{
    int breadth = 0;
    // Example: 株式ABC gives 2 + 2 + 1 + 1 + 1 = 7.
    for (QChar c : text)
        breadth += c.unicode() >= 0x2E80 ? 2 : 1;
    return breadth;
}

// Each column as wide as its widest text or its header, as resizeColumnsToContents makes it,
// from the texts themselves: the view would lay out a thousand cells of a column to measure
// them. Only the texts that can be the widest, the broadest few, are measured.
void fitColumns(QTableWidget *view, const TaxYearReport::Table &table)
{
    // Texts are measured in the view's own font, the one its cells draw with.
    const QFontMetrics metrics(view->font());
    // Per-cell padding: the focus frame's horizontal margin plus one on each side, one pixel for
    // the grid line when the grid is shown, and two more.
    const int margin
        = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1)
          + (view->showGrid() ? 1 : 0) + 2;
    // Columns follow the headers; a row shorter than the headers is passed over for the columns it
    // lacks.
    for (int c = 0; c < int(table.headers.size()); ++c) {
        // First pass: the greatest estimated breadth in the column, in breadthOf units.
        int broadest = 0;
        for (const QStringList &row : table.rows) {
            if (c < row.size())
                broadest = std::max(broadest, breadthOf(row.at(c)));
        }
        QSet<QString> measured;
        int width = 0;
        // Second pass: only texts within two units of the broadest are measured, and each distinct
        // text only once. With a broadest of 10, a text of breadth 8 is measured (8 + 2 is not
        // below 10) and one of breadth 7 is skipped.
        for (const QStringList &row : table.rows) {
            if (c >= row.size() || breadthOf(row.at(c)) + 2 < broadest
                || measured.contains(row.at(c)))
                continue;
            measured.insert(row.at(c));
            width = std::max(width, metrics.horizontalAdvance(row.at(c)) + margin);
        }
        // The header's own size hint is the floor, so a column of short amounts under a long
        // caption keeps the caption whole; a table with no rows gets the header width alone.
        view->setColumnWidth(c, std::max(width, view->horizontalHeader()->sectionSizeHint(c)));
    }
}

// Keys take the form nenkan/<year>/<name>, the layout readInputs walks as one child group per
// year.
QString settingsKey(int year, const QString &name)
{
    return u"nenkan/%1/%2"_qs.arg(year).arg(name);
}

// A yen amount typed in a box: empty is nothing; otherwise a number as a person writes it.
std::optional<qint64> typedYen(const QString &text)
{
    // Empty or blank text reads as zero rather than as an error, so clearing a box clears that
    // amount.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<Decimal> value = Decimal::parse(text);
    // Text that does not parse, or a negative amount, is refused; the caller names the box.
    if (!value || value->isNegative())
        return std::nullopt;
    // Fractions are dropped: 1234.9 becomes 1234.
    return value->toInteger(Decimal::Rounding::Down);
}

// The caption of a holding in the sale-plan list: security and name, the account caption, the
// broker in parentheses when there is one, and the quantity held.
QString holdingCaption(const CostBasis::Holding &h, AccountKind account)
{
    return u"%1 %2 / %3%4 / %5株"_qs.arg(
        h.pool.security, h.name, AccountKinds::caption(account),
        h.pool.broker.isEmpty() ? QString() : u" ("_qs + h.pool.broker + u")"_qs,
        h.quantity.toString());
}

} // namespace

// With WA_DeleteOnClose the window is deleted when it closes, so a pointer a caller keeps to it
// goes stale then.
TaxYearWindow::TaxYearWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmNenkan"_qs);
    setWindowTitle(u"年間損益と税金"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 700);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"年:"_qs));
    m_yearBox = new QComboBox;
    m_yearBox->setObjectName(u"cboNen"_qs);
    top->addWidget(m_yearBox);
    m_filed = new QCheckBox(u"この年の確定申告をした (損失を繰り越す)"_qs);
    m_filed->setObjectName(u"chkShinkoku"_qs);
    top->addWidget(m_filed);
    top->addStretch();
    auto *csv = new QPushButton(u"CSVに保存..."_qs);
    csv->setObjectName(u"cmdCsv"_qs);
    auto *print = new QPushButton(u"印刷..."_qs);
    print->setObjectName(u"cmdPrint"_qs);
    top->addWidget(csv);
    top->addWidget(print);

    auto *dividends = new QGroupBox(u"配当 (国内上場株式等・申告分離課税を選ぶ場合)"_qs);
    auto *dividendRow = new QHBoxLayout(dividends);
    // Each dividend box is a caption and an edit on the one row. All three report to
    // dividendsEdited when editing finishes, which happens on Return or when the box loses focus.
    auto box = [&](const QString &caption, const QString &name) {
        dividendRow->addWidget(new QLabel(caption));
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaximumWidth(140);
        dividendRow->addWidget(edit);
        connect(edit, &QLineEdit::editingFinished, this, &TaxYearWindow::dividendsEdited);
        return edit;
    };
    m_dividendGross = box(u"配当の総額"_qs, u"txtHaitou"_qs);
    m_dividendNational = box(u"源泉徴収 所得税・復興特別所得税"_qs, u"txtHaitouKokuzei"_qs);
    m_dividendLocal = box(u"配当割 (住民税)"_qs, u"txtHaitouJuuminzei"_qs);
    dividendRow->addStretch();

    m_message = new QLabel;
    m_message->setWordWrap(true);
    m_message->setStyleSheet(u"color: #b00000"_qs);
    m_message->hide();

    m_tabs = new QTabWidget;
    // These tabs are paired by index with the tables TaxYearReport::tables returns, so their order
    // must follow that list.
    const QStringList tabNames{u"源泉徴収"_qs, u"口座別"_qs, u"申告する・しない"_qs, u"繰越損失"_qs,
                               u"NISAの投資枠"_qs};
    for (const QString &name : tabNames) {
        auto *table = new QTableWidget;
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        m_tables.append(table);
        m_tabs->addTab(table, name);
    }
    m_chart = new QChartView;
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_tabs->addTab(m_chart, u"月別グラフ"_qs);

    auto *plan = new QWidget;
    auto *planForm = new QFormLayout(plan);
    m_holding = new QComboBox;
    m_holding->setObjectName(u"cboHoyuu"_qs);
    m_planQuantity = new QLineEdit;
    m_planQuantity->setObjectName(u"txtSuuryou"_qs);
    m_planPrice = new QLineEdit;
    m_planPrice->setObjectName(u"txtTanka"_qs);
    m_planFee = new QLineEdit;
    m_planFee->setObjectName(u"txtTesuuryou"_qs);
    m_planRate = new QLineEdit;
    m_planRate->setObjectName(u"txtKawase"_qs);
    // The settlement date starts at today; its year is the one the result names for the sale's
    // tax.
    m_planDate = new QDateEdit(QDate::currentDate());
    m_planDate->setObjectName(u"dtpUkewatashibi"_qs);
    m_planDate->setDisplayFormat(u"yyyy/MM/dd"_qs);
    m_planDate->setCalendarPopup(true);
    auto *work = new QPushButton(u"試算"_qs);
    work->setObjectName(u"cmdShisan"_qs);
    m_planResult = new QLabel;
    m_planResult->setObjectName(u"lblShisan"_qs);
    m_planResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    planForm->addRow(u"保有銘柄"_qs, m_holding);
    planForm->addRow(u"売却数量"_qs, m_planQuantity);
    planForm->addRow(u"売却単価"_qs, m_planPrice);
    planForm->addRow(u"手数料 (税込)"_qs, m_planFee);
    planForm->addRow(u"為替レート (TTB, 外貨のみ)"_qs, m_planRate);
    planForm->addRow(u"受渡日"_qs, m_planDate);
    planForm->addRow(QString(), work);
    planForm->addRow(QString(), m_planResult);
    m_tabs->addTab(plan, u"売却の試算"_qs);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dividends);
    layout->addWidget(m_message);
    layout->addWidget(m_tabs, 1);

    // While showYear refills the box, m_filling silences this handler, so clearing and refilling
    // the items does not call showYear again.
    connect(m_yearBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            showYear(m_yearBox->currentData().toInt());
    });
    // A toggle caused by showYear setting the box to the year's stored state is ignored. Only the
    // user's toggle changes the filed years, stores them and refreshes.
    connect(m_filed, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        if (on)
            m_inputs.filedYears.insert(m_year);
        else
            m_inputs.filedYears.remove(m_year);
        storeYearInputs();
        refresh();
    });
    connect(csv, &QPushButton::clicked, this, &TaxYearWindow::saveCsvAsked);
    connect(print, &QPushButton::clicked, this, &TaxYearWindow::print);
    connect(work, &QPushButton::clicked, this, &TaxYearWindow::planSale);

    // The saved inputs are read once, here. The window shows nothing until load or setTrades calls
    // showYear with this year.
    readInputs();
    m_year = QDate::currentDate().year();
}

// When the store fails to open or read, the window's trades stay as they were and the store's
// reason is shown above the tabs.
bool TaxYearWindow::load(const QString &databaseFile)
{
    TradeStore store;
    QList<Trade> trades;
    if (!store.open(databaseFile) || !store.readAll(&trades)) {
        m_message->setText(store.errorString());
        m_message->show();
        return false;
    }
    setTrades(trades);
    return true;
}

void TaxYearWindow::setTrades(const QList<Trade> &trades)
{
    m_trades = trades;
    // An error from the cost-basis computation is shown in the message line; an empty error hides
    // the line.
    m_basis = CostBasis::compute(trades);
    m_message->setVisible(!m_basis.error.isEmpty());
    m_message->setText(m_basis.error);

    // Both specified kinds pool together: the holding's own kind is that of the last of its
    // trades in a specified account, found in one pass over the trades.
    QHash<std::pair<QStringView, QStringView>, AccountKind> specified; // views of m_trades
    // The key is the trade's code (its name when the code is empty) with its broker. The views
    // stay valid because m_trades does not change before the lookups below are done.
    for (const Trade &trade : std::as_const(m_trades)) {
        if (trade.account == AccountKind::SpecifiedWithholding
            || trade.account == AccountKind::SpecifiedNoWithholding)
            specified.insert({trade.code.isEmpty() ? trade.name : trade.code, trade.broker},
                             trade.account);
    }
    m_holding->clear();
    QList<QStandardItem *> rows;
    rows.reserve(m_basis.holdings.size());
    for (int i = 0; i < m_basis.holdings.size(); ++i) {
        const CostBasis::Holding &h = m_basis.holdings[i];
        AccountKind account = h.pool.account;
        // Only a pool kept under the withholding kind is looked up; a pool with no match keeps its
        // own kind.
        if (h.pool.account == AccountKind::SpecifiedWithholding)
            account = specified.value({h.pool.security, h.pool.broker}, account);
        auto *item = new QStandardItem(holdingCaption(h, account));
        // Each item carries the holding's index in m_basis.holdings and the account kind, and
        // planSale reads both back.
        item->setData(i, Qt::UserRole);
        item->setData(int(account), Qt::UserRole + 1);
        rows.append(item);
    }
    // The list is set whole, not an item at a time.
    if (auto *items = qobject_cast<QStandardItemModel *>(m_holding->model()))
        items->invisibleRootItem()->appendRows(rows);
    else
        qDeleteAll(rows);
    // The current year is drawn again with the new trades; the year list may gain or lose years.
    showYear(m_year);
}

int TaxYearWindow::year() const
{
    return m_year;
}

// m_filling stays raised for the whole refill, so the year box, the check box and the dividend
// boxes fire no handlers while they are set.
void TaxYearWindow::showYear(int year)
{
    m_year = year;
    m_filling = true;
    m_yearBox->clear();
    const QList<int> years
        = TaxYearReport::years(m_trades, m_basis.sales, m_inputs, QDate::currentDate().year());
    // A year outside TaxYearReport::years is added to the list, so the box can still select it.
    QList<int> shown = years;
    if (!shown.contains(year))
        shown.append(year);
    std::sort(shown.begin(), shown.end());
    for (int y : shown)
        m_yearBox->addItem(u"%1年"_qs.arg(y), y);
    m_yearBox->setCurrentIndex(shown.indexOf(year));
    m_filed->setChecked(m_inputs.filedYears.contains(year));
    const TaxYear::Dividends d = m_inputs.dividends.value(year);
    // Zero shows as an empty box, which typedYen reads back as zero.
    auto shownAmount = [](qint64 v) {
        return v == 0 ? QString() : QString::number(v);
    };
    m_dividendGross->setText(shownAmount(d.gross));
    m_dividendNational->setText(shownAmount(d.nationalWithheld));
    m_dividendLocal->setText(shownAmount(d.localWithheld));
    m_filling = false;
    // refresh runs only after m_filling is lowered, once every box holds the year's values.
    refresh();
}

QList<TaxYearReport::Table> TaxYearWindow::reportTables() const
{
    return TaxYearReport::tables(m_trades, m_basis.sales, m_inputs, m_year);
}

// Only as many tabs are filled as both lists have; any extra table or extra view is left as it is.
void TaxYearWindow::refresh()
{
    const QList<TaxYearReport::Table> tables = reportTables();
    for (int t = 0; t < tables.size() && t < m_tables.size(); ++t) {
        QTableWidget *view = m_tables[t];
        const TaxYearReport::Table &table = tables[t];
        // clear drops the items and header labels of the previous year before the new ones are
        // set.
        view->clear();
        view->setColumnCount(table.headers.size());
        view->setHorizontalHeaderLabels(table.headers);
        view->setRowCount(table.rows.size());
        for (int r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < table.rows[r].size(); ++c) {
                const QString &text = table.rows[r][c];
                auto *item = new QTableWidgetItem(text);
                // A cell counts as an amount when it is outside the first column and starts with
                // ¥, -¥, 還付 or 納付. Amounts are right-aligned, and negative ones and refunds are
                // drawn in dark red.
                const bool amount
                    = c > 0
                      && (text.startsWith(u'¥') || text.startsWith(u"-¥"_qs)
                          || text.startsWith(u"還付"_qs) || text.startsWith(u"納付"_qs));
                if (amount)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (amount && (text.startsWith(u"-¥"_qs) || text.startsWith(u"還付"_qs)))
                    item->setForeground(QColor(0xb0, 0, 0));
                view->setItem(r, c, item);
            }
        }
        // Widths are fitted after the items are set, from the same texts.
        fitColumns(view, table);
    }
    fillChart();
}

// A new chart is built on each call instead of updating the series in place.
void TaxYearWindow::fillChart()
{
    auto *chart = new QChart;
    chart->setTitle(u"%1年の実現損益と源泉徴収税額の累計 (月末)"_qs.arg(m_year));
    auto *gain = new QLineSeries;
    gain->setName(u"実現損益 (課税口座)"_qs);
    auto *withheld = new QLineSeries;
    withheld->setName(u"源泉徴収税額"_qs);
    // Both ends start at zero, so the axis always includes zero: a year with gains only runs from
    // 0 upward.
    qint64 low = 0;
    qint64 high = 0;
    for (const TaxYearReport::Month &m : TaxYearReport::monthly(m_basis.sales, m_year)) {
        gain->append(m.month, double(m.gain));
        withheld->append(m.month, double(m.withheld));
        low = std::min({low, m.gain, m.withheld});
        high = std::max({high, m.gain, m.withheld});
    }
    chart->addSeries(gain);
    chart->addSeries(withheld);
    // The month captions are labels of their own: a printf format takes no kanji.
    auto *months = new QCategoryAxis;
    months->setRange(1, 12);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int m = 1; m <= 12; ++m)
        months->append(u"%1月"_qs.arg(m), m);
    auto *amounts = new QValueAxis;
    // When every value is zero, low and high are both 0 and the range becomes 0 to 1 rather than
    // an empty range.
    amounts->setRange(double(low), double(high == low ? low + 1 : high));
    amounts->setLabelFormat(u"%.0f"_qs);
    amounts->applyNiceNumbers();
    amounts->setTitleText(u"円"_qs);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    for (QLineSeries *series : {gain, withheld}) {
        series->attachAxis(months);
        series->attachAxis(amounts);
    }
    // setChart releases the previous chart without deleting it, so it is deleted here once the new
    // chart is in place.
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

// Each child group of nenkan whose name is a number is a year; other groups are skipped. Missing
// keys read as false or 0.
void TaxYearWindow::readInputs()
{
    QSettings settings;
    settings.beginGroup(u"nenkan"_qs);
    for (const QString &group : settings.childGroups()) {
        bool ok = false;
        const int year = group.toInt(&ok);
        if (!ok)
            continue;
        if (settings.value(group + u"/filed"_qs).toBool())
            m_inputs.filedYears.insert(year);
        TaxYear::Dividends d;
        d.gross = settings.value(group + u"/dividendGross"_qs).toLongLong();
        d.nationalWithheld = settings.value(group + u"/dividendNational"_qs).toLongLong();
        d.localWithheld = settings.value(group + u"/dividendLocal"_qs).toLongLong();
        // A year whose three amounts are all zero stays out of the dividends map, as
        // dividendsEdited keeps it out.
        if (d != TaxYear::Dividends{})
            m_inputs.dividends.insert(year, d);
    }
}

// All four keys are written for the shown year even when they are zero or false, so a cleared year
// is stored as zeros rather than removed.
void TaxYearWindow::storeYearInputs()
{
    QSettings settings;
    const TaxYear::Dividends d = m_inputs.dividends.value(m_year);
    settings.setValue(settingsKey(m_year, u"filed"_qs), m_inputs.filedYears.contains(m_year));
    settings.setValue(settingsKey(m_year, u"dividendGross"_qs), d.gross);
    settings.setValue(settingsKey(m_year, u"dividendNational"_qs), d.nationalWithheld);
    settings.setValue(settingsKey(m_year, u"dividendLocal"_qs), d.localWithheld);
}

// All three boxes are read together. If any of them is not an amount of zero or more, a message
// names the first such box in box order and nothing is stored.
void TaxYearWindow::dividendsEdited()
{
    if (m_filling)
        return;
    const std::optional<qint64> gross = typedYen(m_dividendGross->text());
    const std::optional<qint64> national = typedYen(m_dividendNational->text());
    const std::optional<qint64> local = typedYen(m_dividendLocal->text());
    if (!gross || !national || !local) {
        const QString which
            = !gross ? u"配当の総額"_qs
                     : (!national ? u"源泉徴収 所得税・復興特別所得税"_qs : u"配当割 (住民税)"_qs);
        Dialogs::current().message(this, u"%1には 0 以上の金額を入力してください。"_qs.arg(which),
                                   windowTitle());
        return;
    }
    const TaxYear::Dividends d{*gross, *national, *local};
    // An unchanged set, as when focus leaves a box with no edit made, stores nothing and does not
    // refresh.
    if (d == m_inputs.dividends.value(m_year))
        return;
    // All zeros removes the year's entry rather than keeping zeros.
    if (d == TaxYear::Dividends{})
        m_inputs.dividends.remove(m_year);
    else
        m_inputs.dividends.insert(m_year, d);
    storeYearInputs();
    refresh();
}

// With no holdings the list has no current index, and only a message is shown.
void TaxYearWindow::planSale()
{
    const int index = m_holding->currentIndex();
    if (index < 0) {
        m_planResult->setText(u"保有銘柄がありません。"_qs);
        return;
    }
    TaxYear::PlannedSale plan;
    // QList::value gives a default holding for an index out of range.
    plan.holding = m_basis.holdings.value(m_holding->itemData(index).toInt());
    plan.account = AccountKind(m_holding->itemData(index, Qt::UserRole + 1).toInt());
    plan.broker = plan.holding.pool.broker;
    const std::optional<Decimal> quantity = Decimal::parse(m_planQuantity->text());
    const std::optional<Decimal> price = Decimal::parse(m_planPrice->text());
    // An empty fee means no fee, but an empty quantity or price fails to parse and is reported.
    const std::optional<Decimal> fee = m_planFee->text().trimmed().isEmpty()
                                           ? std::optional<Decimal>(Decimal())
                                           : Decimal::parse(m_planFee->text());
    if (!quantity || !price || !fee) {
        const QString which = !quantity ? u"売却数量"_qs : (!price ? u"売却単価"_qs : u"手数料"_qs);
        m_planResult->setText(u"%1が数値ではありません。"_qs.arg(which));
        return;
    }
    plan.quantity = *quantity;
    plan.price = *price;
    plan.fee = *fee;
    // The rate is parsed only when one is typed; left empty, the plan keeps the rate it was built
    // with.
    if (!m_planRate->text().trimmed().isEmpty()) {
        plan.rate = Decimal::parse(m_planRate->text());
        if (!plan.rate) {
            m_planResult->setText(u"為替レートが数値ではありません。"_qs);
            return;
        }
    }
    plan.settlementDate = m_planDate->date();
    // The tax is worked out against the year's recorded sales and the inputs; an error from it
    // replaces the whole result.
    const TaxYear::PlannedSaleTax tax = TaxYear::planSale(plan, m_basis.sales, m_inputs);
    if (!tax.error.isEmpty()) {
        m_planResult->setText(tax.error);
        return;
    }
    using TaxYearReport::yen;
    // The sale's own tax, where it is paid: withheld (or refunded) now in a withheld account,
    // charged by a return in another taxable one. Apart from it, what filing the year's return
    // changes, with the sale's own tax on that return beside it.
    const qint64 accountTax = tax.accountNational + tax.accountLocal;
    // NISA is checked first. Any other account but the specified one with withholding pays on the
    // return, and a withholding account shows a refund when its tax is negative.
    QString where;
    if (AccountKinds::isNisa(plan.account))
        where = u"NISAのため非課税"_qs;
    else if (plan.account != AccountKind::SpecifiedWithholding)
        where = u"確定申告で納付"_qs;
    else
        where = accountTax < 0 ? u"口座で還付"_qs : u"口座で源泉徴収"_qs;
    const qint64 filedDue = tax.filedNational + tax.filedLocal;
    const qint64 filedTax = tax.filedTaxNational + tax.filedTaxLocal;
    // One line each: the gain as proceeds less fee and cost, the sale's own tax and where it is
    // paid, the year's change if a return is filed with its detail, and the cash left after tax.
    QStringList lines{
        u"売却代金 %1 − 手数料 %2 − 取得費 %3 (%4 × 数量) = 譲渡損益 %5"_qs.arg(
            yen(tax.proceeds), yen(tax.fee), yen(tax.cost), yen(tax.unitCost), yen(tax.gain)),
        u"この売却の税 (%1年、%2): 所得税・復興特別所得税 %3 / 住民税 %4 (計 %5)"_qs.arg(
            QString::number(plan.settlementDate.year()), where, yen(tax.accountNational),
            yen(tax.accountLocal), yen(accountTax)),
        u"確定申告した場合の年間の納税額の変化: 所得税・復興特別所得税 %1 / 住民税 %2 (計 %3)"_qs
            .arg(yen(tax.filedNational), yen(tax.filedLocal), yen(filedDue)),
        u"    申告でこの売却にかかる税: 所得税・復興特別所得税 %1 / 住民税 %2 (計 %3)、"
        u"繰越損失の控除 %4、翌年へ繰り越す損失 %5"_qs.arg(
            yen(tax.filedTaxNational), yen(tax.filedTaxLocal), yen(filedTax),
            yen(tax.carryUsedChange), yen(tax.lossLeftChange)),
        u"税引後の手取り: %1"_qs.arg(yen(tax.cashAfterTax)),
    };
    m_planResult->setText(lines.join(u'\n'));
}

// A failure in open, write or commit cancels the saved file, and why is set only when the caller
// gives it.
bool TaxYearWindow::saveCsv(const QString &path, QString *why)
{
    SavedFile file(path);
    // UTF-8 with a byte-order mark, so a spreadsheet reads the Japanese captions.
    const QByteArray bom("\xEF\xBB\xBF");
    if (file.open()
        && file.device()->write(bom + TaxYearReport::toCsv(reportTables()).toUtf8()) >= 0
        && file.commit())
        return true;
    file.cancel();
    if (why)
        *why = file.reason();
    return false;
}

void TaxYearWindow::saveCsvAsked()
{
    // An empty path means the user closed the dialog: nothing is written and no message is shown.
    FileDialogSettings settings;
    settings.title = u"CSVに保存"_qs;
    settings.filter = u"CSV (*.csv)"_qs;
    settings.fileName = u"年間損益と税金_%1.csv"_qs.arg(m_year);
    const QString path = Dialogs::current().saveFileName(this, settings);
    if (path.isEmpty())
        return;
    QString why;
    if (!saveCsv(path, &why)) {
        Dialogs::current().message(this, u"%1 に保存できませんでした。%2。"_qs.arg(path, why),
                                   windowTitle());
    }
}

// Printing is high-resolution and landscape by default; a declined print dialog prints nothing.
void TaxYearWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!Dialogs::current().printDialog(this, {u"印刷"_qs, 4 | 8}, &printer))
        return;
    // The printout uses the same tables as the views and the CSV, laid out as HTML by
    // TaxYearReport::toHtml and printed through QTextDocument.
    QTextDocument document;
    document.setHtml(TaxYearReport::toHtml(u"年間損益と税金 %1年"_qs.arg(m_year), reportTables()));
    document.print(&printer);
}
