#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextCursor;
class QTextDocument;

// Writes a QTextDocument, or a part of one, as Rich Text Format that word processors read:
// Japanese code page 932 as the document's ANSI page, a font table (Japanese fonts with
// charset 128 and their names in Shift-JIS), a colour table, the character formats bold,
// italic, underline, strike-out, font, size and colour, paragraph alignment, line breaks and
// tabs. Every non-ASCII character is written as \uN followed by its code page 932 bytes (or
// "?") for programs that do not read \uN.
class RtfWriter
{
public:
    bool write(QIODevice *device, const QTextDocument *document);
    // Characters from position `from` up to `to` (a cursor's selection).
    bool write(QIODevice *device, const QTextDocument *document, int from, int to);

    static QByteArray toRtf(const QTextDocument *document);
    static QByteArray toRtf(const QTextCursor &selection);

    QString errorString() const { return m_errorString; }

private:
    QString m_errorString;
};
