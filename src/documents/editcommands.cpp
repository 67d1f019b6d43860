/*
 * Carries out the edit, format and toolbar commands on the RichTextBox of the frame's active
 * document window, which activeBox looks up afresh on each call. Commands built on it leave the
 * text alone when no window is active. Clipboard commands write and read rich text only, through
 * putOnClipboard and RichTextBox::richTextOf. The selection getters return optionals that are
 * empty when the selection mixes values; after a change, the formatting commands report button
 * states back through the frame's showButton. File buttons of the toolbar are passed on to
 * FileCommands.
 */
#include "documents/editcommands.h"

#include "documents/commondialog.h"
#include "documents/documentframe.h"
#include "documents/filecommands.h"
#include "documents/frmdocument.h"
#include "richtext/richtextbox.h"
#include "widgets/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>

EditCommands::EditCommands(DocumentFrame *frame, FileCommands *fileCommands, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
    , m_fileCommands(fileCommands)
{
    setObjectName(u"editCommands"_qs);
}

// Null when the frame has no active document window, and callers test for that before use.
RichTextBox *EditCommands::activeBox() const
{
    frmDocument *document = m_frame->activeDocument();
    return document ? document->rtfText() : nullptr;
}

namespace {

void putOnClipboard(const QByteArray &rtf)
{
    // The clipboard takes ownership of the data, and only the RTF format is set, with no plain
    // text.
    auto *data = new QMimeData;
    data->setData(RichTextBox::rtfMimeType(), rtf);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

void EditCommands::cut()
{
    // The clipboard is emptied before the box is looked up, so with no active window it is left
    // empty.
    QGuiApplication::clipboard()->clear();
    RichTextBox *box = activeBox();
    if (!box)
        return;
    putOnClipboard(box->selRtf());
    // Removing through the copied cursor changes the document, and setting the cursor back moves
    // the box's caret to the gap.
    QTextCursor cursor = box->textCursor();
    cursor.removeSelectedText();
    box->setTextCursor(cursor);
}

void EditCommands::copy()
{
    QGuiApplication::clipboard()->clear();
    RichTextBox *box = activeBox();
    if (!box)
        return;
    // Keyboard input goes back to the text after the command.
    box->setFocus();
    putOnClipboard(box->selRtf());
}

void EditCommands::paste()
{
    RichTextBox *box = activeBox();
    if (!box)
        return;
    // Only rich text is read; with none on the clipboard the selection stays.
    const QByteArray rtf = RichTextBox::richTextOf(QGuiApplication::clipboard()->mimeData());
    if (!rtf.isEmpty())
        box->setSelRtf(rtf);
}

void EditCommands::undo()
{
    if (RichTextBox *box = activeBox())
        box->undo();
}

void EditCommands::redo()
{
    if (RichTextBox *box = activeBox())
        box->redo();
}

void EditCommands::selectAll()
{
    if (RichTextBox *box = activeBox())
        box->selectAll();
}

void EditCommands::selectionFont()
{
    RichTextBox *box = activeBox();
    if (!box)
        return;
    // A mixed attribute starts from the default font's.
    const QFont base = box->document()->defaultFont();
    FontDialogSettings settings;
    settings.flags = 259;
    settings.font = base;
    // Each getter is empty for a mixed selection. A mixed family or size starts from the default
    // font's value, and a mixed style or colour starts from off or an invalid colour.
    settings.font.setFamily(box->selFontName().value_or(base.family()));
    settings.font.setPointSizeF(box->selFontSize().value_or(base.pointSizeF()));
    settings.font.setBold(box->selBold().value_or(false));
    settings.font.setItalic(box->selItalic().value_or(false));
    settings.font.setUnderline(box->selUnderline().value_or(false));
    settings.font.setStrikeOut(box->selStrikeOut().value_or(false));
    settings.colour = box->selColor().value_or(QColor());
    // A cancel returns before anything is written.
    if (!Dialogs::current().fontDialog(m_frame->window(), settings))
        return;

    // After OK all seven attributes are written, so one left untouched in the dialog becomes
    // uniform: a selection that is half bold comes out all plain unless bold was ticked.
    box->setSelFontName(settings.font.family());
    box->setSelFontSize(settings.font.pointSizeF());
    box->setSelBold(settings.font.bold());
    box->setSelItalic(settings.font.italic());
    box->setSelUnderline(settings.font.underline());
    box->setSelStrikeOut(settings.font.strikeOut());
    box->setSelColor(settings.colour);
    box->setFocus();
}

void EditCommands::selectionColour()
{
    RichTextBox *box = activeBox();
    if (!box)
        return;
    // A mixed selection colour presets the dialog with an invalid QColor.
    const QColor colour
        = Dialogs::current().colourDialog(m_frame->window(), box->selColor().value_or(QColor()));
    // An invalid colour from the dialog leaves the text colour as it is, and focus returns to the
    // text either way.
    if (colour.isValid())
        box->setSelColor(colour);
    box->setFocus();
}

QMenu *EditCommands::contextMenu(frmDocument *document, QWidget *parent)
{
    // The commands act on the active window: the one clicked becomes it first.
    const QList<QMdiSubWindow *> windows = m_frame->area()->subWindowList();
    for (QMdiSubWindow *window : windows) {
        if (window->widget() == document)
            m_frame->area()->setActiveSubWindow(window);
    }
    RichTextBox *box = document->rtfText();
    // This is read from the clicked document directly, not through activeBox, and cut and copy are
    // enabled only when there is a selection.
    const bool selected = box->textCursor().hasSelection();

    auto *menu = new QMenu(parent);
    menu->setObjectName(u"documentContextMenu"_qs);
    // Adds an entry wired to the command on this object, with the standard key shown as its
    // shortcut. The returned action lets the caller set its enabled state.
    const auto add = [this, menu](const QString &caption, QKeySequence::StandardKey key,
                                  void (EditCommands::*command)()) {
        QAction *entry = menu->addAction(caption, this, command);
        entry->setShortcut(key);
        return entry;
    };
    add(u"切り取り"_qs, QKeySequence::Cut, &EditCommands::cut)->setEnabled(selected);
    add(u"コピー"_qs, QKeySequence::Copy, &EditCommands::copy)->setEnabled(selected);
    // Paste uses the same test that paste() makes, so it is greyed out when the clipboard holds no
    // rich text.
    add(u"貼り付け"_qs, QKeySequence::Paste, &EditCommands::paste)
        ->setEnabled(!RichTextBox::richTextOf(QGuiApplication::clipboard()->mimeData()).isEmpty());
    add(u"すべて選択"_qs, QKeySequence::SelectAll, &EditCommands::selectAll);
    menu->addSeparator();
    // The font and colour entries are always enabled and have no shortcut.
    menu->addAction(u"フォント..."_qs, this, &EditCommands::selectionFont);
    menu->addAction(u"文字色..."_qs, this, &EditCommands::selectionColour);
    return menu;
}

void EditCommands::showContextMenu(frmDocument *document, const QPoint &globalPos)
{
    QMenu *menu = contextMenu(document, m_frame->window());
    // exec blocks until the menu closes and the chosen entry has run, so the menu can be deleted
    // right after.
    menu->exec(globalPos);
    delete menu;
}

void EditCommands::fontDialog()
{
    // A new window is always opened for this, whatever window is active.
    frmDocument *document = m_frame->addDocument(u"frmDocument"_qs);
    CommonDialog *dialog = m_frame->dlgCommonDialog();
    // Screen and printer fonts, with the effects: strike-out, underline and colour.
    dialog->flags = 259;
    dialog->fontName = u"Times New Roman"_qs;
    dialog->fontSize = 9;
    // A cancel leaves the values the dialog was shown with, and they apply all the same.
    dialog->showFont(m_frame->window());

    RichTextBox *box = document->rtfText();
    // Only bold, name, size and colour are taken from the dialog; italic, underline and strike-out
    // are not applied.
    box->setSelBold(dialog->fontBold);
    box->setSelFontName(dialog->fontName);
    box->setSelFontSize(dialog->fontSize);
    box->setSelColor(dialog->colour);
}

void EditCommands::chooseFontSize(const QString &size)
{
    RichTextBox *box = activeBox();
    if (!box)
        return;
    bool ok = false;
    // The text is trimmed and read as a number: " 10.5 " sets 10.5 points, while "abc" fails and
    // leaves the size, though focus still returns to the text.
    const double points = size.trimmed().toDouble(&ok);
    if (ok)
        box->setSelFontSize(points);
    box->setFocus();
}

void EditCommands::chooseFontName(const QString &name)
{
    RichTextBox *box = activeBox();
    if (!box)
        return;
    // The name is set as given, with no check against the installed fonts.
    box->setSelFontName(name);
    box->setFocus();
}

void EditCommands::flip(const QString &key, std::optional<bool> (RichTextBox::*get)() const,
                        void (RichTextBox::*set)(bool))
{
    RichTextBox *box = activeBox();
    // A selection that mixes both values is left as it is.
    const std::optional<bool> now = box ? (box->*get)() : std::nullopt;
    if (now)
        (box->*set)(!*now);
    // The value is read again after the change rather than negated, so the button shows what the
    // box reports. With no window, both now and after are empty and the button shows released (0).
    const std::optional<bool> after = box ? (box->*get)() : std::nullopt;
    m_frame->showButton(key, after.value_or(false) ? 1 : 0);
}

void EditCommands::align(int code)
{
    RichTextBox *box = activeBox();
    // With no active window nothing is set, and all three buttons show released because the
    // alignment is -1.
    if (box)
        box->setSelAlignment(code);
    // The three buttons show the alignment the paragraphs now have.
    // A mixed or missing alignment is none of the three (-1).
    const int alignment = box ? box->selAlignment().value_or(-1) : -1;
    m_frame->showButton(u"左揃え"_qs, alignment == RichTextBox::AlignLeft ? 1 : 0);
    m_frame->showButton(u"中央揃え"_qs, alignment == RichTextBox::AlignCentre ? 1 : 0);
    m_frame->showButton(u"右揃え"_qs, alignment == RichTextBox::AlignRight ? 1 : 0);
}

void EditCommands::toolbarClick(const QString &key)
{
    // Keys are compared exactly. The copy button's key is written in half-width katakana, unlike
    // the context menu's caption, and an unknown key does nothing.
    if (key == u"新規作成")
        m_fileCommands->newDocument();
    else if (key == u"開く")
        m_fileCommands->open();
    else if (key == u"上書き保存")
        m_fileCommands->save();
    else if (key == u"印刷")
        m_fileCommands->print();
    else if (key == u"切り取り")
        cut();
    else if (key == u"ｺﾋﾟｰ")
        copy();
    else if (key == u"貼り付け")
        paste();
    else if (key == u"太字")
        flip(key, &RichTextBox::selBold, &RichTextBox::setSelBold);
    else if (key == u"斜体")
        flip(key, &RichTextBox::selItalic, &RichTextBox::setSelItalic);
    else if (key == u"下線")
        flip(key, &RichTextBox::selUnderline, &RichTextBox::setSelUnderline);
    else if (key == u"左揃え")
        align(RichTextBox::AlignLeft);
    else if (key == u"中央揃え")
        align(RichTextBox::AlignCentre);
    else if (key == u"右揃え")
        align(RichTextBox::AlignRight);
}

void EditCommands::spellCheckClick(const QString &key)
{
    // Only the button keyed "Spell Check" reacts, and it only shows a notice; no checking is done.
    if (key != u"Spell Check")
        return;
    Dialogs::current().message(
        m_frame->window(),
        u"このバージョンではご利用できませんので、Microsoft Wordなどのスペルチェック機能をご利用ください。"_qs,
        applicationTitle);
}
