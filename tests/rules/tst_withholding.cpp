#include "rules/withholding.h"

#include <QTest>

// The tax withheld in two parts: the exact integer form on whole yen, and the form the
// calculators use, which must agree with it to the yen.
class tst_Withholding : public QObject
{
    Q_OBJECT

private slots:
    void exactParts_data();
    void exactParts();
    void calculatorsFormAgreesOnWholeYen();
};

void tst_Withholding::exactParts_data()
{
    QTest::addColumn<qint64>("yen");
    QTest::addColumn<qint64>("national");
    QTest::addColumn<qint64>("local");

    // 90,000 x 15.315 % = 13,783.5 -> 13,783; 90,000 x 5 % = 4,500.
    QTest::newRow("a gain of 90,000 yen is withheld 13,783 and 4,500") << qint64(90'000)
                                                                      << qint64(13'783)
                                                                      << qint64(4'500);
    // 1 x 15.315 % = 0.15315 -> 0; 19 x 5 % = 0.95 -> 0.
    QTest::newRow("a gain of one yen is withheld nothing") << qint64(1) << qint64(0) << qint64(0);
    // 20,000 x 5 % = 1,000 exactly (no binary fraction may cut it to 999).
    QTest::newRow("an exact product is not cut below itself") << qint64(20'000) << qint64(3'063)
                                                             << qint64(1'000);
    QTest::newRow("a loss is withheld nothing") << qint64(-50'000) << qint64(0) << qint64(0);
    // 10^13 x 15,315 / 100,000 = 1,531,500,000,000: no overflow on the way.
    QTest::newRow("ten trillion yen does not overflow") << qint64(10'000'000'000'000)
                                                       << qint64(1'531'500'000'000)
                                                       << qint64(500'000'000'000);
}

void tst_Withholding::exactParts()
{
    QFETCH(qint64, yen);
    QFETCH(qint64, national);
    QFETCH(qint64, local);
    QCOMPARE(Withholding::nationalPart(yen), national);
    QCOMPARE(Withholding::localPart(yen), local);
}

void tst_Withholding::calculatorsFormAgreesOnWholeYen()
{
    // Every yen up to 300,000, and a stride through larger gains.
    auto mismatch = [](qint64 yen) -> QString {
        const Withholding::Parts parts = Withholding::parts(double(yen), Withholding::Unit::Yen);
        if (parts.national != double(Withholding::nationalPart(yen))
            || parts.local != double(Withholding::localPart(yen))) {
            return QStringLiteral("%1 yen: %2 / %3 against %4 / %5")
                                 .arg(yen)
                                 .arg(parts.national, 0, 'f', 0)
                                 .arg(parts.local, 0, 'f', 0)
                                 .arg(Withholding::nationalPart(yen))
                                 .arg(Withholding::localPart(yen));
        }
        return {};
    };
    QList<qint64> amounts;
    for (qint64 yen = 0; yen <= 300'000; ++yen)
        amounts.append(yen);
    for (qint64 yen = 300'000; yen <= 5'000'000'000; yen += 9'999'991)
        amounts.append(yen);
    for (qint64 yen : amounts) {
        const QString failure = mismatch(yen);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
}

QTEST_GUILESS_MAIN(tst_Withholding)
#include "tst_withholding.moc"
