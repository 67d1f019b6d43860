#include "app/frmsplash.h"

#include "app/appresources.h"
#include "widgets/twips.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QWindow>

namespace {

const QColor orange(255, 128, 0);

// The program's picture, stretched to its box.
class SplashPicture : public QWidget
{
public:
    explicit SplashPicture(QWidget *parent)
        : QWidget(parent)
        , m_renderer(u":/icons/splash.svg"_qs)
    {
        m_renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_renderer.render(&painter, QRectF(rect()));
    }

private:
    QSvgRenderer m_renderer;
};

// The window's Japanese face; where it is not installed, a Japanese sans-serif stands in.
QFont gothic(double points, bool bold)
{
    QFont font;
    font.setFamilies({u"ＭＳ Ｐゴシック"_qs, u"MS PGothic"_qs, u"Noto Sans CJK JP"_qs});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    initAppResources();
    setObjectName(u"frmSplash"_qs);
    setAttribute(Qt::WA_ShowWithoutActivating);

    const QSize size(Twips::toPixelsX(7455, this), Twips::toPixelsY(4710, this));
    setFixedSize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(u"fraMainFrame"_qs);
    fraMainFrame->setFrameShape(QFrame::NoFrame);
    fraMainFrame->setAutoFillBackground(true);
    QPalette framePalette = fraMainFrame->palette();
    framePalette.setColor(QPalette::Window, orange);
    framePalette.setColor(QPalette::WindowText, Qt::black);
    fraMainFrame->setPalette(framePalette);
    fraMainFrame->setGeometry(rect());

    Image1 = new SplashPicture(fraMainFrame);
    Image1->setObjectName(u"Image1"_qs);
    Image1->setGeometry(Twips::toPixels(240, 480, 2040, 2880, this));

    QFont title;
    // Where Times New Roman is missing, a face of the same widths stands in if there is one.
    title.setFamilies(
        {u"Times New Roman"_qs, u"Liberation Serif"_qs, u"Nimbus Roman"_qs, u"Tinos"_qs});
    title.setStyleHint(QFont::Serif);
    title.setPointSizeF(48);
    title.setBold(true);
    Label3 = addLabel(u"Label3"_qs, u"Kanelogica"_qs, title, 2880, 1320, 4095, 975);
    // A wider serif face would run the title into the picture: it then steps down in size
    // until it fits between the picture and the right edge.
    const int margin = Twips::toPixelsX(240, this);
    const int titleRoom = width() - margin - (Image1->geometry().right() + 1 + margin);
    while (Label3->sizeHint().width() > titleRoom && Label3->font().pointSizeF() > 12) {
        QFont smaller = Label3->font();
        smaller.setPointSizeF(smaller.pointSizeF() - 2);
        Label3->setFont(smaller);
        Label3->setGeometry(Twips::toPixels(2880, 1320, 4095, 975, this));
        fitInside(Label3);
    }
    Label2 = addLabel(u"Label2"_qs, u"Version 1.0"_qs, gothic(18, false), 3840, 2520, 2055, 375);

    lblPlatform = addLabel(u"lblPlatform"_qs, u"Windows 95, 98対応"_qs, gothic(15.75, true), 4200,
                           3360, 2925, 315);
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Sized to its text, from its left edge.
    lblPlatform->resize(lblPlatform->sizeHint());
    fitInside(lblPlatform);

    Label1 = addLabel(u"Label1"_qs, u"投資・運用損益シミュレーション"_qs, gothic(12, true), 240,
                      3720, 3495, 375);
    Label4 = addLabel(u"Label4"_qs, u"- 外貨対応 -"_qs, gothic(9, true), 1080, 4080, 1455, 255);
    // This note stands on an orange of its own rather than showing the frame through.
    Label4->setAutoFillBackground(true);
}

QLabel *frmSplash::addLabel(const QString &name, const QString &text, const QFont &font,
                            double left, double top, double width, double height)
{
    auto *label = new QLabel(text, fraMainFrame);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(Twips::toPixels(left, top, width, height, this));
    fitInside(label);
    return label;
}

// A box drawn for one set of fonts may be too small for the fonts that stand in here: the
// box grows to its text, and moves left only as far as it must to stay inside the window.
void frmSplash::fitInside(QLabel *label)
{
    const QSize needed = label->sizeHint();
    QRect box = label->geometry();
    box.setWidth(qMax(box.width(), needed.width()));
    box.setHeight(qMax(box.height(), needed.height()));
    const int margin = Twips::toPixelsX(240, this);
    const int rightLimit = width() - margin;
    if (box.right() + 1 > rightLimit)
        box.moveLeft(qMax(margin, rightLimit - box.width()));
    label->setGeometry(box);
}

void frmSplash::showAndPaint()
{
    show();
    raise();
    // Paint now rather than when the event loop first runs: the main window loads next, and
    // the splash window must be seen meanwhile. Waits only until the window can be drawn.
    QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired() && windowHandle() && !windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
