/*
 * Drives the chart windows that CalculatorCharts attaches to calculator windows, using their real
 * widgets. Each test presses cmdGraph or types into named boxes, then checks what the ChartView
 * reports: its ChartData, marker labels, ticks and ranges. Other tests check the files that the
 * save and print buttons write through FakeDialogs. init gives every test a fresh temporary
 * program folder, a new CalculatorCharts and a shown kokunaikabu window that it watches; cleanup
 * takes them down in the reverse order. Typed input is checked with QTRY_ macros, which retry
 * while events run, but the result of a cmdGraph press is compared at once. The last few tests
 * build a ChartView straight from ChartData to check tick numbering and label placement apart from
 * any window.
 */
#include "charts/calculatorcharts.h"
#include "charts/chartview.h"
#include "charts/chartwindow.h"
#include "charts/domesticdepositcurve.h"
#include "deposits/gaikayokin.h"
#include "deposits/kokunaiteiki.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "domestic_stock/kokunaikabu.h"
#include "foreign_stock/gaikokukabu.h"
#include "rules/rulesetchoice.h"
#include "stock/foundprice.h"
#include "store/programfolder.h"
#include "support/fakedialogs.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// The chart windows of the stock windows, on the worked examples of a new database: opened by
// the グラフ button, following the inputs, exported and printed through the dialogs.
class tst_ChartWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void graphButtonOpensTheChartOfTheInputs();
    void chartFollowsTypedInputsAndPresses();
    void badInputOnPressGivesTheMessageAndNoChart();
    void badInputWhileOpenShowsTheMessageInPlaceOfTheChart();
    void watchingTwiceOpensOneChart();
    void chartFollowsTheRuleSet();
    void foreignChart();
    void depositCharts();
    void crosshairReadsTheNearestPoint();
    void markerLabelsGiveTheWindowsResults();
    void unusableExpectedProfitLeavesTheChartWithoutTarget();
    void monthAxisNumbersWholeMonths_data();
    void monthAxisNumbersWholeMonths();
    void wheelAndRubberBandZoomAndTheButtonResets();
    void markerLabelsOfCloseTypedPricesKeepClear();
    void markerLabelsKeepClear_data();
    void markerLabelsKeepClear();
    void savesThePngOfTheChartsSize();
    void printsTheChart();
    void closesWithItsCalculator();

private:
    // Finds the QLineEdit by object name anywhere under the window. qFatal ends the whole run on a
    // wrong name, so a typo shows up as one clear failure.
    QLineEdit *box(QWidget *window, const char *name) const
    {
        auto *found = window->findChild<QLineEdit *>(QLatin1String(name));
        if (!found)
            qFatal("no box %s", name);
        return found;
    }
    void pressGraph(QWidget *window) const
    {
        // Clicks cmdGraph with the left button, so the press goes through the button as a user's
        // click would.
        QTest::mouseClick(window->findChild<QPushButton *>(u"cmdGraph"_qs), Qt::LeftButton);
    }
    ChartWindow *chartOf(QWidget *window) const
    {
        // Only a direct child counts, because the chart window is expected to be parented to the
        // calculator window. This is also why closesWithItsCalculator sees it vanish. Returns null
        // before the first press.
        return window->findChild<ChartWindow *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The pointer moved over the chart, as the window system reports it to the view.
    static void movePointer(ChartView *view, QPoint to)
    {
        // The global position is mapped from the viewport, so local and screen coordinates agree.
        // sendEvent delivers the event synchronously to the viewport, where the view takes its
        // pointer events.
        QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    static const ChartMarker *markerNamed(const ChartData &data, const QString &caption)
    {
        // Returns the first marker with that caption, or null. The pointer points into
        // data.markers, so callers read it straight away, before the data can be replaced.
        for (const ChartMarker &marker : data.markers) {
            if (marker.caption == caption)
                return &marker;
        }
        return nullptr;
    }
    static double markerAt(const ChartData &data, const QString &caption)
    {
        // -1 means no such marker. Callers compare against -1.0 to assert that a marker is absent.
        for (const ChartMarker &marker : data.markers) {
            if (marker.caption == caption)
                return marker.x;
        }
        return -1;
    }

    // What is wrong with the marker labels as the view draws them now: a label outside the plot,
    // on its own dashed line, or over another label; empty when nothing is.
    static QString labelClashes(const ChartView *view)
    {
        const QRectF plot = view->plotArea();
        const QList<ChartView::MarkerLabel> labels = view->markerLabels();
        QStringList clashes;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const ChartView::MarkerLabel &label = labels.at(i);
            // QRectF::contains(rect) requires the whole label rectangle to lie inside the plot
            // area, so a label cut off at an edge is reported.
            if (!plot.contains(label.rect))
                clashes.append(label.text + u" leaves the plot"_qs);
            // lineX is the x of the marker's dashed line. A label whose horizontal span includes
            // it, edges included, is drawn over its own line.
            if (label.rect.left() <= label.lineX && label.lineX <= label.rect.right())
                clashes.append(label.text + u" lies on its line"_qs);
            // Each pair is checked once because j starts after i; for example, four labels give
            // six checks.
            for (qsizetype j = i + 1; j < labels.size(); ++j) {
                if (label.rect.intersects(labels.at(j).rect))
                    clashes.append(label.text + u" overlaps "_qs + labels.at(j).text);
            }
        }
        // Empty when there are no clashes, so the tests compare the result with an empty QString
        // and the failure shows every clash joined by "; ".
        return clashes.join(u"; "_qs);
    }

    // The temporary program folder for one test. Its destructor removes the folder, so cleanup
    // resets it last.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<CalculatorCharts> m_charts;
    // Owned through a raw pointer. cleanup and closesWithItsCalculator delete it and set it to
    // null, so cleanup's delete is harmless after the window is gone.
    kokunaikabu *m_window = nullptr;
};

void tst_ChartWindow::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // ProgramFolder is pointed at the new folder before the charts and the window are created, so
    // they start from a new database in it rather than one left by an earlier test.
    ProgramFolder::setPath(m_folder->path());
    m_charts = std::make_unique<CalculatorCharts>();
    m_window = new kokunaikabu;
    // Attaches the charts to this window. watchingTwiceOpensOneChart checks that repeating the
    // call still yields a single chart.
    m_charts->watch(m_window);
    m_window->show();
    // Waits until the window is exposed, so that clicks and keys reach a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_ChartWindow::cleanup()
{
    // The window goes first, taking its child chart window with it, while the CalculatorCharts
    // that watches it still exists.
    delete m_window;
    m_window = nullptr;
    m_charts.reset();
    // The path is cleared before the folder is removed, so ProgramFolder never points at a deleted
    // directory.
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

void tst_ChartWindow::graphButtonOpensTheChartOfTheInputs()
{
    // FakeDialogs records message boxes, file dialogs and print dialogs instead of showing them.
    // Each test checks its lists.
    FakeDialogs dialogs;
    QVERIFY(!chartOf(m_window));
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    // The chart is a top-level window even though it is a child object of the calculator.
    QVERIFY(chart->isWindow());
    QVERIFY(dialogs.messages.isEmpty());

    const ChartData &data = chart->view()->data();
    QVERIFY(chart->view()->hasData());
    QCOMPARE(markerAt(data, u"買値"_qs), 1000.0);
    QCOMPARE(markerAt(data, u"売値"_qs), 1200.0);
    // The worked example's break-even, 1037, lies between the buying price 1000 and the selling
    // price 1200.
    QCOMPARE(markerAt(data, FoundPrice::breakEvenCaption), 1037.0);
    // No expected profit has been entered yet, so there is no target marker and markerAt gives -1.
    QCOMPARE(markerAt(data, FoundPrice::targetCaption), -1.0);
    // The chart reads the window's boxes and writes nothing into them.
    QCOMPARE(box(m_window, "soneki")->text(), QString());
    // urine still holds the 1200 it started with.
    QCOMPARE(box(m_window, "urine")->text(), u"1200"_qs);
}

void tst_ChartWindow::chartFollowsTypedInputsAndPresses()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);

    // Activation lets the typed keys reach the calculator's boxes.
    m_window->activateWindow();
    Typing::typeOver(box(m_window, "urine"), u"1300"_qs);
    // QTRY_COMPARE retries while events are processed, because the chart catches up with typing
    // only then.
    QTRY_COMPARE(markerAt(chart->view()->data(), u"売値"_qs), 1300.0);
    Typing::typeOver(box(m_window, "kitairieki"), u"50000"_qs);
    // An expected profit of 50000 needs a selling price above break-even, so the target marker
    // must lie above 1037.
    QTRY_VERIFY(markerAt(chart->view()->data(), FoundPrice::targetCaption) > 1037);

    // A search writes the selling price: the chart follows it too.
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"Command13"_qs), Qt::LeftButton);
    // Command13 writes the break-even price, 1037, into urine, and the selling marker follows it
    // there.
    QTRY_COMPARE(markerAt(chart->view()->data(), u"売値"_qs), 1037.0);

    // A new press works the chart out again at once.
    box(m_window, "kaine")->setText(u"900"_qs);
    pressGraph(m_window);
    QCOMPARE(markerAt(chart->view()->data(), u"買値"_qs), 900.0);
    // None of the typing, searching or pressing produced a message box.
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_ChartWindow::badInputOnPressGivesTheMessageAndNoChart()
{
    FakeDialogs dialogs;
    m_window->activateWindow();
    // abc is not a number, so the press must be refused.
    Typing::typeOver(box(m_window, "kaine"), u"abc"_qs);
    pressGraph(m_window);
    // The press gives exactly one message box, with the application name as its title.
    QCOMPARE(dialogs.messages, QStringList({u"買値を数値で入力してください。"_qs}));
    QCOMPARE(dialogs.titles, QStringList({u"Kanelogica"_qs}));
    ChartWindow *chart = chartOf(m_window);
    // Either no chart window was created or it stays hidden.
    QVERIFY(!chart || !chart->isVisible());

    // An empty kaine counts as a missing input, which gets a different message from a non-number.
    box(m_window, "kaine")->clear();
    pressGraph(m_window);
    // last() is used because the list now holds two messages.
    QCOMPARE(dialogs.messages.last(), u"買値、株数、売値を入力してください。"_qs);
    chart = chartOf(m_window);
    QVERIFY(!chart || !chart->isVisible());
}

void tst_ChartWindow::badInputWhileOpenShowsTheMessageInPlaceOfTheChart()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    // The label that the chart window shows in place of the chart.
    auto *message = chart->findChild<QLabel *>(u"lblMessage"_qs);

    m_window->activateWindow();
    // Zero shares is rejected because the count must be above 0.
    Typing::typeOver(box(m_window, "kabusuu"), u"0"_qs);
    QTRY_VERIFY(!chart->view()->hasData());
    // Typing gets no message box for every key; the chart window says what is wrong.
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), u"株数に0より大きい数値を入力してください。"_qs);
    // With no data, the view is hidden and both export buttons are disabled.
    QVERIFY(!chart->view()->isVisible());
    QVERIFY(!chart->findChild<QPushButton *>(u"cmdSavePng"_qs)->isEnabled());
    QVERIFY(!chart->findChild<QPushButton *>(u"cmdPrint"_qs)->isEnabled());

    // The button gives the window's message; the chart window stays, without a chart.
    pressGraph(m_window);
    // Exactly one message: typing gave none and the press gave one.
    QCOMPARE(dialogs.messages, QStringList({u"株数に0より大きい数値を入力してください。"_qs}));
    QVERIFY(chart->isVisible());

    // A valid count brings the chart back and hides the message label again.
    Typing::typeOver(box(m_window, "kabusuu"), u"1000"_qs);
    QTRY_VERIFY(chart->view()->hasData());
    QVERIFY(!message->isVisible());
    QVERIFY(chart->findChild<QPushButton *>(u"cmdSavePng"_qs)->isEnabled());
}

void tst_ChartWindow::watchingTwiceOpensOneChart()
{
    FakeDialogs dialogs;
    // Two more watch calls on a window that is already watched.
    m_charts->watch(m_window);
    m_charts->watch(m_window);
    box(m_window, "urine")->setText(u"x"_qs);
    pressGraph(m_window);
    // A bad urine press still gives one message, not one per watch call.
    QCOMPARE(dialogs.messages.size(), 1);
    box(m_window, "urine")->setText(u"1200"_qs);
    pressGraph(m_window);
    // findChildren searches recursively and must find a single ChartWindow after the good press.
    QCOMPARE(m_window->findChildren<ChartWindow *>().size(), 1);
}

void tst_ChartWindow::chartFollowsTheRuleSet()
{
    FakeDialogs dialogs;
    // The choice starts on the rules under which the worked example earns 160,160 yen.
    // followRuleSets makes the window, and so its chart, follow it.
    RuleSetChoice choice;
    m_window->followRuleSets(&choice);
    pressGraph(m_window);
    ChartView *view = chartOf(m_window)->view();
    // The selling marker's y is the profit at a price of 1200.
    QCOMPARE(markerNamed(view->data(), u"売値"_qs)->y, 160'160.0);

    choice.setRules(RuleSet::Current);
    // Today's profit is computed straight from the window's texts under RuleSet::Current.
    // Requiring it to differ shows that the chart really changed.
    const double today
        = DomesticProfitAndLoss::calculate(m_window->texts(), RuleSet::Current)->evaluation.profit;
    QVERIFY(today != 160'160.0);
    QTRY_COMPARE(markerNamed(view->data(), u"売値"_qs)->y, today);
    // The profit curve is sampled at 500 points.
    QCOMPARE(view->data().series.constFirst().points.size(), 500);
}

void tst_ChartWindow::foreignChart()
{
    FakeDialogs dialogs;
    // Held by a unique_ptr, so this gaikokukabu window and its chart are deleted at the end of the
    // test, before cleanup runs.
    auto foreign = std::make_unique<gaikokukabu>();
    m_charts->watch(foreign.get());
    foreign->show();
    QVERIFY(QTest::qWaitForWindowExposed(foreign.get()));
    pressGraph(foreign.get());
    ChartWindow *chart = chartOf(foreign.get());
    QVERIFY(chart && chart->isVisible());
    // The foreign worked example buys at 10.5 and sells at 12.25, shown with two decimals.
    QCOMPARE(markerAt(chart->view()->data(), u"買値"_qs), 10.5);
    QCOMPARE(markerAt(chart->view()->data(), u"売値"_qs), 12.25);
    QCOMPARE(chart->view()->data().x.pattern, BoxText::Pattern::TwoDecimalsBare);

    foreign->activateWindow();
    Typing::typeOver(box(foreign.get(), "ttb"), u"100"_qs);
    // Raising ttb to 100 moves the break-even above 11.
    QTRY_VERIFY(markerAt(chart->view()->data(), FoundPrice::breakEvenCaption) > 11.0);
    Typing::typeOver(box(foreign.get(), "tts"), QString());
    // An empty tts leaves no data while typing; the press then names all five required inputs.
    QTRY_VERIFY(!chart->view()->hasData());
    pressGraph(foreign.get());
    QCOMPARE(dialogs.messages, QStringList({u"買値、株数、売値、TTS、TTBを入力してください。"_qs}));
}

void tst_ChartWindow::depositCharts()
{
    FakeDialogs dialogs;
    // Owned by a unique_ptr like the foreign window above, with its own chart child.
    auto teiki = std::make_unique<kokunaiteiki>();
    m_charts->watch(teiki.get());
    teiki->show();
    QVERIFY(QTest::qWaitForWindowExposed(teiki.get()));
    pressGraph(teiki.get());
    ChartWindow *balances = chartOf(teiki.get());
    QVERIFY(balances && balances->isVisible());
    // A 12-month deposit gives 13 points, months 0 through 12.
    QCOMPARE(balances->view()->data().series.constFirst().points.size(), 13);
    teiki->activateWindow();
    Typing::typeOver(teiki->findChild<QComboBox *>(u"yonyukikan"_qs), u"24"_qs);
    // 24 months give 25 points, one per month plus the start.
    QTRY_COMPARE(balances->view()->data().series.constFirst().points.size(), 25);
    Typing::typeOver(teiki->findChild<QComboBox *>(u"fukurikikan"_qs), u"12"_qs);
    // A compounding period of 12 renames the first series.
    QTRY_COMPARE(balances->view()->data().series.constFirst().name, u"複利（12か月ごと）"_qs);
    // A deposit of no months is one point.
    Typing::typeOver(teiki->findChild<QComboBox *>(u"yonyukikan"_qs), u"0"_qs);
    QTRY_COMPARE(balances->view()->data().series.constFirst().points.size(), 1);
    QVERIFY(balances->view()->hasData());
    // Even a single point renders to a non-null image.
    QVERIFY(!balances->view()->image().isNull());

    auto yokin = std::make_unique<gaikayokin>();
    m_charts->watch(yokin.get());
    yokin->show();
    QVERIFY(QTest::qWaitForWindowExposed(yokin.get()));
    pressGraph(yokin.get());
    ChartWindow *rates = chartOf(yokin.get());
    QVERIFY(rates && rates->isVisible());
    // The maturity TTB marker sits at the window's TTB of 123.
    QCOMPARE(markerAt(rates->view()->data(), u"TTB（満期時）"_qs), 123.0);
    // The foreign deposit chart has a second y axis.
    QVERIFY(rates->view()->data().y2.has_value());
    yokin->activateWindow();
    Typing::typeOver(box(yokin.get(), "ttb"), u"130"_qs);
    QTRY_COMPARE(markerAt(rates->view()->data(), u"TTB（満期時）"_qs), 130.0);
    Typing::typeOver(box(yokin.get(), "tts"), u"0"_qs);
    // A TTS of 0 leaves no data. The press then gives the only message of this whole test.
    QTRY_VERIFY(!rates->view()->hasData());
    pressGraph(yokin.get());
    QCOMPARE(dialogs.messages, QStringList({u"TTSレートに0より大きい数値を入力してください。"_qs}));
}

void tst_ChartWindow::crosshairReadsTheNearestPoint()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartView *view = chartOf(m_window)->view();
    // Waits for the chart window itself, because pixel positions need a laid-out view.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // There is no reading before the pointer has moved over the plot.
    QCOMPARE(view->reading(), QString());

    // The pointer lands on a whole pixel, so the nearest point may be a neighbour of the one
    // aimed at.
    movePointer(view, view->positionOf(250));
    // Tries indices 249, 250 and 251 in turn; index ends at 252 if none of their readings matches.
    qsizetype index = 249;
    while (index <= 251 && view->reading() != view->readingAt(index))
        ++index;
    QVERIFY2(index <= 251, qPrintable(view->reading()));
    const QPointF point = view->data().series.constFirst().points.at(index);
    const QStringList lines = view->reading().split(u'\n');
    // Three lines: the price, the profit amount and the profit rate.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), u"売値　"_qs + ChartView::axisText(view->data().x, point.x(), true));
    QCOMPARE(lines.at(1),
             u"損益額　"_qs + BoxText::formatValue(point.y(), BoxText::Pattern::Currency));
    // Negative amounts put the minus before the yen sign.
    QVERIFY(lines.at(1).startsWith(u"損益額　¥"_qs) || lines.at(1).startsWith(u"損益額　-¥"_qs));
    // The profit rate over the buying amount with its costs, in percent.
    const double rate = view->data().series.at(1).points.at(index).y();
    QCOMPARE(lines.at(2),
             u"損益率　"_qs + BoxText::formatValue(rate, BoxText::Pattern::TwoDecimals) + u"%"_qs);
    // The rate series equals the amount series times y2Scale, to within 1e-9.
    QVERIFY(std::abs(rate - point.y() * *view->data().y2Scale) < 1e-9);

    // Outside the plot the crosshair goes.
    movePointer(view, QPoint(2, 2));
    // (2, 2) is in the viewport's corner, outside the plot area, so the reading is cleared.
    QCOMPARE(view->reading(), QString());
}

void tst_ChartWindow::markerLabelsGiveTheWindowsResults()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartView *view = chartOf(m_window)->view();
    // The texts of the labels the view draws at the moment of the call.
    auto labelTexts = [view] {
        QStringList texts;
        for (const ChartView::MarkerLabel &label : view->markerLabels())
            texts.append(label.text);
        return texts;
    };

    // The window's own profit-and-loss button gives the amount the selling price's label shows.
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
    // Command6 writes the worked example's profit into soneki.
    QCOMPARE(box(m_window, "soneki")->text(), u"¥160,160"_qs);
    // The selling label shows the price and the signed profit in the same currency format as the
    // box.
    QTRY_VERIFY(labelTexts().contains(u"売値 ¥1,200 +¥160,160"_qs));
    QVERIFY(labelTexts().contains(u"損益分岐点 ¥1,037"_qs));

    // The target price the window's search finds, with the profit it shows for it.
    m_window->activateWindow();
    Typing::typeOver(box(m_window, "kitairieki"), u"150000"_qs);
    // Command1 searches for the selling price that reaches the expected profit, writes it into
    // urine and writes its profit into soneki.
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"Command1"_qs), Qt::LeftButton);
    const QString target = box(m_window, "urine")->text();
    const QString profit = box(m_window, "soneki")->text();
    // The price found reaches at least the 150,000 yen asked for.
    QVERIFY(*BoxText::readDouble(profit) >= 150'000);
    // The target label is built from the found price in whole-yen format plus the soneki text, so
    // it must match the window character for character.
    QTRY_VERIFY2(labelTexts().contains(
                     u"期待利益達成 ¥"_qs
                     + BoxText::formatValue(*BoxText::readDouble(target), BoxText::Pattern::Whole)
                     + u" +"_qs + profit),
                 qPrintable(labelTexts().join(u" | "_qs)));
    QVERIFY(dialogs.messages.isEmpty());

    // The yen deposit: the balance at maturity is the principal and the interest after
    // withholding that the window's "計算" shows.
    auto teiki = std::make_unique<kokunaiteiki>();
    m_charts->watch(teiki.get());
    teiki->show();
    QVERIFY(QTest::qWaitForWindowExposed(teiki.get()));
    // Command8 fills gankin and gensenrisokugaku, which the balance below is read from.
    QTest::mouseClick(teiki->findChild<QPushButton *>(u"Command8"_qs), Qt::LeftButton);
    pressGraph(teiki.get());
    const double balance = *BoxText::readDouble(box(teiki.get(), "gankin")->text())
                           + *BoxText::readDouble(box(teiki.get(), "gensenrisokugaku")->text());
    const QStringList deposit
        = chartOf(teiki.get())->view()->markerLabels().constFirst().text.split(u'\n');
    QCOMPARE(deposit.size(), 2);
    QCOMPARE(deposit.at(0),
             u"満期 12か月 "_qs + BoxText::formatValue(balance, BoxText::Pattern::Currency));
    QVERIFY2(deposit.at(1).startsWith(u"複利効果（複利−単利）+¥"_qs), qPrintable(deposit.at(1)));
}

void tst_ChartWindow::unusableExpectedProfitLeavesTheChartWithoutTarget()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    m_window->activateWindow();
    Typing::typeOver(box(m_window, "kitairieki"), u"50000"_qs);
    // A usable target first, so that its removal can be seen.
    QTRY_VERIFY(markerNamed(chart->view()->data(), FoundPrice::targetCaption));

    // Neither 999 nor a non-number may remove the chart. Only the target marker goes, leaving the
    // other three.
    for (const QString &typed : {u"999"_qs, u"たくさん"_qs}) {
        Typing::typeOver(box(m_window, "kitairieki"), typed);
        QTRY_VERIFY(!markerNamed(chart->view()->data(), FoundPrice::targetCaption));
        QVERIFY(chart->view()->hasData());
        QVERIFY(chart->view()->isVisible());
        QCOMPARE(chart->view()->data().markers.size(), 3);
        // Pressing does not restore the target or give a message either.
        pressGraph(m_window);
        QVERIFY(chart->view()->hasData());
    }
    // The box's message comes where the user asks for the target: the window's 売値計算.
    QVERIFY(dialogs.messages.isEmpty());
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"Command1"_qs), Qt::LeftButton);
    // Only Command1 reports the bad expected profit, with a single message.
    QCOMPARE(dialogs.messages, QStringList({u"期待利益額を数値で入力してください。"_qs}));
}

void tst_ChartWindow::monthAxisNumbersWholeMonths_data()
{
    QTest::addColumn<QString>("period");
    // The rows run from no months to 600, which covers both short axes numbered month by month and
    // long axes with wide gaps between numbers.
    QTest::newRow("a deposit of no months") << u"0"_qs;
    QTest::newRow("one month") << u"1"_qs;
    QTest::newRow("two months") << u"2"_qs;
    QTest::newRow("three months") << u"3"_qs;
    QTest::newRow("five months") << u"5"_qs;
    QTest::newRow("a year") << u"12"_qs;
    QTest::newRow("fifty years") << u"600"_qs;
}

void tst_ChartWindow::monthAxisNumbersWholeMonths()
{
    QFETCH(QString, period);
    // Computed straight from inputs with no window: the principal, a 0.5 rate, the row's period
    // and compounding 0, which the deposit tests use for simple interest.
    const auto data = DomesticDepositCurve::compute({u"¥1,000,000"_qs, u"0.5"_qs, period, u"0"_qs},
                                                    RuleSet::Described);
    QVERIFY2(data, qPrintable(data.message()));
    ChartView view;
    // The smallest size the chart window allows its view, as noted in markerLabelsKeepClear_data.
    view.resize(640, 420);
    view.showData(*data);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QList<ChartView::Tick> ticks = view.xTicks();
    QVERIFY(ticks.size() >= 2);
    const double months = period.toDouble();
    // The axis starts at month 0 and never shows negative months.
    QCOMPARE(ticks.constFirst().value, 0.0);
    QVERIFY(view.xRange().first >= 0);
    for (const ChartView::Tick &tick : ticks) {
        // Each tick is a whole month, labelled with its number and か月.
        QCOMPARE(tick.value, std::round(tick.value));
        QCOMPARE(tick.text, QString::number(qRound(tick.value)) + u"か月"_qs);
        // No tick goes past the period; for 0 months the axis still reaches 1.
        QVERIFY(tick.value <= std::max(months, 1.0));
    }
    // The last month is numbered, unless the numbers stand too far apart for it.
    if (months > 0 && months <= 12)
        QCOMPARE(ticks.constLast().value, months);
    // There is one maturity label, and it begins with the period as it was typed.
    QCOMPARE(view.markerLabels().size(), 1);
    QVERIFY(view.markerLabels().constFirst().text.startsWith(u"満期 "_qs + period + u"か月 ¥"_qs));
}

void tst_ChartWindow::wheelAndRubberBandZoomAndTheButtonResets()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    ChartView *view = chart->view();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    auto *reset = chart->findChild<QPushButton *>(u"cmdResetZoom"_qs);
    // Reset is disabled until the view is zoomed.
    QVERIFY(!reset->isEnabled());
    const auto whole = view->xRange();
    // The pixel position of point 250, in the middle of the curve.
    const QPoint middle = view->positionOf(250);

    // A notch of the wheel narrows the prices shown around the pointer.
    QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    const auto zoomed = view->xRange();
    QVERIFY(zoomed.first > whole.first && zoomed.second < whole.second);
    // One notch keeps 80% of the width to within 1e-9; for example, an 800-yen span would become
    // 640.
    QVERIFY(std::abs((zoomed.second - zoomed.first) / (whole.second - whole.first) - 0.8) < 1e-9);
    QVERIFY(reset->isEnabled());
    // The axis is numbered anew within the stretch shown, no two numbers alike.
    QStringList numbers;
    for (const ChartView::Tick &tick : view->xTicks()) {
        // Every tick lies within the zoomed range, allowing 1e-9 for rounding, and no label text
        // repeats.
        QVERIFY(tick.value >= zoomed.first - 1e-9 && tick.value <= zoomed.second + 1e-9);
        QVERIFY(!numbers.contains(tick.text));
        numbers.append(tick.text);
    }
    QVERIFY(numbers.size() >= 3);

    // The reset button shows every price again.
    QTest::mouseClick(reset, Qt::LeftButton);
    // Reset gives back exactly the range the chart had before.
    QCOMPARE(view->xRange(), whole);
    QVERIFY(!reset->isEnabled());

    // A drag over the plot zooms in on the prices it spans.
    const QPoint from = view->positionOf(100);
    const QPoint to = view->positionOf(200);
    // A press at point 100 and a release at point 200 make the drag.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    movePointer(view, to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    const auto dragged = view->xRange();
    const QList<QPointF> &points = view->data().series.constFirst().points;
    // step is the spacing of the sampled prices. Pixel rounding lets the dragged ends fall up to
    // three steps from points 100 and 200.
    const double step = points.at(1).x() - points.at(0).x();
    QVERIFY2(std::abs(dragged.first - points.at(100).x()) < 3 * step
                 && std::abs(dragged.second - points.at(200).x()) < 3 * step,
             qPrintable(u"%1 to %2"_qs.arg(dragged.first).arg(dragged.second)));
    // The selling price of 1,200 yen lies outside: its label goes with it.
    QVERIFY(points.at(200).x() < 1200);
    for (const ChartView::MarkerLabel &label : view->markerLabels())
        QVERIFY(!label.text.startsWith(u"売値"_qs));
    // The labels still shown must still be clear of each other after the zoom.
    QTRY_COMPARE(labelClashes(view), QString());
}

void tst_ChartWindow::markerLabelsOfCloseTypedPricesKeepClear()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    ChartView *view = chart->view();
    // The target price of 150,000 yen lies near the selling price of 1,200 yen, as the
    // break-even price of 1,037 yen lies near the buying price of 1,000 yen.
    m_window->activateWindow();
    Typing::typeOver(box(m_window, "kitairieki"), u"150000"_qs);
    // There are four labels once the target appears.
    QTRY_COMPARE(view->markerLabels().size(), 4);
    QVERIFY(QTest::qWaitForWindowExposed(chart));

    // The labels keep marker order: buy, sell, break-even, target. The price found for 150,000 is
    // 1,190.
    const QStringList starts{u"買値 ¥1,000 -¥"_qs, u"売値 ¥1,200 +¥"_qs, u"損益分岐点 ¥1,037"_qs,
                             u"期待利益達成 ¥1,190 +¥"_qs};
    const QList<ChartView::MarkerLabel> labels = view->markerLabels();
    for (qsizetype i = 0; i < starts.size(); ++i)
        QVERIFY2(labels.at(i).text.startsWith(starts.at(i)), qPrintable(labels.at(i).text));

    // At the window's own size and whenever it is resized, the labels find their places anew.
    for (QSize size : {chart->size(), QSize(560, 380), QSize(1200, 800)}) {
        chart->resize(size);
        QTRY_COMPARE(labelClashes(view), QString());
    }
}

void tst_ChartWindow::markerLabelsKeepClear_data()
{
    // The marker prices of one row, placed on an axis that runs from 0 to 100.
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<QSize>("size");

    // 640 x 420 is the smallest the chart window lets its view become.
    QTest::newRow("four marks at one price") << QList<double>{50, 50, 50, 50} << QSize(640, 420);
    QTest::newRow("marks at both ends of the axis")
        << QList<double>{0, 1, 99, 100} << QSize(640, 420);
    QTest::newRow("close marks in the smallest view")
        << QList<double>{40, 41, 42, 43} << QSize(640, 420);
    QTest::newRow("close marks near the end of a large view")
        << QList<double>{96, 97, 98, 99} << QSize(1400, 900);
}

void tst_ChartWindow::markerLabelsKeepClear()
{
    QFETCH(QList<double>, prices);
    QFETCH(QSize, size);

    ChartData data;
    data.xName = u"売値"_qs;
    data.y.title = u"損益額"_qs;
    ChartSeries curve{u"損益額"_qs, {}, Qt::darkBlue};
    curve.tinted = true;
    // A straight profit line through 101 points, from -40,000 at 0 to 60,000 at 100. Each marker's
    // y is taken from the same line.
    for (int x = 0; x <= 100; ++x)
        curve.points.append({double(x), x * 1000.0 - 40'000});
    data.series.append(curve);
    const QStringList captions{u"買値"_qs, u"売値"_qs, FoundPrice::breakEvenCaption,
                               FoundPrice::targetCaption};
    // Named and valued as the stock charts label them.
    const QStringList labels{QString(), QString(), u"損益分岐点"_qs, u"期待利益達成"_qs};
    // Captions and labels are picked by position, so a row can have at most four prices.
    for (qsizetype i = 0; i < prices.size(); ++i)
        data.markers.append({captions.at(i),
                             prices.at(i),
                             prices.at(i) * 1000 - 40'000,
                             Qt::red,
                             ChartMarker::Amount::Signed,
                             labels.at(i),
                             {}});

    ChartView view;
    view.resize(size);
    view.showData(data);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Every marker gets a label, even four at one price.
    QCOMPARE(view.markerLabels().size(), prices.size());
    QTRY_COMPARE(labelClashes(&view), QString());
}

void tst_ChartWindow::savesThePngOfTheChartsSize()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);

    // Cancelled: nothing is written.
    QTest::mouseClick(chart->findChild<QPushButton *>(u"cmdSavePng"_qs), Qt::LeftButton);
    // No file name is queued, so the save dialog counts as cancelled. Its filter and suggested
    // name are still recorded.
    QCOMPARE(dialogs.saveDialogs.size(), 1);
    QCOMPARE(dialogs.saveDialogs.constFirst().filter, u"PNG画像 (*.png)|*.png"_qs);
    QCOMPARE(dialogs.saveDialogs.constFirst().fileName, u"kokunaikabu.png"_qs);

    // A name without extension gets ".png".
    dialogs.fileNames.append(m_folder->filePath(u"損益"_qs));
    QTest::mouseClick(chart->findChild<QPushButton *>(u"cmdSavePng"_qs), Qt::LeftButton);
    // The missing extension was added to the name that was typed.
    const QString path = m_folder->filePath(u"損益.png"_qs);
    QVERIFY(QFile::exists(path));
    QImage image(path, "PNG");
    QVERIFY(!image.isNull());
    // The chart at its size under its title block.
    const double ratio = chart->view()->devicePixelRatio();
    // The width matches the view in device pixels. The height exceeds it by more than 40 to make
    // room for the title block.
    QCOMPARE(image.width(), qRound(chart->view()->width() * ratio));
    QVERIFY(image.height() > chart->view()->height() * ratio + 40);
    // The title block's texts go with the image.
    QCOMPARE(image.text(u"Description"_qs),
             chart->view()->titleBlock(QDate::currentDate()).join(u'\n'));
    QVERIFY(image.text(u"Description"_qs).contains(u"買値 1000　株数 1000　売値 1200"_qs));
    // The loss tint is there: a light red that only the chart draws.
    bool tinted = false;
    // Every third pixel in each direction is sampled until one matches: red above 200, green and
    // blue between 120 and 200.
    for (int y = 0; y < image.height() && !tinted; y += 3) {
        for (int x = 0; x < image.width() && !tinted; x += 3) {
            const QColor pixel = image.pixelColor(x, y);
            tinted = pixel.red() > 200 && pixel.green() < 200 && pixel.green() > 120
                     && pixel.blue() < 200 && pixel.blue() > 120;
        }
    }
    QVERIFY(tinted);

    // A file that cannot be written gets a message naming it.
    dialogs.fileNames.append(m_folder->filePath(u"no/such/folder/chart.png"_qs));
    QTest::mouseClick(chart->findChild<QPushButton *>(u"cmdSavePng"_qs), Qt::LeftButton);
    // Only this failed save gave a message; the earlier saves gave none.
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.constFirst().contains(u"chart.png"_qs));
}

void tst_ChartWindow::printsTheChart()
{
    FakeDialogs dialogs;
    m_window->activateWindow();
    // meigaramei is a QPlainTextEdit, so keyClicks types into it directly.
    QTest::keyClicks(m_window->findChild<QPlainTextEdit *>(u"meigaramei"_qs),
                     u"Kanelogica Sample"_qs);
    Typing::typeOver(box(m_window, "kitairieki"), u"50000"_qs);
    pressGraph(m_window);
    ChartWindow *chart = chartOf(m_window);
    // FakeDialogs writes an accepted print job into this PDF file.
    dialogs.pdfFile = m_folder->filePath(u"chart.pdf"_qs);
    const QString today = QDate::currentDate().toString(u"yyyy年M月d日"_qs);
    const QStringList block{u"国内株 - 損益グラフ"_qs, u"銘柄名　Kanelogica Sample"_qs,
                            u"買値 1000　株数 1000　売値 1200　期待利益 50000"_qs,
                            u"1999年以前の制度　"_qs + today};
    QCOMPARE(chart->view()->titleBlock(QDate::currentDate()), block);

    dialogs.printAnswers = {false};
    // The first print dialog is declined, so no file appears.
    QTest::mouseClick(chart->findChild<QPushButton *>(u"cmdPrint"_qs), Qt::LeftButton);
    QVERIFY(!QFile::exists(dialogs.pdfFile));

    dialogs.printAnswers = {true};
    QTest::mouseClick(chart->findChild<QPushButton *>(u"cmdPrint"_qs), Qt::LeftButton);
    // Both presses showed a dialog, and the second one is checked for the flags it was shown with.
    QCOMPARE(dialogs.printDialogs.size(), 2);
    QCOMPARE(dialogs.printDialogs.last().flags, 4 | 8);
    QFile pdf(dialogs.pdfFile);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The file starts with the PDF signature and is more than 2000 bytes long.
    QVERIFY(pdf.read(4) == "%PDF");
    QVERIFY(pdf.size() > 2000);
    QVERIFY(dialogs.messages.isEmpty());
    pdf.close();

    // The printout says what it is, on a landscape page.
    QProcess text;
    // pdftotext with "-" writes the extracted text to standard output; the test waits up to 60
    // seconds.
    text.start(u"pdftotext"_qs, {dialogs.pdfFile, u"-"_qs});
    QVERIFY(text.waitForFinished(60'000));
    // The text extraction may give a CJK font's radicals ("⽉") for the ideographs it draws
    // and plain spaces for full-width ones: compared in their compatible forms.
    const QString printed
        = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const QString &wanted :
         {u"国内株 - 損益グラフ"_qs, u"Kanelogica Sample"_qs, u"買値 1000"_qs, u"期待利益 50000"_qs,
          u"1999年以前の制度"_qs, today, u"売値 ¥1,200 +¥160,160"_qs})
        QVERIFY2(printed.contains(wanted.normalized(QString::NormalizationForm_KC)),
                 qPrintable(wanted + u" not in: "_qs + printed));
    QProcess info;
    info.start(u"pdfinfo"_qs, {dialogs.pdfFile});
    QVERIFY(info.waitForFinished(60'000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo reports "Page size: W x H". A width greater than the height means a landscape page.
    const QRegularExpression size(u"Page size:\\s+([0-9.]+) x ([0-9.]+)"_qs);
    const QRegularExpressionMatch match = size.match(pages);
    QVERIFY2(match.hasMatch(), qPrintable(pages));
    QVERIFY(match.captured(1).toDouble() > match.captured(2).toDouble());
}

void tst_ChartWindow::closesWithItsCalculator()
{
    FakeDialogs dialogs;
    pressGraph(m_window);
    // A QPointer becomes null when the chart window is destroyed, so the check below needs no
    // dangling pointer.
    QPointer<ChartWindow> chart = chartOf(m_window);
    QVERIFY(chart);
    // Deleting the calculator window takes its child chart window with it. m_window is nulled so
    // that cleanup does not delete it again.
    delete m_window;
    m_window = nullptr;
    QVERIFY(!chart);
}

QTEST_MAIN(tst_ChartWindow)
#include "tst_chartwindow.moc"
