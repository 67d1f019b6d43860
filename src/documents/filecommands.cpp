#include "documents/filecommands.h"

#include "documents/commondialog.h"
#include "documents/documentframe.h"
#include "documents/documentmessages.h"
#include "documents/frmdocument.h"
#include "documents/rtfsave.h"
#include "richtext/richtextbox.h"
#include "store/filefailure.h"
#include "store/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

FileCommands::FileCommands(DocumentFrame *frame, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
{
    setObjectName(u"fileCommands"_qs);
}

QString FileCommands::guideCaption(Guide guide)
{
    switch (guide) {
    case LinkSite:
        return u"金融関連サイト"_qs;
    case UsStock:
        return u"米国株購入方法"_qs;
    case JapanStock:
        return u"ネットでの株式取引方法"_qs;
    }
    return {};
}

QString FileCommands::guideFileName(Guide guide)
{
    switch (guide) {
    case LinkSite:
        return u"linksite.rtf"_qs;
    case UsStock:
        return u"usstock.rtf"_qs;
    case JapanStock:
        return u"japanstock.rtf"_qs;
    }
    return {};
}

frmDocument *FileCommands::newDocument()
{
    return m_frame->newDocument();
}

bool FileCommands::load(frmDocument *document, const QString &path)
{
    // A large file takes a while. Under a busy cursor the windows go on painting (the text box
    // itself only once its text is complete); what the user types or clicks meanwhile waits,
    // and the window does not close before its text is in.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RichTextBox *box = document->rtfText();
    document->setLoading(true);
    box->setUpdatesEnabled(false);
    box->setLoadProgressHandler(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    const bool loaded = box->loadFile(path);
    box->setLoadProgressHandler({});
    box->setUpdatesEnabled(true);
    document->setLoading(false);
    QGuiApplication::restoreOverrideCursor();
    if (!loaded) {
        const QString reason
            = box->fileFailed()
                  ? FileFailure::reason(path, FileFailure::Access::Read, box->systemError(),
                                        box->errorString())
                  : u"リッチ テキスト形式として読めません（%1）"_qs.arg(box->errorString());
        m_frame->discard(document);
        DocumentMessages::cannotOpen(m_frame->window(), QDir::toNativeSeparators(path), reason);
    }
    return loaded;
}

void FileCommands::open()
{
    CommonDialog *dialog = m_frame->dlgCommonDialog();
    dialog->title = u"開く"_qs;
    dialog->filter = frmDocument::fileFilter();
    dialog->filterIndex = 1;
    const QString file = dialog->showOpen(m_frame->window());
    if (file.isEmpty())
        return;

    frmDocument *document = m_frame->newDocument();
    if (load(document, file))
        document->setCaption(file);
}

void FileCommands::close()
{
    if (QMdiSubWindow *window = m_frame->area()->currentSubWindow())
        window->close();
}

bool FileCommands::saveTo(frmDocument *document, const QString &path)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    const bool saved = RtfSave::save(document->rtfText()->document(), path, &why);
    QGuiApplication::restoreOverrideCursor();
    if (!saved)
        DocumentMessages::cannotSave(m_frame->window(), QDir::toNativeSeparators(path), why);
    return saved;
}

void FileCommands::save()
{
    frmDocument *document = m_frame->activeDocument();
    if (!document)
        return;
    // An untitled window is asked for a name every time, since its caption stays untitled. So is
    // a window whose caption is no file's path (a guide document, a font window): its text would
    // otherwise land in a file named after the caption in whatever folder is current.
    const QString caption = document->caption();
    if (caption.startsWith(frmDocument::untitledPrefix()) || !QDir::isAbsolutePath(caption)) {
        CommonDialog *dialog = m_frame->dlgCommonDialog();
        dialog->title = u"上書き保存"_qs;
        dialog->filter = frmDocument::fileFilter();
        const QString file = dialog->showSave(m_frame->window());
        if (file.isEmpty())
            return;
        saveTo(document, file);
        return;
    }
    saveTo(document, caption);
}

void FileCommands::saveAs()
{
    frmDocument *document = m_frame->activeDocument();
    if (!document)
        return;
    CommonDialog *dialog = m_frame->dlgCommonDialog();
    dialog->fileName = document->caption() + u".rtf"_qs;
    dialog->title = u"名前を付けて保存"_qs;
    dialog->filter = frmDocument::fileFilter();
    const QString file = dialog->showSave(m_frame->window());
    if (file.isEmpty())
        return;

    // The caption names the file; when the file cannot be written it goes back to the name
    // the text still belongs to.
    const QString before = document->caption();
    document->setCaption(file);
    if (!saveTo(document, file))
        document->setCaption(before);
}

void FileCommands::pageSetup()
{
    CommonDialog *dialog = m_frame->dlgCommonDialog();
    dialog->title = u"ﾍﾟｰｼﾞ設定"_qs;
    // The choice stays with the shared dialog's printer for the next print; a cancel is ignored.
    dialog->showPrinter(m_frame->window());
}

void FileCommands::print()
{
    frmDocument *document = m_frame->activeDocument();
    if (!document)
        return;
    CommonDialog *dialog = m_frame->dlgCommonDialog();
    dialog->title = u"印刷"_qs;
    // 256 returns the printer, 8 offers no page range, 1 presets the selection.
    dialog->flags = 264 + (document->rtfText()->selLength() > 0 ? 1 : 0);
    if (!dialog->showPrinter(m_frame->window()))
        return;
    document->rtfText()->printText(dialog->printer());
}

frmDocument *FileCommands::openGuide(Guide guide)
{
    frmDocument *document = m_frame->addDocument(guideCaption(guide));
    if (!load(document, ProgramFolder::file(guideFileName(guide))))
        return nullptr;
    return document;
}
