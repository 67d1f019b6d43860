/*
 * Shows a chart in a window of its own, drawn from whatever the Source callable returns: a
 * ChartData goes to the ChartView, and a failure hides the view and shows its message in the
 * view's place. inputsChanged only schedules a redraw on a zero-interval single-shot timer, so
 * several changes in one pass of the event loop cost a single redraw. Saving and printing are
 * enabled only while the last outcome succeeded. The zoom-reset button follows the view's
 * zoomChanged signal.
 */
#include "charts/chartwindow.h"

#include "charts/chartview.h"
#include "store/savedfile.h"
#include "widgets/dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

ChartWindow::ChartWindow(const QString &title, const QString &fileName, Source source,
                         QWidget *calculator)
    : QWidget(calculator, Qt::Window)
    , m_source(std::move(source))
    , m_fileName(fileName)
{
    setWindowTitle(title);
    m_view = new ChartView(this);
    m_view->setMinimumSize(640, 420);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();

    m_save = new QPushButton(QStringLiteral("PNG保存..."), this);
    m_save->setObjectName(QStringLiteral("cmdSavePng"));
    m_save->setToolTip(QStringLiteral("グラフをPNG形式の画像ファイルに保存します"));
    m_print = new QPushButton(QStringLiteral("印刷..."), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_print->setToolTip(QStringLiteral("グラフを印刷します"));
    auto *whole = new QPushButton(QStringLiteral("全体表示"), this);
    whole->setObjectName(QStringLiteral("cmdResetZoom"));
    whole->setToolTip(
        QStringLiteral("拡大を元に戻します（グラフ上のドラッグまたはホイールで拡大します）"));
    // Starts disabled; each zoomChanged from the view switches it on or off.
    whole->setEnabled(false);
    connect(whole, &QPushButton::clicked, m_view, &ChartView::resetZoom);
    connect(m_view, &ChartView::zoomChanged, whole, &QPushButton::setEnabled);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_save, &QPushButton::clicked, this, &ChartWindow::savePng);
    connect(m_print, &QPushButton::clicked, this, &ChartWindow::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(whole);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    // The view and the message share the same stretch, and only one of them is shown at a time.
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);

    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, [this] { redraw(); });
}

ChartWindow::~ChartWindow() = default;

QString ChartWindow::redraw()
{
    // Stops any queued redraw, so a direct call is not repeated by the timer.
    m_pending.stop();
    const Outcome<ChartData> data = m_source();
    if (!data) {
        m_view->clearData();
        m_view->hide();
        m_message->setText(data.message());
        m_message->show();
    } else {
        m_message->hide();
        m_message->clear();
        m_view->showData(*data);
        m_view->show();
    }
    m_save->setEnabled(data.ok());
    m_print->setEnabled(data.ok());
    // Empty on success, otherwise the message that was shown.
    return data.ok() ? QString() : data.message();
}

void ChartWindow::inputsChanged()
{
    // While hidden nothing is scheduled; the chart catches up on the next call to redraw.
    if (isVisible())
        m_pending.start();
}

void ChartWindow::savePng()
{
    const FileDialogSettings settings{QStringLiteral("グラフの保存"), m_fileName,
                                      QStringLiteral("PNG画像 (*.png)|*.png"), 1};
    QString path = Dialogs::current().saveFileName(this, settings);
    if (path.isEmpty())
        return;
    // The dialog adds no extension of its own.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // The image is made in memory (the PNG encoder has no way back from a failed write), then
    // goes to the file whole or not at all, and a failure names its cause.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    SavedFile file(path);
    QString why;
    // An encoding failure is reported by the writer. A failure to open, write or commit the file
    // cancels it and is reported by SavedFile.
    if (!writer.write(m_view->image())) {
        why = writer.errorString();
    } else if (!file.open() || file.device()->write(png) < 0 || !file.commit()) {
        file.cancel();
        why = file.reason();
    }
    if (!why.isEmpty())
        showMessage(this, QStringLiteral("%1 に保存できませんでした。%2。")
                              .arg(QDir::toNativeSeparators(path), why));
}

void ChartWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Margins of 15 mm at the sides and 12 mm at the top and bottom; the page is landscape to suit
    // a wide chart.
    printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    // The chart is one page: no selection and no page range to choose.
    if (!Dialogs::current().printDialog(this, {QStringLiteral("印刷"), 4 | 8}, &printer))
        return;
    // The view reports failure when painting cannot start or end on the printer.
    if (!m_view->print(&printer))
        showMessage(this, QStringLiteral("グラフを印刷できませんでした。"));
}
