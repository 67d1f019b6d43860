/*
 * Tests ForeignCommission::buying, selling and total, which turn a side's kind, rate and amount
 * texts into a commission. The three texts are passed so that the call can rewrite them. The free
 * setting is selected only by the exact text 2 and computes rate times base plus amount, while
 * kinds such as empty, 1, 2.0 or x take the fixed charge. buying and selling return a result that
 * converts to false and carries a message when refused; on refusal the texts are left as they
 * were. total then adds a buying single to a selling integer.
 */
#include "foreign_stock/foreigncommission.h"
#include "foreign_stock/foreignmessages.h"

#include <QTest>

#include <bit>

// The foreign commission rule of each side: the fixed commission of 8 units, which rewrites
// the side's fields, or the free setting, which writes nothing.
class tst_ForeignCommission : public QObject
{
    Q_OBJECT

private slots:
    void buying_data();
    void buying();
    void selling_data();
    void selling();
    void total_data();
    void total();
};

// The buying base is a whole number, and the expected commission is a float compared bit for bit.
// For example, 12,345 × 0.005 + 10 = 71.725, whose nearest single is 71.72499847.
void tst_ForeignCommission::buying_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("buyingAmount");
    QTest::addColumn<float>("commission");
    QTest::addColumn<QStringList>("fieldsAfter"); // kind, rate, amount
    QTest::addColumn<QString>("message");

    const QStringList fixed{u"1"_qs, u"0"_qs, u"8"_qs};
    QTest::newRow("an empty kind charges 8 and records the fixed commission")
        << QString() << QString() << QString() << 12345 << 8.0f << fixed << QString();
    QTest::newRow("kind 1 charges 8 whatever the amount and the old rate")
        << u"1"_qs << u"0.005"_qs << u"10"_qs << 500'000'000 << 8.0f << fixed << QString();
    QTest::newRow("kind 2.0 is not the text 2 and charges 8")
        << u"2.0"_qs << u"0.005"_qs << u"10"_qs << 12345 << 8.0f << fixed << QString();
    QTest::newRow("0.5 % and 10 of 12,345 is 71.725 held as a single")
        << u"2"_qs << u"0.005"_qs << u"10"_qs << 12345 << 71.72499847f
        << QStringList{u"2"_qs, u"0.005"_qs, u"10"_qs} << QString();
    QTest::newRow("a free setting has no minimum")
        << u"2"_qs << u"0"_qs << u"0"_qs << 12345 << 0.0f << QStringList{u"2"_qs, u"0"_qs, u"0"_qs}
        << QString();
    // Empty rate and amount count as 0 and give 0, and they are not rewritten to 0.
    QTest::newRow("free setting fields never set count as 0")
        << u"2"_qs << QString() << QString() << 12345 << 0.0f
        << QStringList{u"2"_qs, QString(), QString()} << QString();
    QTest::newRow("a free rate that is not a number is reported")
        << u"2"_qs << u"abc"_qs << u"10"_qs << 12345 << 0.0f
        << QStringList{u"2"_qs, u"abc"_qs, u"10"_qs}
        << u"手数料等設定の購入時の手数料（パーセント）を数値で入力してください。"_qs;
    QTest::newRow("a free amount that is not a number is reported")
        << u"2"_qs << u"0.005"_qs << u"十"_qs << 12345 << 0.0f
        << QStringList{u"2"_qs, u"0.005"_qs, u"十"_qs}
        << u"手数料等設定の購入時の手数料（金額）を数値で入力してください。"_qs;
    QTest::newRow("a negative free rate is refused")
        << u"2"_qs << u"-0.005"_qs << u"10"_qs << 12345 << 0.0f
        << QStringList{u"2"_qs, u"-0.005"_qs, u"10"_qs}
        << u"手数料等設定の購入時の手数料（パーセント）に0以上の数値を入力してください。"_qs;
    QTest::newRow("full-width settings read as their numbers")
        << u"2"_qs << u"０．００５"_qs << u"１０"_qs << 12345 << 71.72499847f
        << QStringList{u"2"_qs, u"０．００５"_qs, u"１０"_qs} << QString();
    // 100,000,000,000 × 12,345 is about 1.2345e15, beyond what the result can hold to the unit, so
    // commissionOutOfRange is returned and the fields are kept.
    QTest::newRow("a commission that cannot be shown to the unit is reported")
        << u"2"_qs << u"100000000000"_qs << u"0"_qs << 12345 << 0.0f
        << QStringList{u"2"_qs, u"100000000000"_qs, u"0"_qs}
        << ForeignMessages::commissionOutOfRange;
}

void tst_ForeignCommission::buying()
{
    QFETCH(QString, kind);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(int, buyingAmount);
    QFETCH(float, commission);
    QFETCH(QStringList, fieldsAfter);
    QFETCH(QString, message);

    // The braced list binds kind, rate and amount, so the call can rewrite the locals. The final
    // comparison checks what it left in them.
    const auto result = ForeignCommission::buying({kind, rate, amount}, buyingAmount);
    if (!message.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(result.message(), message);
    } else {
        QVERIFY2(result, qPrintable(result.message()));
        // Exactly the single, unrounded (QCOMPARE of floats would forgive a difference).
        QCOMPARE(std::bit_cast<quint32>(*result), std::bit_cast<quint32>(commission));
    }
    QCOMPARE((QStringList{kind, rate, amount}), fieldsAfter);
}

void tst_ForeignCommission::selling_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("commission");
    QTest::addColumn<QStringList>("fieldsAfter");
    QTest::addColumn<QString>("message");

    const QStringList fixed{u"1"_qs, u"0"_qs, u"8"_qs};
    QTest::newRow("an unknown kind charges 8 and records the fixed commission")
        << u"x"_qs << u"0.01"_qs << u"3"_qs << u"1,225.00"_qs << 8 << fixed << QString();
    QTest::newRow("the base of 13,000.50 is 13,000: 0.5 % and 10 make 75")
        << u"2"_qs << u"0.005"_qs << u"10"_qs << u"13,000.50"_qs << 75
        << QStringList{u"2"_qs, u"0.005"_qs, u"10"_qs} << QString();
    QTest::newRow("the base of 13,001.50 is 13,002")
        << u"2"_qs << u"0.01"_qs << u"0"_qs << u"13,001.50"_qs << 130
        << QStringList{u"2"_qs, u"0.01"_qs, u"0"_qs} << QString();
    // 500 × 0.005 = 2.5 lies exactly halfway and rounds to the even 2.
    QTest::newRow("a commission halfway between two units goes to the even one")
        << u"2"_qs << u"0.005"_qs << u"0"_qs << u"500.00"_qs << 2
        << QStringList{u"2"_qs, u"0.005"_qs, u"0"_qs} << QString();
    // 3,000,000,000 exceeds 2,147,483,647, so even the fixed kind reports the range, and the
    // fields stay unrewritten.
    QTest::newRow("a selling amount beyond a long is reported")
        << u"1"_qs << QString() << QString() << u"3,000,000,000.00"_qs << 0
        << QStringList{u"1"_qs, QString(), QString()} << ForeignMessages::sellingAmountOutOfRange;
    QTest::newRow("a free rate that is not a number is reported")
        << u"2"_qs << u"%"_qs << u"10"_qs << u"100.00"_qs << 0
        << QStringList{u"2"_qs, u"%"_qs, u"10"_qs}
        << u"手数料等設定の売却時の手数料（パーセント）を数値で入力してください。"_qs;
    QTest::newRow("a free amount that is not a number is reported")
        << u"2"_qs << u"0.01"_qs << u"ten"_qs << u"100.00"_qs << 0
        << QStringList{u"2"_qs, u"0.01"_qs, u"ten"_qs}
        << u"手数料等設定の売却時の手数料（金額）を数値で入力してください。"_qs;
    // 100,000 × 1,000,000 = 1e11, beyond the same limit.
    QTest::newRow("a commission beyond a long is reported")
        << u"2"_qs << u"1000000"_qs << u"0"_qs << u"100,000.00"_qs << 0
        << QStringList{u"2"_qs, u"1000000"_qs, u"0"_qs} << ForeignMessages::commissionOutOfRange;
}

void tst_ForeignCommission::selling()
{
    QFETCH(QString, kind);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(QString, uri);
    QFETCH(int, commission);
    QFETCH(QStringList, fieldsAfter);
    QFETCH(QString, message);

    const auto result = ForeignCommission::selling({kind, rate, amount}, uri);
    if (!message.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(result.message(), message);
    } else {
        QVERIFY2(result, qPrintable(result.message()));
        QCOMPARE(*result, commission);
    }
    QCOMPARE((QStringList{kind, rate, amount}), fieldsAfter);
}

// The sum is taken after widening the single to double and is rounded half to even. 71.725f plus
// 75 gives 146.72499847, which rounds to 147. 0.5 + 2 = 2.5, which rounds to 2. 0.1f widens to
// about 0.1000000015, which rounds to 0.
void tst_ForeignCommission::total_data()
{
    QTest::addColumn<float>("buying");
    QTest::addColumn<int>("selling");
    QTest::addColumn<int>("total");

    QTest::newRow("71.725 and 75 make 147") << float(71.725) << 75 << 147;
    QTest::newRow("both fixed make 16") << 8.0f << 8 << 16;
    QTest::newRow("a sum halfway between two units goes to the even one") << 0.5f << 2 << 2;
    QTest::newRow("the single is widened before the sum: 0.1f and 0 round to 0") << 0.1f << 0 << 0;
}

void tst_ForeignCommission::total()
{
    QFETCH(float, buying);
    QFETCH(int, selling);
    QFETCH(int, total);
    // Compared as std::optional<qint32>, so an empty result fails just as a wrong value does.
    QCOMPARE(ForeignCommission::total(buying, selling), std::optional<qint32>(total));
}

QTEST_MAIN(tst_ForeignCommission)
#include "tst_foreigncommission.moc"
