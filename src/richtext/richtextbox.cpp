/*
 * Implements RichTextBox on QTextEdit. It reads selection attributes by walking the text fragments
 * of the selection, and applies new ones by merging character formats. Text moves in and out as
 * RTF through RtfReader and RtfWriter, for files, the clipboard and whole-text replacement.
 * noteCursor folds two editor signals into one selChange, and m_replacingText silences it while
 * setTextRtf rebuilds the document. The file methods reset m_errorString, m_fileFailed and
 * m_systemError, then fill them on failure.
 */
#include "richtext/richtextbox.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textattributes.h"

#include <QFile>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cerrno>

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Both signals lead to noteCursor, which drops any repeat, so a single mouse selection that
    // raises both is reported once.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::noteCursor);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::noteCursor);
}

// One notification per change, however many of the editor's own signals it raises.
void RichTextBox::noteCursor()
{
    const QTextCursor cursor = textCursor();
    if (cursor.anchor() == m_lastAnchor && cursor.position() == m_lastPosition)
        return;
    // Recorded even while the text is being replaced, so the cursor reset at the start of the text
    // is not reported later as a change.
    m_lastAnchor = cursor.anchor();
    m_lastPosition = cursor.position();
    if (!m_replacingText)
        emit selChange();
}

template<typename Value, typename Get>
std::optional<Value> RichTextBox::selectionValue(Get get) const
{
    const QTextCursor cursor = textCursor();
    const QFont defaultFont = document()->defaultFont();
    // With no selection, the answer is the format for text typed next, resolved against the
    // document's default font.
    if (!cursor.hasSelection())
        return get(TextAttributes::of(currentCharFormat(), defaultFont));

    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<Value> value;
    // Visits every block from the one holding the selection start until a block begins at or after
    // the selection end.
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments lying wholly outside [start, end). For a selection from 5 to 9, a
            // fragment at 0 of length 5 ends at 5 and is skipped; one at 8 of length 4 overlaps
            // and counts.
            if (!fragment.isValid() || fragment.position() >= end
                || fragment.position() + fragment.length() <= start)
                continue;
            const Value v = get(TextAttributes::of(fragment.charFormat(), defaultFont));
            // The first fragment sets the value, and the first that differs returns "mixed" at
            // once; only operator== is needed on Value.
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    // A selection of paragraph marks only has the format at the insertion point.
    if (!value)
        return get(TextAttributes::of(currentCharFormat(), defaultFont));
    return value;
}

std::optional<bool> RichTextBox::selBold() const
{
    return selectionValue<bool>([](const TextAttributes &a) { return a.bold; });
}

std::optional<bool> RichTextBox::selItalic() const
{
    return selectionValue<bool>([](const TextAttributes &a) { return a.italic; });
}

std::optional<bool> RichTextBox::selUnderline() const
{
    return selectionValue<bool>([](const TextAttributes &a) { return a.underline; });
}

std::optional<bool> RichTextBox::selStrikeOut() const
{
    return selectionValue<bool>([](const TextAttributes &a) { return a.strike; });
}

std::optional<QString> RichTextBox::selFontName() const
{
    return selectionValue<QString>([](const TextAttributes &a) { return a.family; });
}

std::optional<double> RichTextBox::selFontSize() const
{
    return selectionValue<double>([](const TextAttributes &a) { return a.pointSize; });
}

std::optional<QColor> RichTextBox::selColor() const
{
    return selectionValue<QColor>([](const TextAttributes &a) { return a.colour; });
}

std::optional<int> RichTextBox::selAlignment() const
{
    const QTextCursor cursor = textCursor();
    // Without a selection, both are the paragraph holding the insertion point, so the loop runs
    // once.
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    std::optional<int> value;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        // A paragraph with no horizontal alignment bit counts as left.
        int code = AlignLeft;
        if (alignment & Qt::AlignRight)
            code = AlignRight;
        else if (alignment & Qt::AlignHCenter)
            code = AlignCentre;
        else if (alignment & Qt::AlignJustify)
            code = -1; // justified text is none of the three
        if (!value)
            value = code;
        else if (*value != code)
            return std::nullopt;
        if (block == last)
            break;
    }
    // Justified paragraphs give -1, so any justified paragraph ends in no value: by a mismatch, or
    // here when all are justified.
    if (value && *value < 0)
        return std::nullopt;
    return value;
}

// QTextEdit applies the change to the selection, or without one to the text typed next.
void RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat format;
    // Any weight is set to either Bold or Normal.
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void RichTextBox::setSelItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeFormat(format);
}

void RichTextBox::setSelUnderline(bool underline)
{
    QTextCharFormat format;
    format.setFontUnderline(underline);
    mergeFormat(format);
}

void RichTextBox::setSelStrikeOut(bool strikeOut)
{
    QTextCharFormat format;
    format.setFontStrikeOut(strikeOut);
    mergeFormat(format);
}

void RichTextBox::setSelAlignment(int code)
{
    switch (code) {
    case AlignLeft:
        // AlignAbsolute keeps left and right from swapping in right-to-left text.
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case AlignRight:
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case AlignCentre:
        setAlignment(Qt::AlignHCenter);
        break;
    default:
        break;
    }
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    mergeFormat(format);
}

void RichTextBox::setSelFontSize(double points)
{
    // Rejects zero, negative sizes and NaN alike; the negated comparison is what catches NaN.
    if (!(points > 0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

void RichTextBox::setSelColor(const QColor &colour)
{
    QTextCharFormat format;
    // An invalid colour sets an empty brush, which the header's selColor reports as the automatic
    // colour.
    if (colour.isValid())
        format.setForeground(colour);
    else
        format.setForeground(QBrush()); // back to the automatic colour
    mergeFormat(format);
}

int RichTextBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    // Counted in document positions, where each paragraph break takes one position.
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString RichTextBox::selText() const
{
    // selectedText marks paragraph breaks with U+2029 and line breaks with U+2028; both become
    // "\n".
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QByteArray RichTextBox::selRtf() const
{
    return RtfWriter::toRtf(textCursor());
}

bool RichTextBox::setSelRtf(const QByteArray &rtf)
{
    QTextCursor cursor = textCursor();
    RtfReader reader;
    // The reader works on a copy of the cursor. On failure, the box's cursor is left as it was and
    // the reader's message is kept.
    if (!reader.insert(rtf, cursor)) {
        m_errorString = reader.errorString();
        return false;
    }
    // The cursor, as the reader left it, becomes the box's cursor.
    setTextCursor(cursor);
    return true;
}

QByteArray RichTextBox::textRtf() const
{
    return RtfWriter::toRtf(document());
}

bool RichTextBox::setTextRtf(const QByteArray &rtf)
{
    RtfReader reader;
    reader.setProgressHandler(m_loadProgress);
    // Turning undo off also clears the undo stack, so the loaded text cannot be undone back to the
    // previous one; the earlier setting is restored afterwards.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    m_replacingText = true;
    const bool ok = reader.read(rtf, document());
    if (ok)
        setTextCursor(QTextCursor(document()));
    m_replacingText = false;
    document()->setUndoRedoEnabled(undo);
    if (!ok) {
        m_errorString = reader.errorString();
        return false;
    }
    // A freshly read text counts as unmodified.
    document()->setModified(false);
    return true;
}

void RichTextBox::setRightMargin(int pixels)
{
    // A negative margin is clamped to 0, which wraps at the widget's edge.
    m_rightMargin = qMax(0, pixels);
    if (m_rightMargin == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(m_rightMargin);
    }
}

bool RichTextBox::loadFile(const QString &path)
{
    m_fileFailed = false;
    m_systemError = 0;
    const auto fileFailed = [this](const QFile &file) {
        // errno is read right after the failing call; it was set to 0 beforehand, so a stale value
        // is not reported.
        m_systemError = errno;
        m_fileFailed = true;
        m_errorString = file.errorString();
        return false;
    };
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fileFailed(file);
    const QByteArray data = file.readAll();
    // readAll may return partial data, so the device error is checked before the data is treated
    // as text.
    if (file.error() != QFileDevice::NoError)
        return fileFailed(file);
    // A text that fails to parse leaves m_fileFailed false, so callers can tell it apart from a
    // file error.
    return setTextRtf(data);
}

bool RichTextBox::saveFile(const QString &path)
{
    m_fileFailed = false;
    m_systemError = 0;
    const auto fileFailed = [this](const QString &why) {
        m_systemError = errno;
        m_fileFailed = true;
        m_errorString = why;
        return false;
    };
    // The text goes to a temporary file beside the target, which replaces the target only
    // when everything has been written.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileFailed(file.errorString());
    RtfWriter writer;
    if (!writer.write(&file, document())) {
        fileFailed(writer.errorString());
        // Discards the temporary file, so the target is never replaced with partly written text.
        file.cancelWriting();
        return false;
    }
    // Reset again, so that systemError reflects the commit rather than an earlier call.
    errno = 0;
    if (!file.commit())
        return fileFailed(file.errorString());
    return true;
}

void RichTextBox::printText(QPagedPaintDevice *device) const
{
    if (!device)
        return;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // The selection is copied into a temporary document with the same default font, so
        // unformatted text prints in the box's font.
        QTextDocument selection;
        selection.setDefaultFont(document()->defaultFont());
        QTextCursor(&selection).insertFragment(cursor.selection());
        selection.print(device);
    } else {
        document()->print(device);
    }
}

QByteArray RichTextBox::richTextOf(const QMimeData *data)
{
    if (!data)
        return {};
    // The first format present wins, in this order, so "text/rtf" is preferred.
    for (const QString &type : {rtfMimeType(), u"text/richtext"_qs, u"application/rtf"_qs}) {
        if (data->hasFormat(type))
            return data->data(type);
    }
    return {};
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Only RTF can be pasted or dropped; data that holds just plain text or HTML is refused.
    return !richTextOf(source).isEmpty();
}

// The clipboard carries rich text only, written as "text/rtf": no plain text and no HTML.
QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setData(rtfMimeType(), selRtf());
    return data;
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    const QByteArray rtf = richTextOf(source);
    // A failed insert changes nothing; its message stays available through errorString().
    if (!rtf.isEmpty())
        setSelRtf(rtf);
}
