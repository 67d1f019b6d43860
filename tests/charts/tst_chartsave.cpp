/*
 * Tests that saving a chart's PNG onto a full small disk shows one message naming the target path
 * and the lack of space, and leaves no file at that path. The chart is drawn before the disk is
 * filled, so only the save meets the full disk. FakeDialogs supplies the file name for the save
 * button's dialog and collects the messages shown.
 */
#include "charts/chartwindow.h"
#include "charts/domesticprofitcurve.h"
#include "support/fakedialogs.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

// The chart's PNG on a disk without room: the message names the cause in Japanese, and no
// half-written image is left under the name.
class tst_ChartSave : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskIsNamedAndLeavesNoImage();
};

void tst_ChartSave::aFullDiskIsNamedAndLeavesNoImage()
{
    SmallDisk disk;
    // When the small disk cannot be mounted, the test is skipped and the reason is logged.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    FakeDialogs dialogs;
    QWidget calculator;
    DomesticStockTexts texts;
    texts.kaine = u"1000"_qs;
    texts.kabusuu = u"1000"_qs;
    texts.urine = u"1200"_qs;
    texts.flag1 = texts.flag2 = texts.flag3 = u"1"_qs;
    ChartWindow chart(
        u"国内株のグラフ"_qs, u"kokunaikabu.png"_qs,
        [texts] { return DomesticProfitCurve::compute(texts, RuleSet::Described); }, &calculator);
    chart.resize(800, 600);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // redraw must return no error text before the disk is filled.
    QCOMPARE(chart.redraw(), QString());
    disk.fill();

    const QString target = disk.filePath(u"chart.png"_qs);
    dialogs.fileNames = {target};
    QTest::mouseClick(chart.findChild<QPushButton *>(u"cmdSavePng"_qs), Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].startsWith(
                 u"%1 に保存できませんでした。ディスクの空き容量が足りません"_qs.arg(
                     QDir::toNativeSeparators(target))),
             qPrintable(dialogs.messages[0]));
    // No partly written image may remain under the target name.
    QVERIFY(!QFile::exists(target));
}

QTEST_MAIN(tst_ChartSave)
#include "tst_chartsave.moc"
