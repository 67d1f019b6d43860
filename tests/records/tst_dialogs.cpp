/*
 * Checks the message boxes that showMessage and Dialogs::current().question put up, under a style
 * that would give standard buttons pictures. Each test arms answerWhenShown before making its
 * blocking call. A zero-time timer then fires inside the box's own event loop, records what is on
 * screen into a Seen, and clicks the first button so the call returns. The test compares the
 * recorded title, text, icon and buttons afterwards.
 */
#include "dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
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
};

namespace {

// A style that puts pictures on the standard buttons, as some desktop styles do.
class PicturedButtonsStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only this hint is changed, so every other style decision falls through to the base
        // style.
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
    int buttonsWithPictures = 0;
};

// Looks at the message box once it is up, then presses its first button.
void answerWhenShown(Seen &seen)
{
    // The timer is queued before the box exists and fires once the modal box runs its event loop.
    // seen is captured by reference, which holds because the caller's Seen outlives the blocking
    // call.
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
        // Clicking closes the box so that showMessage or question returns; without this click the
        // test would wait forever.
        box->buttons().first()->click();
    });
}

} // namespace

void tst_Dialogs::initTestCase()
{
    QApplication::setStyle(new PicturedButtonsStyle);
    // The style is shown to offer a standard OK picture, so a count of zero pictured buttons means
    // the boxes left the pictures out, not that none were available.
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

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
