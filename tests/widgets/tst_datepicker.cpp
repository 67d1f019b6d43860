/*
 * Tests the date picker through its line edit, calendar button and calendar popup, as a user would
 * reach them, with FakeDialogs catching any refusal message instead of showing it. Each test makes
 * its own picker, sets a starting date, and then either types, presses Return or F4, or clicks the
 * button. It then checks the date, the text shown, and the dateChanged signal or the messages the
 * fake recorded. The typing test shares one table of rows, and the calendar test shares another.
 */
#include "support/fakedialogs.h"
#include "widgets/datepicker.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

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
    void calendarIsJapanese();
    void refusalNamesTheBoxByItsLabel();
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
    QSignalSpy changed(&picker, &DatePicker::dateChanged);
    // Single-digit month and day are shown zero-padded with slashes, so 1/7 becomes 01/07.
    picker.setDate(QDate(2025, 1, 7));
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), u"2025/01/07"_qs);
    // Setting the same date again must not emit, so the spy ends at 2: one emission for the first
    // date and one for clearing.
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
    QTest::addColumn<bool>("refused");   // the user is told the text is no date

    // 2020-02-29 is a leap day. It is the valid date the picker already shows, and refused rows
    // expect it kept.
    const QDate shown(2020, 2, 29);
    QTest::newRow("a date with slashes")
        << u"2024/3/5"_qs << QDate(2024, 3, 5) << u"2024/03/05"_qs << false;
    QTest::newRow("a date with hyphens")
        << u"2024-12-31"_qs << QDate(2024, 12, 31) << u"2024/12/31"_qs << false;
    QTest::newRow("a date typed in full-width")
        << u"２０２４／３／５"_qs << QDate(2024, 3, 5) << u"2024/03/05"_qs << false;
    QTest::newRow("an impossible day keeps the date shown and is refused")
        << u"2025/2/30"_qs << shown << u"2020/02/29"_qs << true;
    QTest::newRow("a half-typed date keeps the date shown and is refused")
        << u"2024/1"_qs << shown << u"2020/02/29"_qs << true;
    QTest::newRow("letters keep the date shown and are refused")
        << u"tomorrow"_qs << shown << u"2020/02/29"_qs << true;
    // An emptied box is not refused: it clears the date, and no message is recorded.
    QTest::newRow("an emptied box has no date") << QString() << QDate() << QString() << false;
    QTest::newRow("spaces count as empty") << u"  "_qs << QDate() << QString() << false;
}

void tst_DatePicker::typedText()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, tidied);
    QFETCH(bool, refused);

    FakeDialogs dialogs;
    DatePicker picker;
    // The starting date is what refused rows expect to find again after Return.
    picker.setDate(QDate(2020, 2, 29));
    picker.show();
    auto *edit = picker.findChild<QLineEdit *>();
    edit->setFocus();
    edit->selectAll();
    // Selecting everything and deleting empties the box, so the row's text replaces the date
    // instead of being appended to it.
    QTest::keyClick(edit, Qt::Key_Delete);
    // ASCII text goes in as key clicks. Full-width text is delivered as one input method commit,
    // the way an input method hands over finished text. An empty row types nothing, leaving the
    // box empty.
    if (typed.isEmpty() || typed.at(0).unicode() < 0x80) {
        QTest::keyClicks(edit, typed);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(edit, &commit);
    }
    // Checked before Return: valid text already sets the date while the cursor is in the box,
    // while bad text leaves the earlier date in place.
    QCOMPARE(picker.date(), date);
    QTest::keyClick(edit, Qt::Key_Return);
    // Return rewrites the box in the tidy form, or puts the kept date back, so "2024/1" ends as
    // 2020/02/29.
    QCOMPARE(edit->text(), tidied);
    QCOMPARE(picker.date(), date);
    if (refused) {
        QCOMPARE(
            dialogs.messages,
            QStringList{
                u"「"_qs + typed
                + u"」という日付はありません。年/月/日の形で正しい日付を入力してください。"_qs});
        QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
        // The restored date is left selected, so the next keystrokes replace it.
        QVERIFY(edit->hasSelectedText()); // the date kept, ready to be typed over
    } else {
        QVERIFY(dialogs.messages.isEmpty());
    }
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
    // The data tag picks how the calendar opens; only the F4 row uses the key in the line edit.
    if (QByteArray(QTest::currentDataTag()).startsWith("F4"))
        QTest::keyClick(picker.findChild<QLineEdit *>(), Qt::Key_F4);
    else
        QTest::mouseClick(picker.findChild<QToolButton *>(), Qt::LeftButton);
    auto *calendar = picker.findChild<QCalendarWidget *>();
    QVERIFY(calendar->isVisible());
    // An empty picker opens the calendar on today, and a dated one opens it on its own date.
    QCOMPARE(calendar->selectedDate(), start.isValid() ? start : QDate::currentDate());

    // Emitting activated acts like a double click or Enter on a day. The popup must close and the
    // picker must take that date.
    emit calendar->activated(QDate(2026, 4, 1));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(picker.date(), QDate(2026, 4, 1));
    QCOMPARE(picker.findChild<QLineEdit *>()->text(), u"2026/04/01"_qs);
    // The spy was made after setDate, so only the calendar pick is counted, once.
    QCOMPARE(changed.size(), 1);
}

void tst_DatePicker::calendarIsJapanese()
{
    DatePicker picker;
    picker.setDate(QDate(2026, 12, 13));
    picker.show();
    QTest::mouseClick(picker.findChild<QToolButton *>(), Qt::LeftButton);
    auto *calendar = picker.findChild<QCalendarWidget *>();
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
    // No vertical header means no week-number column beside the days.
    QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);

    // The day names over the columns, as the calendar's table shows them.
    auto *table = calendar->findChild<QTableView *>();
    QVERIFY(table);
    // The calendar's day-name header is row 0 of its internal table's model, one column per
    // weekday starting Sunday.
    QAbstractItemModel *model = table->model();
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header.append(model->data(model->index(0, column)).toString());
    QCOMPARE(header,
             (QStringList{u"日"_qs, u"月"_qs, u"火"_qs, u"水"_qs, u"木"_qs, u"金"_qs, u"土"_qs}));
    // The month in Japanese on the navigation bar.
    bool monthShown = false;
    // The month button's text is found by scanning every tool button on the calendar, since none
    // is named.
    for (QToolButton *button : calendar->findChildren<QToolButton *>())
        monthShown = monthShown || button->text() == u"12月"_qs;
    QVERIFY(monthShown);
}

void tst_DatePicker::refusalNamesTheBoxByItsLabel()
{
    FakeDialogs dialogs;
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(u"購入日"_qs);
    auto *picker = new DatePicker;
    // The label's buddy gives the picker a name, which the refusal message includes.
    label->setBuddy(picker);
    layout->addWidget(label);
    layout->addWidget(picker);
    form.show();
    // The date is set after showing the form, so the later refusal has a date to fall back to.
    picker->setDate(QDate(2025, 2, 1));
    auto *edit = picker->findChild<QLineEdit *>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"2025/2/30"_qs);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(
        dialogs.messages,
        QStringList{
            u"「2025/2/30」という日付はありません。購入日には年/月/日の形で正しい日付を入力してください。"_qs});
    QCOMPARE(picker->date(), QDate(2025, 2, 1));
    // After the refusal, the box shows the kept date in the tidy form again.
    QCOMPARE(edit->text(), u"2025/02/01"_qs);
}

QTEST_MAIN(tst_DatePicker)
#include "tst_datepicker.moc"
