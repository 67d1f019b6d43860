/*
 * Checks that Qt's own texts in the program's message boxes and file dialogs come out in Japanese
 * once the default locale is Japanese and the Qt translations are installed. Each test calls
 * whenShown first and then a dialog method that blocks. The helper's timer finds the modal widget,
 * passes it to the test's lambda to record its title and button captions, and then cancels it.
 * That lets the blocking call return, and the recorded texts are compared afterward. initTestCase
 * must run before the tests so the translations are in place.
 */
#include "app/qttranslations.h"
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `look` on the modal dialog the next call opens, then closes that dialog.
void whenShown(const std::function<void(QWidget *)> &look)
{
    // The timer has no parent and is made on the heap because it must outlive whenShown. Its
    // timeout only fires inside the event loop of the dialog the caller opens next. It frees
    // itself with deleteLater once it has handled that dialog.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Until the dialog is up there is no active modal widget, so the timer keeps polling every
        // 20 ms.
        if (!dialog)
            return;
        // Stopping at the first modal widget found means each call handles exactly one dialog.
        timer->stop();
        timer->deleteLater();
        look(dialog);
        // A message box is answered with its Cancel button, so the test's call returns
        // QMessageBox::Cancel. Any other modal widget is rejected as a QDialog, so the file dialog
        // methods return no name.
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Cancel)->click();
        else
            static_cast<QDialog *>(dialog)->reject();
    });
    timer->start();
}

// A button's text without its access key: "はい(&Y)" is "はい".
QString shown(const QAbstractButton *button)
{
    // A null button gives an empty string rather than a crash.
    QString text = button ? button->text() : QString();
    text.remove(u'&');
    // With no bracket, indexOf gives -1 and the whole text is kept. A bracket at position 0 is not
    // treated as an access-key suffix either.
    const qsizetype bracket = text.indexOf(u'(');
    return bracket > 0 ? text.left(bracket) : text;
}

} // namespace

// Qt's own texts in the program's dialogs read Japanese, like the program's captions, whatever
// the system locale.
class tst_QtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void questionButtonsAreJapanese();
    void fileDialogsAreJapanese_data();
    void fileDialogsAreJapanese();
};

void tst_QtTranslations::initTestCase()
{
    // The locale is set before install, so the program's dialogs use Japanese whatever the system
    // locale is.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QVERIFY2(QtTranslations::install(), "qtbase_ja.qm is missing: qt6-translations-l10n");
    QVERIFY(QtTranslations::install()); // a second call changes nothing
}

void tst_QtTranslations::questionButtonsAreJapanese()
{
    WidgetDialogs dialogs;
    QStringList buttons;
    whenShown([&buttons](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        for (QMessageBox::StandardButton button :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons.append(shown(box->button(button)));
    });
    const QMessageBox::StandardButton answer = dialogs.questionWithDefault(
        nullptr, u"ドキュメントへの変更を保存しますか？"_qs, applicationTitle,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Cancel, not the default Yes, shows that the box was answered by whenShown.
    QCOMPARE(answer, QMessageBox::Cancel);
    // The lambda ran inside the box's event loop, so the captions are recorded by the time
    // questionWithDefault returns.
    QCOMPARE(buttons, QStringList({u"はい"_qs, u"いいえ"_qs, u"キャンセル"_qs}));
}

void tst_QtTranslations::fileDialogsAreJapanese_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("accept");
    QTest::newRow("the open dialog") << false << u"開く"_qs << u"開く"_qs;
    QTest::newRow("the save dialog") << true << u"名前を付けて保存"_qs << u"保存"_qs;
}

void tst_QtTranslations::fileDialogsAreJapanese()
{
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, accept);
    WidgetDialogs dialogs;
    QString shownTitle;
    QStringList buttons;
    whenShown([&](QWidget *dialog) {
        shownTitle = dialog->windowTitle();
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons())
            buttons.append(shown(button));
    });
    // No title of the program's own: the dialog shows Qt's.
    const FileDialogSettings settings{QString(), QString(),
                                      u"リッチテキストファイル (*.rtf)|*.rtf"_qs, 1};
    const QString chosen
        = save ? dialogs.saveFileName(nullptr, settings) : dialogs.openFileName(nullptr, settings);
    // The dialog was rejected, so nothing is chosen.
    QVERIFY(chosen.isEmpty());
    QCOMPARE(shownTitle, title);
    // On failure the message lists every caption the dialog showed.
    QVERIFY2(buttons.contains(accept), qPrintable(buttons.join(u',')));
    QVERIFY2(buttons.contains(u"キャンセル"_qs), qPrintable(buttons.join(u',')));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
