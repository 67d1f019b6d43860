#include "app/frmsplash.h"
#include "widgets/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

// The splash window: its size, its orange frame and its items.
class tst_frmSplash : public QObject
{
    Q_OBJECT

private slots:
    void windowWithoutTitleBar();
    void items_data();
    void items();
    void pictureBox();

private:
    frmSplash m_splash;
};

void tst_frmSplash::windowWithoutTitleBar()
{
    QCOMPARE(m_splash.objectName(), u"frmSplash"_qs);
    QVERIFY(m_splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_splash.size(), QSize(Twips::toPixelsX(7455), Twips::toPixelsY(4710)));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((m_splash.geometry().center() - screenCentre).manhattanLength() <= 2);
    QCOMPARE(m_splash.fraMainFrame->geometry(), m_splash.rect());
    QCOMPARE(m_splash.fraMainFrame->palette().color(QPalette::Window), QColor(255, 128, 0));
    QVERIFY(m_splash.fraMainFrame->autoFillBackground());
}

void tst_frmSplash::items_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");

    QTest::newRow("title") << u"Label3"_qs << u"Kanelogica"_qs
                           << Twips::toPixels(2880, 1320, 4095, 975) << u"Times New Roman"_qs
                           << 48.0 << true;
    QTest::newRow("version") << u"Label2"_qs << u"Version 1.0"_qs
                             << Twips::toPixels(3840, 2520, 2055, 375) << u"ＭＳ Ｐゴシック"_qs
                             << 18.0 << false;
    QTest::newRow("platform") << u"lblPlatform"_qs << u"Windows 95, 98対応"_qs
                              << Twips::toPixels(4200, 3360, 0, 0) << u"ＭＳ Ｐゴシック"_qs << 15.75
                              << true;
    QTest::newRow("subtitle") << u"Label1"_qs << u"投資・運用損益シミュレーション"_qs
                              << Twips::toPixels(240, 3720, 3495, 375) << u"ＭＳ Ｐゴシック"_qs
                              << 12.0 << true;
    QTest::newRow("feature note") << u"Label4"_qs << u"- 外貨対応 -"_qs
                                  << Twips::toPixels(1080, 4080, 1455, 255) << u"ＭＳ Ｐゴシック"_qs
                                  << 9.0 << true;
}

void tst_frmSplash::items()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, box);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);

    auto *label = m_splash.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().families().value(0), family);
    // The title steps down only when the face standing in for Times New Roman is too wide for
    // the room beside the picture.
    if (name == u"Label3"_qs) {
        QVERIFY(label->font().pointSizeF() <= points);
        QVERIFY(label->x() > m_splash.Image1->geometry().right());
    } else {
        QCOMPARE(label->font().pointSizeF(), points);
    }
    QCOMPARE(label->font().bold(), bold);

    // At its place, unless the fonts at hand need more room than the box gives: then the box
    // grows, and moves left only to stay inside the window.
    QCOMPARE(label->y(), box.y());
    QVERIFY(label->x() <= box.x());
    QVERIFY(label->width() >= box.width());
    QVERIFY(label->height() >= box.height());
    // Nothing is cut off.
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->height() >= label->sizeHint().height());
    QVERIFY(m_splash.rect().contains(label->geometry()));
}

void tst_frmSplash::pictureBox()
{
    QCOMPARE(m_splash.Image1->geometry(), Twips::toPixels(240, 480, 2040, 2880));
    const QImage image = m_splash.Image1->grab().toImage();
    // The picture is drawn over the whole box: its centre is not the frame's orange.
    QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != QColor(255, 128, 0));
}

QTEST_MAIN(tst_frmSplash)
#include "tst_frmsplash.moc"
