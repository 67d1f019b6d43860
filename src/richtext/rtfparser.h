#pragma once

#include "richtext/rtfcodepage.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTextCursor>
#include <QTextFormat>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

// The inside of RtfReader: the control words it knows, the state of a group, and the parser that
// reads RTF data into a document through a cursor. rtfwords.cpp holds the table of control words,
// rtfparser.cpp the loop over the bytes with its groups and control words, rtftext.cpp what
// becomes text: code pages, runs and their formats, paragraphs, fonts and colours.
namespace RtfParsing {

// The control words the reader acts on; every other word is passed over.
enum class Word {
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    SkipDestination,
    FieldResult,
    Upr,
    Ud,
    Font,
    AssociatedFont,
    AssociatedSize,
    AssociatedBold,
    AssociatedItalic,
    RightToLeft,
    LeftToRight,
    ListText,
    FontCharset,
    CodePage,
    Red,
    Green,
    Blue,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Colour,
    Hidden,
    Loch,
    Hich,
    Dbch,
    Par,
    Pard,
    AlignLeft,
    AlignRight,
    AlignCentre,
    AlignJustify,
    Line,
    Tab,
    Page,
    Sect,
    Cell,
    Row,
    Unicode,
    UnicodeSkip,
    Bin,
    Character, // a word that stands for one character (\emdash, \bullet, ...)
};

struct WordInfo
{
    Word word;
    char16_t character = 0;
};

// The table of the control words the reader acts on, by name.
const std::unordered_map<std::string_view, WordInfo> &words();

enum class Destination : quint8 { Text, Skip, FontTable, ColorTable };
// Which characters the associated formats (\af, \afs, \ab, \ai) describe: after \dbch those
// of double-byte (Japanese) text, after \rtlch those of right-to-left text, which is not shown.
enum class CharMode : quint8 { None, Loch, Hich, Dbch, RightToLeft };

// The character properties that become the text's format.
struct CharProps
{
    int font = -1; // font number; -1 is the document's default font
    int halfPoints = 24;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharProps &) const = default;
};

inline size_t qHash(const CharProps &p, size_t seed = 0)
{
    return qHashMulti(seed, p.font, p.halfPoints, p.colour, p.bold, p.italic, p.underline,
                      p.strike);
}

// What one group holds; a new group starts as a copy of the enclosing one.
struct GroupState
{
    CharProps chr;
    // Formats of double-byte text written after \dbch; -1: the same as chr.
    int dbchFont = -1;
    int dbchHalfPoints = -1;
    qint8 dbchBold = -1;
    qint8 dbchItalic = -1;
    int uc = 1;
    int align = 0; // 0 left, 1 right, 2 centre, 3 justified
    Destination destination = Destination::Text;
    CharMode mode = CharMode::None;
    bool hidden = false;
    bool ignorable = false; // \* seen: an unknown destination word skips the group
    bool upr = false;       // inside \upr: subgroups are the ANSI version unless they are \ud
    bool uprChild = false;
    bool listText = false; // the number or bullet of a list item
};

struct FontInfo
{
    QString name;
    int codePage = 0;      // 0: the document's code page
    bool defined = false;  // a slot of the font list that a table entry filled
    bool inFormat = false; // a format naming the font has been made
    QStringList families;  // the name as a format's font families, made with the first format
};

// One reading of RTF data: a loop over the bytes with a stack of group states (no recursion,
// so nesting depth costs no call stack), writing text runs through the cursor as their format
// changes.
class Parser
{
public:
    Parser(const QByteArray &data, QTextCursor &cursor, bool wholeDocument,
           const std::function<void()> &progress)
        : m_data(data)
        , m_cursor(cursor)
        , m_wholeDocument(wholeDocument)
        , m_progress(progress)
    {}

    void run();

private:
    GroupState &state() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view name, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(uchar byte);
    void emitByte(uchar byte);
    void emitUnit(char16_t unit);
    void emitSpecial(char16_t unit);
    void appendUnit(char16_t unit);
    void flushLead();
    void flushRun();
    void paragraph(bool pageBreak);
    void startPendingParagraph();
    void setBlockAlignment(int align, bool pageBreak);
    void commitFont();
    FontInfo *font(int number);
    void commitColour();
    const RtfCodePage &currentPage();
    const RtfCodePage &pageFor(int codePage);
    int currentFont() const;
    CharProps currentProps() const;
    const QTextCharFormat &formatFor(const CharProps &props);
    const QTextBlockFormat &blockFormatFor(int align);
    bool consumeSkip();

    const QByteArray &m_data;
    QTextCursor &m_cursor;
    const bool m_wholeDocument;
    const std::function<void()> &m_progress;
    qsizetype m_pos = 0;

    std::vector<GroupState> m_stack;
    int m_overflow = 0; // groups opened beyond MaxDepth and not yet closed

    int m_docCodePage = 1252;
    const RtfCodePage *m_page = nullptr;
    int m_pageNumber = 0;
    int m_defaultFont = -1;
    // The fonts by number: numbers up to a few times the count of fonts in a list, the rest
    // (a file that numbers its fonts sparsely) in a hash.
    std::vector<FontInfo> m_fontList;
    QHash<int, FontInfo> m_sparseFonts;
    int m_fontCount = 0;
    std::vector<QColor> m_colours; // index 0 may be invalid: the automatic colour

    // The font table entry being read.
    int m_entryFont = -1;
    int m_entryCharset = -1;
    int m_entryCodePage = 0;
    QByteArray m_entryBytes;
    QString m_entryName;
    // The colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    int m_skip = 0;  // fallback characters still to pass over after \uN
    int m_lead = -1; // a lead byte waiting for its trail byte
    const RtfCodePage *m_leadPage = nullptr;
    bool m_leadRaw = false; // the lead byte stood in the file as it is, not as \'hh
    bool m_rawByte = false; // the byte being read stands in the file as it is
    char16_t m_highSurrogate = 0;

    QString m_run;
    CharProps m_runProps;
    bool m_runPropsValid = false;
    // Character formats by their properties, and the same without a font name (font -1).
    static constexpr qsizetype MaxKeptFormats = 4096;
    QHash<CharProps, QTextCharFormat> m_formats;
    QHash<CharProps, QTextCharFormat> m_unnamedFormats;
    // The format of a font's first run, made in place rather than kept: a file with many fonts
    // uses most of them once. `m_firstBase` is the format without a font it was made from.
    QTextCharFormat m_firstFormat;
    CharProps m_firstBase;
    bool m_firstMade = false;
    QTextBlockFormat m_blockFormats[4];
    bool m_blockFormatsMade = false;

    bool m_pendingParagraph = false;
    int m_pendingAlign = 0;
    bool m_pendingBreak = false;
    int m_blockAlign = 0;
};

inline int alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

inline Qt::Alignment alignmentOf(int align)
{
    switch (align) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace RtfParsing
