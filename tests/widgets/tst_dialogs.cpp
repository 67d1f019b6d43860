/*
 * Shows the real application dialogs under a style that asks for icons on standard buttons, and
 * checks that the dialogs show none. Each dialog call blocks in its own event loop. A zero-delay
 * timer queued just before the call therefore runs inside that loop, reads the active modal
 * widget, and then clicks a button or sends keys so the call can return. Seen carries what the
 * timer saw back to the test.
 */
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The real message boxes, as the user sees them.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageHasOkOnlyAndNoPicture();
    void questionButtonsCarryNoPictures();
    void choiceStartsAtTheProposalAndFollowsTheKeys_data();
    void choiceStartsAtTheProposalAndFollowsTheKeys();
};

namespace {

// A style that puts pictures on the standard buttons, as some desktop styles do.
class PicturedButtonsStyle : public QProxyStyle
{
public:
    // Forcing this hint on makes button boxes put standard icons on their buttons. Every other
    // hint falls through to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

struct Seen
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // This counts buttons whose icon is not null, so 0 means every button was shown with text
    // only.
    int buttonsWithPictures = 0;
};

// Looks at the message box once it is up, then presses its first button.
void answerWhenShown(Seen &seen)
{
    // The timer fires only after the caller enters the blocking dialog. At that point the active
    // modal widget is the message box.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons()) {
            seen.buttons.append(button->text());
            if (!button->icon().isNull())
                ++seen.buttonsWithPictures;
        }
        // Clicking the first button closes the box and lets the blocking call return; without it
        // the test would wait forever.
        box->buttons().first()->click();
    });
}

} // namespace

void tst_Dialogs::initTestCase()
{
    // The application takes ownership of the style object.
    QApplication::setStyle(new PicturedButtonsStyle);
    // The style must really supply an OK icon. Otherwise a zero count below would prove nothing.
    QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).isNull());
}

void tst_Dialogs::messageHasOkOnlyAndNoPicture()
{
    Seen seen;
    answerWhenShown(seen);
    showMessage(nullptr, u"元金を数値で入力してください。"_qs);
    QCOMPARE(seen.title, u"Kanelogica"_qs);
    QCOMPARE(seen.text, u"元金を数値で入力してください。"_qs);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // A plain message offers exactly one button, OK.
    QCOMPARE(seen.buttons, QStringList{u"OK"_qs});
    QCOMPARE(seen.buttonsWithPictures, 0);
}

void tst_Dialogs::questionButtonsCarryNoPictures()
{
    Seen seen;
    answerWhenShown(seen);
    Dialogs::current().question(nullptr, u"保存しますか?"_qs, u"Kanelogica"_qs,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons.size(), 3);
    QCOMPARE(seen.buttonsWithPictures, 0);
}

void tst_Dialogs::choiceStartsAtTheProposalAndFollowsTheKeys_data()
{
    // Options are indexed from 0. -1 means cancelled, and a proposal of 7 among four options
    // starts at option 0.
    QTest::addColumn<int>("proposed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Enter takes the proposal") << 2 << QList<int>{Qt::Key_Return} << 2;
    QTest::newRow("Down moves to the next option")
        << 0 << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1;
    QTest::newRow("Up moves to the option before")
        << 3 << QList<int>{Qt::Key_Up, Qt::Key_Enter} << 2;
    QTest::newRow("Esc cancels") << 1 << QList<int>{Qt::Key_Down, Qt::Key_Escape} << -1;
    QTest::newRow("a proposal outside the list starts at the first option")
        << 7 << QList<int>{Qt::Key_Return} << 0;
}

void tst_Dialogs::choiceStartsAtTheProposalAndFollowsTheKeys()
{
    QFETCH(int, proposed);
    QFETCH(QList<int>, keys);
    QFETCH(int, chosen);
    ChoiceDialogSettings settings{u"CSV 書き出し"_qs,
                                  u"書き出す表を選んでください。"_qs,
                                  {u"国内株"_qs, u"国内定期預金"_qs, u"外国株"_qs, u"外貨預金"_qs},
                                  proposed};
    QString title;
    int buttonsWithPictures = 0;
    // The lambda captures by reference, because the choice call below blocks until the keys have
    // closed the dialog.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        title = dialog->windowTitle();
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (!button->icon().isNull())
                ++buttonsWithPictures;
        }
        // Waiting for the dialog to become active makes sure the focus widget is inside it before
        // any key is sent.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Each key goes to whatever holds focus at that moment, so Up and Down move between the
        // options and Return, Enter or Escape ends the dialog.
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    WidgetDialogs dialogs;
    // The returned index is checked against the row's expected option.
    QCOMPARE(dialogs.choice(nullptr, settings), chosen);
    QCOMPARE(title, u"CSV 書き出し"_qs);
    QCOMPARE(buttonsWithPictures, 0);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
