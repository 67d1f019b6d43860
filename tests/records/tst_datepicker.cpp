/*
 * Drives a DatePicker through its line edit, its tool button and its calendar popup, reaching each
 * child with findChild. An invalid QDate means an empty box, and dateChanged fires only on a real
 * change. Typing updates the date live, while text that is no date leaves the previous date in
 * place. Ending the typing with Return rewrites the text in yyyy/MM/dd form.
 */
#include "datepicker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class tst_DatePicker : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void setDateShowsItAndEmptyShowsNothing();
    void typedText_data();
    void typedText();
    void calendarPicksADate_data();
    void calendarPicksADate();
};

void tst_DatePicker::startsEmpty()
{
    DatePicker picker;
    QVERIFY(picker.isEmpty());
    QVERIFY(!picker.date().isValid());
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), QString());
}

void tst_DatePicker::setDateShowsItAndEmptyShowsNothing()
{
    DatePicker picker;
    // Three setDate calls but only two signals: repeating 2025-01-07 must not emit, and clearing
    // to QDate() must emit with an invalid date as its argument.
    QSignalSpy changed(&picker, &DatePicker::dateChanged);
    picker.setDate(QDate(2025, 1, 7));
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), u"2025/01/07"_qs);
    picker.setDate(QDate(2025, 1, 7));
    picker.setDate(QDate());
    QVERIFY(picker.isEmpty());
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), QString());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toDate(), QDate());
}

void tst_DatePicker::typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");     // the date while the cursor is still in the box
    QTest::addColumn<QString>("tidied"); // the text once the typing ends

    // Every row starts the picker on 2020-02-29, so the rows that keep the date shown expect
    // exactly that date back and the text tidied to 2020/02/29.
    const QDate shown(2020, 2, 29);
    QTest::newRow("a date with slashes") << u"2024/3/5"_qs << QDate(2024, 3, 5) << u"2024/03/05"_qs;
    QTest::newRow("a date with hyphens")
        << u"2024-12-31"_qs << QDate(2024, 12, 31) << u"2024/12/31"_qs;
    // 2023/2/30 has plausible parts but no such day; it must not roll over into March, and the
    // picker keeps the previous date instead.
    QTest::newRow("an impossible day keeps the date shown")
        << u"2023/2/30"_qs << shown << u"2020/02/29"_qs;
    QTest::newRow("a half-typed date keeps the date shown")
        << u"2024/1"_qs << shown << u"2020/02/29"_qs;
    QTest::newRow("letters keep the date shown") << u"tomorrow"_qs << shown << u"2020/02/29"_qs;
    QTest::newRow("an emptied box has no date") << QString() << QDate() << QString();
    // Whitespace-only text counts as an emptied box and clears the date, rather than keeping the
    // one shown.
    QTest::newRow("spaces count as empty") << u"  "_qs << QDate() << QString();
}

void tst_DatePicker::typedText()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, tidied);

    DatePicker picker;
    picker.setDate(QDate(2020, 2, 29));
    picker.show();
    auto *edit = picker.findChild<QLineEdit *>();
    // Focus first so the key events reach the edit; selecting all and pressing Delete empties it,
    // so the typed text starts from an empty box.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QCOMPARE(picker.date(), date);
    // Return ends the typing: only the text is tidied, and the date checked before it must still
    // hold afterwards.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), tidied);
    QCOMPARE(picker.date(), date);
}

void tst_DatePicker::calendarPicksADate_data()
{
    QTest::addColumn<QDate>("start");
    QTest::newRow("an empty box opens on today") << QDate();
    QTest::newRow("a dated box opens on its date") << QDate(2019, 8, 1);
    QTest::newRow("F4 in the box opens the calendar") << QDate(2021, 6, 30);
}

void tst_DatePicker::calendarPicksADate()
{
    QFETCH(QDate, start);

    DatePicker picker;
    picker.setDate(start);
    picker.show();
    QSignalSpy changed(&picker, &DatePicker::dateChanged);
    // The third row is told apart by its data tag rather than by a column: a tag starting with F4
    // presses F4 in the edit instead of clicking the tool button.
    if (QByteArray(QTest::currentDataTag()).startsWith("F4"))
        QTest::keyClick(picker.findChild<QLineEdit *>(), Qt::Key_F4);
    else
        QTest::mouseClick(picker.findChild<QToolButton *>(), Qt::LeftButton);
    auto *calendar = picker.findChild<QCalendarWidget *>();
    QVERIFY(calendar->isVisible());
    // The popup opens on the picker's date, or on today when the picker is empty.
    QCOMPARE(calendar->selectedDate(), start.isValid() ? start : QDate::currentDate());

    // Emitting activated directly, as the calendar does when a date is chosen, must close the
    // popup, set both date and text, and emit dateChanged exactly once.
    emit calendar->activated(QDate(2026, 4, 1));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(picker.date(), QDate(2026, 4, 1));
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), u"2026/04/01"_qs);
    QCOMPARE(changed.size(), 1);
}

QTEST_MAIN(tst_DatePicker)
#include "tst_datepicker.moc"
