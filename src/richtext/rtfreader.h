#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <functional>

class QIODevice;
class QTextCursor;
class QTextDocument;

// Reads Rich Text Format into a QTextDocument: a whole file, or a clipboard text inserted at a
// cursor. Reads text, paragraphs and their alignment, and the character formats bold, italic,
// underline, strike-out, font name, size and colour; everything else an RTF file may hold is
// passed over. Damaged files load as far as they can be read; only input that is not RTF at
// all (or a device that cannot be read) fails, with errorString() saying why.
class RtfReader
{
public:
    // Groups nested deeper than this are read as part of the deepest group kept.
    static constexpr int MaxDepth = 256;
    // The character formats the reader makes hold their font name a second time, as a plain
    // string under this property. QTextDocument finds a format in its table by a hash in which
    // a list of font names counts by its type alone, so formats that differ only in font would
    // all share one hash and every new one would be compared with all the earlier ones: a file
    // with many fonts would load in time growing with the square of their number.
    static constexpr int FontNameKey = QTextFormat::UserProperty + 0x52;

    // Replaces the document's content. The document is left untouched when reading fails.
    bool read(QIODevice *device, QTextDocument *document);
    bool read(const QByteArray &data, QTextDocument *document);
    // Inserts at the cursor (after removing its selection) and leaves the cursor after the
    // inserted text.
    //
    // In both cases the paragraph mark that ends the data closes the last paragraph rather
    // than starting an empty one, as other programs read it; RtfWriter writes one after
    // every paragraph, so text round-trips paragraph for paragraph.
    bool insert(const QByteArray &data, QTextCursor &cursor);

    QString errorString() const { return m_errorString; }

    // Called after every ProgressStep bytes read, so that a long read can let its caller keep
    // the windows painted. The handler must not touch the document being read.
    static constexpr qsizetype ProgressStep = 256 * 1024;
    void setProgressHandler(std::function<void()> handler) { m_progress = std::move(handler); }

private:
    bool parse(const QByteArray &data, QTextCursor &cursor, bool wholeDocument);

    QString m_errorString;
    std::function<void()> m_progress;
};
