#include "documents/frmdocument.h"

#include "documents/commondialog.h"
#include "documents/documentmessages.h"
#include "documents/rtfsave.h"
#include "richtext/richtextbox.h"
#include "widgets/dialogs.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QUrl>

namespace {

int twipsToPixels(double twips, int dpi)
{
    return qRound(twips * dpi / 1440.0);
}

} // namespace

frmDocument::frmDocument(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmDocument"_qs);
    setWindowTitle(u"frmDocument"_qs);
    m_rtfText = new RichTextBox(this);
    m_rtfText->setObjectName(u"rtfText"_qs);
    m_dlgCommonDialog1 = new CommonDialog(u"dlgCommonDialog1"_qs, this);
    connect(m_rtfText, &RichTextBox::selChange, this, &frmDocument::rtfText_SelChange);
    m_rtfText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rtfText, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        emit contextMenuRequested(m_rtfText->viewport()->mapToGlobal(pos));
    });
    setFocusProxy(m_rtfText);
    m_rtfText->viewport()->installEventFilter(this);

    // The load step.
    m_modified = false;
    layoutText();
}

QString frmDocument::fileFilter()
{
    return u"リッチテキストファイル (*.rtf)|*.rtf"_qs;
}

QString frmDocument::untitledPrefix()
{
    return u"Kanelogica "_qs;
}

// A 100-twip margin on every side; the text wraps 400 twips short of the box's right edge.
void frmDocument::layoutText()
{
    const int marginX = twipsToPixels(100, logicalDpiX());
    const int marginY = twipsToPixels(100, logicalDpiY());
    const int width = qMax(0, this->width() - 2 * marginX);
    const int height = qMax(0, this->height() - 2 * marginY);
    m_rtfText->setGeometry(marginX, marginY, width, height);
    m_rtfText->setRightMargin(qMax(1, width - twipsToPixels(400, logicalDpiX())));
}

void frmDocument::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutText();
}

void frmDocument::rtfText_SelChange()
{
    const auto pressed = [](std::optional<bool> value) {
        return value.value_or(false) ? 1 : 0;
    };
    emit toolbarButtonShown(u"太字"_qs, pressed(m_rtfText->selBold()));
    emit toolbarButtonShown(u"斜体"_qs, pressed(m_rtfText->selItalic()));
    emit toolbarButtonShown(u"下線"_qs, pressed(m_rtfText->selUnderline()));
    const std::optional<int> alignment = m_rtfText->selAlignment();
    emit toolbarButtonShown(u"左揃え"_qs, alignment == RichTextBox::AlignLeft ? 1 : 0);
    emit toolbarButtonShown(u"中央揃え"_qs, alignment == RichTextBox::AlignCentre ? 1 : 0);
    emit toolbarButtonShown(u"右揃え"_qs, alignment == RichTextBox::AlignRight ? 1 : 0);

    m_modified = true;

    // A mixed font name leaves both boxes as they are, a mixed size leaves the size box.
    const std::optional<QString> name = m_rtfText->selFontName();
    if (!name)
        return;
    emit fontNameShown(*name);
    const std::optional<double> size = m_rtfText->selFontSize();
    if (!size)
        return;
    emit fontSizeShown(QString::number(*size));
}

bool frmDocument::queryUnload()
{
    if (!m_modified)
        return true;
    const QMessageBox::StandardButton answer = Dialogs::current().questionWithDefault(
        this, u"ドキュメントへの変更を保存しますか？"_qs, applicationTitle,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);

    // The changes stay marked whatever the answer: a window that is not closed after all (a
    // cancel here, or another window's cancel at the end of the program) asks again next time.
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes) {
        Dialogs::current().message(this, u"キャンセルされました。編集を続行します。"_qs,
                                   applicationTitle);
        return false;
    }

    // The name is asked for even when the caption holds a path.
    m_dlgCommonDialog1->title = u"名前を付けて保存"_qs;
    m_dlgCommonDialog1->filter = fileFilter();
    const QString file = m_dlgCommonDialog1->showSave(this);
    // Without a name, or when the file cannot be written, nothing is saved and the window stays.
    if (file.isEmpty())
        return false;
    QString why;
    if (!RtfSave::save(m_rtfText->document(), file, &why)) {
        DocumentMessages::cannotSave(this, file, why);
        return false;
    }
    return true;
}

QString frmDocument::addressAt(const QPoint &position) const
{
    const QTextCursor cursor = m_rtfText->cursorForPosition(position);
    // A click beyond the end of a line lands on its end: no address there.
    const QRect caret = m_rtfText->cursorRect(cursor);
    if (qAbs(caret.center().x() - position.x()) > caret.height()
        || qAbs(caret.center().y() - position.y()) > caret.height())
        return {};
    // An address ends at a space, a bracket or the first Japanese or full-width character.
    static const QRegularExpression address(
        u"https?://[^\\s<>\"\u3000-\u30ff\uff00-\uffef]+"_qs);
    const QTextBlock block = cursor.block();
    const qsizetype at = cursor.position() - block.position();
    for (auto it = address.globalMatch(block.text()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() <= at && at <= match.capturedEnd())
            return match.captured();
    }
    return {};
}

bool frmDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rtfText->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            const QString found = addressAt(mouse->position().toPoint());
            if (!found.isEmpty()) {
                QDesktopServices::openUrl(QUrl(found, QUrl::StrictMode));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDocument::closeEvent(QCloseEvent *event)
{
    if (!m_loading && queryUnload())
        event->accept();
    else
        event->ignore();
}
