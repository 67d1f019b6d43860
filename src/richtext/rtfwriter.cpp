/*
 * Writes a document range as RTF through one Writer made for each call. Writer::run checks the
 * device, walks the range's fragments once to build the font and colour tables, writes the header
 * from them, then walks the same fragments again: each block opens with a \pard alignment, and
 * each fragment writes the control words that differ from WrittenState, then its escaped text.
 * Output gathers in m_out and reaches the device whenever it passes ChunkSize, and once more at
 * the end. The first failed write sets m_failed, after which every flush returns false without
 * writing. m_attributes caches each format's TextAttributes for both passes.
 */
#include "richtext/rtfwriter.h"

#include "richtext/rtfcodepage.h"
#include "richtext/textattributes.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

constexpr int JapaneseCodePage = 932;
// flush writes once m_out holds this many bytes; run reserves 4096 more so that a fragment running
// past the mark rarely needs the buffer to grow.
constexpr qsizetype ChunkSize = 1 << 20;

// Font names that are Japanese fonts even when written in Latin letters.
bool isJapaneseFontName(const QString &name)
{
    // Any character at or above 0x80 is enough for the name to count.
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return true;
    // Matched anywhere in the lowercased name, so "MS Gothic" matches through "gothic".
    static const char *const parts[]
        = {"mincho", "gothic", "meiryo", "cjk jp", "cjk",      "ipa",   "takao", "hiragino",
           "osaka",  "yu ",    "ume",    "vl ",    "sazanami", "kochi", "ms ui"};
    const QString lower = name.toLower();
    for (const char *part : parts)
        if (lower.contains(QLatin1StringView(part)))
            return true;
    return false;
}

bool hasJapaneseText(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges U+3000–U+9FFF (CJK symbols, kana, ideographs), U+F900–U+FAFF (compatibility
        // ideographs) and U+FF00–U+FFEF (half- and full-width forms).
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The state the RTF reader is in at the point written so far.
struct WrittenState
{
    // Font 0 matches the header's \deff0, and 24 half-points is 12 pt.
    int font = 0;
    int halfPoints = 24;
    // Colour 0 is the empty first entry of the colour table.
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int uc = 1;
};

// One writing of a document range: a first pass collects the font and colour tables, a
// second writes the paragraphs, each format change as the control words that differ.
class Writer
{
public:
    Writer(QIODevice *device, const QTextDocument *document, int from, int to)
        : m_device(device)
        , m_document(document)
        , m_from(from)
        , m_to(to)
        , m_page(RtfCodePage::forCodePage(JapaneseCodePage))
    {}

    bool run();
    QString error() const { return m_error; }

private:
    template<typename Visit>
    void forEachFragment(Visit visit);
    void collectTables();
    void writeHeader();
    void writeFormat(const TextAttributes &a);
    void writeText(QStringView text);
    void writeUnicode(char16_t unit, const char *fallback, int length);
    void writeNumber(qint64 value);
    const TextAttributes &attributesOf(const QTextFragment &fragment);
    void word(const char *text) { m_out.append(text); }
    bool flush(bool force);

    QIODevice *m_device;
    const QTextDocument *m_document;
    const int m_from;
    const int m_to;
    const RtfCodePage &m_page;
    QFont m_defaultFont;
    QByteArray m_out;
    QString m_error;
    bool m_failed = false;

    QStringList m_fonts;
    std::vector<bool> m_japaneseFont;
    QHash<QString, int> m_fontIndex;
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndex;
    QHash<int, TextAttributes> m_attributes; // by the document's format index
    WrittenState m_state;
};

// Calls visit once per block with an invalid fragment and an empty view, then once per fragment
// with its text clipped to [m_from, m_to). For example, with m_from 5 and m_to 12, a fragment at
// position 3 of length 6 gives start 5 and end 9, so the view is mid(2, 4).
template<typename Visit>
void Writer::forEachFragment(Visit visit)
{
    QTextBlock block = m_document->findBlock(m_from);
    const QTextBlock last = m_document->findBlock(m_to);
    while (block.isValid()) {
        visit(block, QTextFragment(), QStringView());
        const int blockStart = block.position();
        // blockStart + length − 1 is the block's separator, so a block counts as whole when all
        // its text lies inside the range and needs no clipping.
        const bool whole = blockStart >= m_from && blockStart + block.length() - 1 <= m_to;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString text = fragment.text();
            if (whole) {
                visit(block, fragment, QStringView(text));
                continue;
            }
            const int position = fragment.position();
            const int start = qMax(position, m_from);
            const int end = qMin(position + fragment.length(), m_to);
            if (start >= end)
                continue;
            visit(block, fragment, QStringView(text).mid(start - position, end - start));
        }
        if (block == last)
            break;
        block = block.next();
    }
}

// Keyed by the document's format index, so fragments sharing a format convert it to TextAttributes
// only once.
const TextAttributes &Writer::attributesOf(const QTextFragment &fragment)
{
    const int index = fragment.charFormatIndex();
    auto it = m_attributes.find(index);
    if (it == m_attributes.end())
        it = m_attributes.insert(index, TextAttributes::of(fragment.charFormat(), m_defaultFont));
    return it.value();
}

// Entry 0 is the default font, matching \deff0. A font is marked Japanese by its name or as soon
// as any text written in it holds Japanese characters, which decides its \fcharset. Colour indices
// start at 1 because the size is taken after the push.
void Writer::collectTables()
{
    m_fonts.append(m_defaultFont.family());
    m_fontIndex.insert(m_defaultFont.family(), 0);
    m_japaneseFont.push_back(isJapaneseFontName(m_defaultFont.family()));
    forEachFragment([this](const QTextBlock &, const QTextFragment &fragment, QStringView text) {
        if (!fragment.isValid())
            return;
        const TextAttributes &a = attributesOf(fragment);
        auto it = m_fontIndex.find(a.family);
        if (it == m_fontIndex.end()) {
            it = m_fontIndex.insert(a.family, int(m_fonts.size()));
            m_fonts.append(a.family);
            m_japaneseFont.push_back(isJapaneseFontName(a.family));
        }
        if (!m_japaneseFont[size_t(it.value())] && hasJapaneseText(text))
            m_japaneseFont[size_t(it.value())] = true;
        if (a.colour.isValid() && !m_colourIndex.contains(a.colour.rgb())) {
            m_colours.push_back(a.colour.rgb());
            m_colourIndex.insert(a.colour.rgb(), int(m_colours.size()));
        }
    });
}

// Fills the buffer from its end backwards; for example, −305 gives '5', '0', '3', then '-'.
void Writer::writeNumber(qint64 value)
{
    char buffer[24];
    int i = sizeof buffer;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(-value) : quint64(value);
    do {
        buffer[--i] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        buffer[--i] = '-';
    m_out.append(buffer + i, qsizetype(sizeof buffer) - i);
}

void Writer::writeHeader()
{
    word("{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        word("{\\f");
        writeNumber(i);
        word("\\fnil\\fcharset");
        writeNumber(m_japaneseFont[size_t(i)] ? 128 : 0);
        word(" ");
        // Names go in the font's own code page; a name it cannot hold goes as \uN.
        const QString &name = m_fonts.at(i);
        for (QChar c : name) {
            char bytes[2];
            const int n = m_page.encode(c.unicode(), bytes);
            // These characters would end or break the table entry, so they are dropped.
            if (c.unicode() == ';' || c.unicode() == '\\' || c.unicode() == '{'
                || c.unicode() == '}' || c.unicode() < 0x20) {
                continue;
            }
            if (c.unicode() < 0x80) {
                m_out.append(char(c.unicode()));
            } else if (n > 0 && m_japaneseFont[size_t(i)]) {
                for (int k = 0; k < n; ++k) {
                    m_out.append("\\'");
                    // Each byte becomes two lowercase hex digits, padded with a zero.
                    m_out.append(QByteArray::number(uchar(bytes[k]), 16).rightJustified(2, '0'));
                }
            } else {
                writeUnicode(c.unicode(), "?", 1);
            }
        }
        word(";}");
    }
    word("}\n{\\colortbl;");
    for (QRgb rgb : m_colours) {
        word("\\red");
        writeNumber(qRed(rgb));
        word("\\green");
        writeNumber(qGreen(rgb));
        word("\\blue");
        writeNumber(qBlue(rgb));
        word(";");
    }
    // Sets font 0 for double-byte text, then switches back to the low-ANSI font.
    word("}\n\\dbch\\af0\\loch\n");
}

// Writes only the words that differ from m_state and then updates it. A space follows the words so
// the text after them is not read as part of the last word; for example, bold text after plain
// text writes "\b ".
void Writer::writeFormat(const TextAttributes &a)
{
    WrittenState &s = m_state;
    const qsizetype before = m_out.size();
    const int font = m_fontIndex.value(a.family, 0);
    if (font != s.font) {
        // The font of Japanese text too, for programs that keep one per script.
        word("\\f");
        writeNumber(font);
        word("\\dbch\\af");
        writeNumber(font);
        word("\\loch");
        s.font = font;
    }
    // For example, 10.5 pt becomes 21 half-points; the value is kept within 1 and 3276.
    const int halfPoints = qBound(1, qRound(a.pointSize * 2), 3276);
    if (halfPoints != s.halfPoints) {
        word("\\fs");
        writeNumber(halfPoints);
        s.halfPoints = halfPoints;
    }
    if (a.bold != s.bold) {
        word(a.bold ? "\\b" : "\\b0");
        s.bold = a.bold;
    }
    if (a.italic != s.italic) {
        word(a.italic ? "\\i" : "\\i0");
        s.italic = a.italic;
    }
    if (a.underline != s.underline) {
        word(a.underline ? "\\ul" : "\\ulnone");
        s.underline = a.underline;
    }
    if (a.strike != s.strike) {
        word(a.strike ? "\\strike" : "\\strike0");
        s.strike = a.strike;
    }
    // A colour that is invalid or missing from the table is written as 0.
    const int colour = a.colour.isValid() ? m_colourIndex.value(a.colour.rgb(), 0) : 0;
    if (colour != s.colour) {
        word("\\cf");
        writeNumber(colour);
        s.colour = colour;
    }
    if (m_out.size() != before)
        m_out.append(' ');
}

void Writer::writeUnicode(char16_t unit, const char *fallback, int length)
{
    if (m_state.uc != length) {
        word("\\uc");
        writeNumber(length);
        m_state.uc = length;
    }
    word("\\u");
    writeNumber(unit >= 0x8000 ? int(unit) - 0x10000 : int(unit));
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < length; ++i) {
        const uchar b = uchar(fallback[i]);
        if (b >= 0x80 || b == '\\' || b == '{' || b == '}') {
            const char escaped[4] = {'\\', '\'', hex[b >> 4], hex[b & 15]};
            m_out.append(escaped, 4);
        } else {
            m_out.append(char(b));
        }
    }
}

void Writer::writeText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}')
                m_out.append('\\');
            m_out.append(char(u));
            continue;
        }
        switch (u) {
        case u'\t':
            word("\\tab ");
            continue;
        // Line separators become \line, so paragraphs come only from blocks.
        case u'\u2028':
        case u'\n':
        case u'\r':
            word("\\line ");
            continue;
        case u'\u00A0':
            word("\\~");
            continue;
        case u'\u00AD':
            word("\\-");
            continue;
        case u'\u2011':
            word("\\_");
            continue;
        case u'\uFFFC': // an embedded object has no text
        case u'\uFDD0': // frame markers
        case u'\uFDD1':
            continue;
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (QChar::isSurrogate(u)) {
            // Both halves of a pair, each with "?" for programs that read no \uN.
            writeUnicode(u, "?", 1);
            continue;
        }
        char bytes[2];
        // encode returns the byte count, or 0 when code page 932 lacks the character, which then
        // falls back to "?".
        const int n = m_page.encode(u, bytes);
        if (n > 0)
            writeUnicode(u, bytes, n);
        else
            writeUnicode(u, "?", 1);
    }
}

bool Writer::flush(bool force)
{
    if (m_failed)
        return false;
    if (!force && m_out.size() < ChunkSize)
        return true;
    if (!m_out.isEmpty()) {
        const qint64 written = m_device->write(m_out);
        // A short write counts as a failure, and a generic message covers devices that report no
        // error string.
        if (written != m_out.size()) {
            m_failed = true;
            m_error = m_device->errorString();
            if (m_error.isEmpty())
                m_error = QStringLiteral("The data could not be written");
            return false;
        }
    }
    m_out.clear();
    return true;
}

bool Writer::run()
{
    if (!m_device || !m_device->isWritable()) {
        m_error = QStringLiteral("The device is not open for writing");
        return false;
    }
    // Read before collectTables, because font entry 0 and TextAttributes::of both depend on it.
    m_defaultFont = m_document->defaultFont();
    m_out.reserve(ChunkSize + 4096);
    collectTables();
    writeHeader();

    // Stays invalid until the first block, so \par goes before every block except the first.
    QTextBlock current;
    forEachFragment([&](const QTextBlock &block, const QTextFragment &fragment, QStringView text) {
        if (!fragment.isValid()) {
            // A new paragraph: close the previous one and give this one its alignment.
            if (current.isValid())
                word("\\par\n");
            current = block;
            const Qt::Alignment alignment = block.blockFormat().alignment();
            // Right is tested first, then centre, then justify; anything else is written as left.
            const int code = (alignment & Qt::AlignRight)     ? 1
                             : (alignment & Qt::AlignHCenter) ? 2
                             : (alignment & Qt::AlignJustify) ? 3
                                                              : 0;
            static const char *const words[]
                = {"\\pard\\ql ", "\\pard\\qr ", "\\pard\\qc ", "\\pard\\qj "};
            word(words[code]);
            flush(false);
            return;
        }
        writeFormat(attributesOf(fragment));
        writeText(text);
        flush(false);
    });
    // The closing \par ends the last paragraph, so the reader gets one paragraph per block.
    if (current.isValid())
        word("\\par\n");
    word("}\n");
    return flush(true);
}

} // namespace

bool RtfWriter::write(QIODevice *device, const QTextDocument *document)
{
    // characterCount includes the final paragraph separator, which the end position leaves out.
    return write(device, document, 0, qMax(0, document->characterCount() - 1));
}

bool RtfWriter::write(QIODevice *device, const QTextDocument *document, int from, int to)
{
    m_errorString.clear();
    if (!document) {
        m_errorString = QStringLiteral("No document to write");
        return false;
    }
    // For example, on a document of 50 characters, from −3 and to 1000 become 0 and 49.
    const int end = qMax(0, document->characterCount() - 1);
    from = qBound(0, from, end);
    to = qBound(from, to, end);
    Writer writer(device, document, from, to);
    if (!writer.run()) {
        m_errorString = writer.error();
        return false;
    }
    return true;
}

// Errors are dropped; a null document gives an empty array.
QByteArray RtfWriter::toRtf(const QTextDocument *document)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    RtfWriter().write(&buffer, document);
    return data;
}

QByteArray RtfWriter::toRtf(const QTextCursor &selection)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // An empty selection still writes the header and one empty paragraph, because the block
    // holding the cursor is visited.
    if (selection.document())
        RtfWriter().write(&buffer, selection.document(), selection.selectionStart(),
                          selection.selectionEnd());
    return data;
}
