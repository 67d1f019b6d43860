#include "rtfreader.h"

#include "rtfcodepage.h"

#include <QColor>
#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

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

const std::unordered_map<std::string_view, WordInfo> &words()
{
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t{
            {"rtf", {Word::Rtf}},
            {"ansi", {Word::Ansi}},
            {"mac", {Word::Mac}},
            {"pc", {Word::Pc}},
            {"pca", {Word::Pca}},
            {"ansicpg", {Word::AnsiCpg}},
            {"deff", {Word::Deff}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColorTable}},
            {"fldrslt", {Word::FieldResult}},
            {"upr", {Word::Upr}},
            {"ud", {Word::Ud}},
            {"f", {Word::Font}},
            {"af", {Word::AssociatedFont}},
            {"afs", {Word::AssociatedSize}},
            {"ab", {Word::AssociatedBold}},
            {"ai", {Word::AssociatedItalic}},
            {"rtlch", {Word::RightToLeft}},
            {"ltrch", {Word::LeftToRight}},
            {"listtext", {Word::ListText}},
            {"pntext", {Word::ListText}},
            {"fcharset", {Word::FontCharset}},
            {"cpg", {Word::CodePage}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"plain", {Word::Plain}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ul", {Word::Underline}},
            {"uld", {Word::Underline}},
            {"uldash", {Word::Underline}},
            {"uldashd", {Word::Underline}},
            {"uldashdd", {Word::Underline}},
            {"uldb", {Word::Underline}},
            {"ulhwave", {Word::Underline}},
            {"ulldash", {Word::Underline}},
            {"ulth", {Word::Underline}},
            {"ulthd", {Word::Underline}},
            {"ulthdash", {Word::Underline}},
            {"ulthdashd", {Word::Underline}},
            {"ulthdashdd", {Word::Underline}},
            {"ulthldash", {Word::Underline}},
            {"ululdbwave", {Word::Underline}},
            {"ulw", {Word::Underline}},
            {"ulwave", {Word::Underline}},
            {"ulnone", {Word::UnderlineNone}},
            {"strike", {Word::Strike}},
            {"striked", {Word::Strike}},
            {"fs", {Word::FontSize}},
            {"cf", {Word::Colour}},
            {"v", {Word::Hidden}},
            {"loch", {Word::Loch}},
            {"hich", {Word::Hich}},
            {"dbch", {Word::Dbch}},
            {"par", {Word::Par}},
            {"pard", {Word::Pard}},
            {"ql", {Word::AlignLeft}},
            {"qr", {Word::AlignRight}},
            {"qc", {Word::AlignCentre}},
            {"qj", {Word::AlignJustify}},
            {"qd", {Word::AlignJustify}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"page", {Word::Page}},
            {"sect", {Word::Sect}},
            {"cell", {Word::Cell}},
            {"nestcell", {Word::Cell}},
            {"row", {Word::Row}},
            {"nestrow", {Word::Row}},
            {"u", {Word::Unicode}},
            {"uc", {Word::UnicodeSkip}},
            {"bin", {Word::Bin}},
            {"emdash", {Word::Character, u'\u2014'}},
            {"endash", {Word::Character, u'\u2013'}},
            {"emspace", {Word::Character, u'\u2003'}},
            {"enspace", {Word::Character, u'\u2002'}},
            {"qmspace", {Word::Character, u'\u2005'}},
            {"bullet", {Word::Character, u'\u2022'}},
            {"lquote", {Word::Character, u'\u2018'}},
            {"rquote", {Word::Character, u'\u2019'}},
            {"ldblquote", {Word::Character, u'\u201C'}},
            {"rdblquote", {Word::Character, u'\u201D'}},
            {"zwj", {Word::Character, u'\u200D'}},
            {"zwnj", {Word::Character, u'\u200C'}},
            {"zwbo", {Word::Character, u'\u200B'}},
        };
        // Destinations whose content is not text of the document.
        for (std::string_view name : {"info",
                                      "stylesheet",
                                      "listtable",
                                      "listoverridetable",
                                      "pict",
                                      "object",
                                      "objdata",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "fldinst",
                                      "themedata",
                                      "colorschememapping",
                                      "datastore",
                                      "latentstyles",
                                      "xmlnstbl",
                                      "rsidtbl",
                                      "generator",
                                      "revtbl",
                                      "filetbl",
                                      "footnote",
                                      "annotation",
                                      "atnid",
                                      "atnauthor",
                                      "atndate",
                                      "atnref",
                                      "atrfstart",
                                      "atrfend",
                                      "bkmkstart",
                                      "bkmkend",
                                      "nonshppict",
                                      "shp",
                                      "shpinst",
                                      "shprslt",
                                      "pgdsctbl",
                                      "falt",
                                      "panose",
                                      "fname",
                                      "mmathPr",
                                      "docvar",
                                      "userprops",
                                      "template",
                                      "listpicture",
                                      "ftnsep",
                                      "ftnsepc",
                                      "aftnsep",
                                      "aftnsepc",
                                      "xe",
                                      "tc",
                                      "txe",
                                      "rxe",
                                      "pn",
                                      "pnseclvl",
                                      "fchars",
                                      "lchars",
                                      "wgrffmtfilter",
                                      "xmlopen",
                                      "protusertbl",
                                      "pgptbl",
                                      "author",
                                      "operator",
                                      "title",
                                      "subject",
                                      "keywords",
                                      "comment",
                                      "doccomm",
                                      "company",
                                      "hlinkbase",
                                      "category",
                                      "manager",
                                      "passwordhash",
                                      "blipuid",
                                      "leveltext",
                                      "levelnumbers",
                                      "listname",
                                      "ftncn",
                                      "aftncn",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldsprops",
                                      "oldtprops",
                                      "mhtmltag",
                                      "htmltag",
                                      "background",
                                      "formfield",
                                      "datafield",
                                      "ffdeftext",
                                      "ffname",
                                      "ffformat",
                                      "ffhelptext",
                                      "ffstattext",
                                      "ffentrymcr",
                                      "ffexitmcr",
                                      "ffl",
                                      "nesttableprops",
                                      "nonesttables",
                                      "sp",
                                      "sn",
                                      "sv",
                                      "dptxbxtext",
                                      "do",
                                      "macpict",
                                      "wmetafile",
                                      "dibitmap",
                                      "wbitmap",
                                      "pntxta",
                                      "pntxtb",
                                      "expandedcolortbl",
                                      "listoverride",
                                      "tcn",
                                      "defchp",
                                      "defpap",
                                      "mailmerge",
                                      "ebcstart",
                                      "ebcend",
                                      "xform",
                                      "private",
                                      "svb",
                                      "staticval"}) {
            t.emplace(name, WordInfo{Word::SkipDestination});
        }
        return t;
    }();
    return table;
}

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

size_t qHash(const CharProps &p, size_t seed = 0)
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
    int codePage = 0; // 0: the document's code page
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
    QHash<int, FontInfo> m_fonts;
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
    QTextBlockFormat m_blockFormats[4];
    bool m_blockFormatsMade = false;

    bool m_pendingParagraph = false;
    int m_pendingAlign = 0;
    bool m_pendingBreak = false;
    int m_blockAlign = 0;
};

int alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

Qt::Alignment alignmentOf(int align)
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

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void Parser::run()
{
    m_stack.reserve(64);
    m_stack.emplace_back();
    m_blockAlign = alignOf(m_cursor.blockFormat().alignment());
    const char *data = m_data.constData();
    const qsizetype size = m_data.size();

    // The opening brace of the document has been checked by the caller.
    m_pos = 1;
    qsizetype nextProgress = m_progress ? RtfReader::ProgressStep : size;
    while (m_pos < size) {
        if (m_pos >= nextProgress) {
            nextProgress = m_pos + RtfReader::ProgressStep;
            m_progress();
        }
        const char c = data[m_pos];
        if (m_lead >= 0 && m_leadRaw && (c == '\\' || c == '{' || c == '}')) {
            // Some programs write Shift-JIS bytes as they are; a second byte 5C, 7B or 7D
            // after a lead byte written that way belongs to its character.
            ++m_pos;
            textByte(uchar(c));
            continue;
        }
        switch (c) {
        case '{':
            ++m_pos;
            openGroup();
            break;
        case '}':
            ++m_pos;
            closeGroup();
            break;
        case '\\': {
            ++m_pos;
            if (m_pos >= size)
                break;
            const char next = data[m_pos];
            if (!isLetter(next)) {
                ++m_pos;
                controlSymbol(next);
                break;
            }
            const qsizetype start = m_pos;
            while (m_pos < size && isLetter(data[m_pos]))
                ++m_pos;
            const std::string_view name(data + start, size_t(m_pos - start));
            bool negative = false;
            bool hasParam = false;
            qint64 value = 0;
            if (m_pos < size && data[m_pos] == '-' && m_pos + 1 < size
                && isDigit(data[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            while (m_pos < size && isDigit(data[m_pos])) {
                hasParam = true;
                if (value < 100000000000LL)
                    value = value * 10 + (data[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos < size && data[m_pos] == ' ')
                ++m_pos;
            if (negative)
                value = -value;
            value = qBound(qint64(std::numeric_limits<int>::min()), value,
                           qint64(std::numeric_limits<int>::max()));
            controlWord(name, hasParam, int(value));
            break;
        }
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default: {
            // A run of plain ASCII text goes in one piece when nothing waits on single bytes.
            if (state().destination == Destination::Text && m_skip == 0 && m_lead < 0
                && !state().hidden && m_highSurrogate == 0 && uchar(c) >= 0x20 && uchar(c) < 0x80) {
                qsizetype end = m_pos + 1;
                while (end < size) {
                    const uchar b = uchar(data[end]);
                    if (b < 0x20 || b >= 0x80 || b == '{' || b == '}' || b == '\\')
                        break;
                    ++end;
                }
                const CharProps props = currentProps();
                if (!m_runPropsValid || !(m_runProps == props)) {
                    flushRun();
                    m_runProps = props;
                    m_runPropsValid = true;
                }
                m_run.append(QLatin1StringView(data + m_pos, end - m_pos));
                m_pos = end;
                break;
            }
            ++m_pos;
            if (c == '\t')
                controlWord("tab", false, 0);
            else if (c != 0) {
                m_rawByte = true;
                textByte(uchar(c));
                m_rawByte = false;
            }
            break;
        }
        }
    }

    flushLead();
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendUnit(u'\uFFFD');
    }
    flushRun();
    // The paragraph mark that ends the data closes the last paragraph; text after the last
    // mark forms a paragraph of its own that takes the alignment in force at the end.
    if (m_wholeDocument) {
        if (m_pendingParagraph)
            setBlockAlignment(m_pendingAlign, m_pendingBreak);
        else
            setBlockAlignment(state().align, false);
    }
}

void Parser::openGroup()
{
    m_skip = 0;
    if (int(m_stack.size()) >= RtfReader::MaxDepth) {
        ++m_overflow;
        return;
    }
    GroupState child = m_stack.back();
    child.ignorable = false;
    child.uprChild = false;
    if (child.upr) {
        child.upr = false;
        child.uprChild = true;
        child.destination = Destination::Skip;
    }
    m_stack.push_back(child);
}

void Parser::closeGroup()
{
    m_skip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // A closing brace without its opening one (or the document's own) is a damaged file's
    // stray brace: what follows it is still read, as word processors show it.
    if (m_stack.size() <= 1)
        return;
    const Destination closing = state().destination;
    m_stack.pop_back();
    if (closing == Destination::FontTable && m_entryFont >= 0)
        commitFont(); // an entry whose group closes without a semicolon
}

bool Parser::consumeSkip()
{
    if (m_skip > 0) {
        --m_skip;
        return true;
    }
    return false;
}

void Parser::controlSymbol(char c)
{
    switch (c) {
    case '\'': {
        // The escape spans the two characters after the quote. When they are not two hex
        // digits it stands for no text, yet it still takes the place of one character, so
        // that \u345\'3?x skips "\'3?" as the fallback of \u345. A backslash or brace ends
        // it early: those stay the structure of the file.
        const char *data = m_data.constData();
        int value = 0;
        int digits = 0;
        int taken = 0;
        while (taken < 2 && m_pos < m_data.size() && data[m_pos] != '\\' && data[m_pos] != '{'
               && data[m_pos] != '}') {
            const int digit = hexValue(data[m_pos++]);
            ++taken;
            if (digit >= 0 && digits == taken - 1) {
                value = value * 16 + digit;
                ++digits;
            }
        }
        if (digits == 2)
            textByte(uchar(value));
        else if (!consumeSkip() && state().destination == Destination::Text && !state().hidden)
            flushLead(); // a lead byte cannot pair across it
        return;
    }
    case '*':
        state().ignorable = true;
        return;
    case '\\':
    case '{':
    case '}':
        textByte(uchar(c));
        return;
    case '\r':
    case '\n':
        if (!consumeSkip())
            paragraph(false);
        return;
    case '~':
        if (!consumeSkip())
            emitSpecial(u'\u00A0');
        return;
    case '-':
        if (!consumeSkip())
            emitSpecial(u'\u00AD');
        return;
    case '_':
        if (!consumeSkip())
            emitSpecial(u'\u2011');
        return;
    case '\t':
        if (!consumeSkip())
            emitSpecial(u'\t');
        return;
    default:
        consumeSkip();
        return;
    }
}

void Parser::controlWord(std::string_view name, bool hasParam, int param)
{
    GroupState &s = state();
    const bool ignorable = s.ignorable;
    s.ignorable = false;

    // \uN comes once for every character of Japanese text; it needs no table.
    if (name.size() == 1 && name[0] == 'u' && s.destination == Destination::Text && hasParam
        && !s.hidden) {
        flushLead();
        const int code = param < 0 ? param + 65536 : param;
        const int uc = s.uc;
        emitUnit(code >= 0 && code <= 0xFFFF ? char16_t(code) : u'\uFFFD');
        m_skip = uc;
        return;
    }

    const auto found = words().find(name);
    if (found == words().end()) {
        if (ignorable)
            s.destination = Destination::Skip;
        else
            consumeSkip();
        return;
    }
    const WordInfo info = found->second;

    if (info.word == Word::Bin) {
        // Binary data is no text: pass over it, but never beyond the end of the data.
        const qint64 length = hasParam ? qMax(param, 0) : 0;
        m_pos += qsizetype(qMin<qint64>(length, m_data.size() - m_pos));
        consumeSkip();
        return;
    }
    if (info.word == Word::Ud) {
        if (s.uprChild)
            s.destination = m_stack[m_stack.size() - 2].destination;
        return;
    }
    if (s.destination == Destination::Skip)
        return;

    if (s.destination == Destination::FontTable) {
        switch (info.word) {
        case Word::Font:
            if (m_entryFont >= 0 && (!m_entryBytes.isEmpty() || !m_entryName.isEmpty()))
                commitFont();
            m_entryFont = param;
            m_entryCharset = -1;
            m_entryCodePage = 0;
            m_entryBytes.clear();
            m_entryName.clear();
            return;
        case Word::FontCharset:
            m_entryCharset = param;
            return;
        case Word::CodePage:
            m_entryCodePage = param;
            return;
        case Word::Unicode:
            if (m_entryFont >= 0) {
                const RtfCodePage &page = RtfCodePage::forCodePage(m_docCodePage);
                for (uchar b : std::as_const(m_entryBytes))
                    m_entryName.append(QChar(page.single(b)));
                m_entryBytes.clear();
                m_entryName.append(QChar(char16_t(param < 0 ? param + 65536 : param)));
            }
            m_skip = s.uc;
            return;
        case Word::UnicodeSkip:
            s.uc = qBound(0, param, 16);
            return;
        case Word::SkipDestination:
            s.destination = Destination::Skip;
            return;
        default:
            if (ignorable)
                s.destination = Destination::Skip;
            return;
        }
    }
    if (s.destination == Destination::ColorTable) {
        switch (info.word) {
        case Word::Red:
            m_red = qBound(0, param, 255);
            m_colourSet = true;
            return;
        case Word::Green:
            m_green = qBound(0, param, 255);
            m_colourSet = true;
            return;
        case Word::Blue:
            m_blue = qBound(0, param, 255);
            m_colourSet = true;
            return;
        default:
            return;
        }
    }

    switch (info.word) {
    case Word::Rtf:
    case Word::Ansi:
        return;
    case Word::Mac:
        m_docCodePage = 10000;
        return;
    case Word::Pc:
        m_docCodePage = 437;
        return;
    case Word::Pca:
        m_docCodePage = 850;
        return;
    case Word::AnsiCpg:
        // Code page 0 and unknown pages leave the document's page as it was.
        if (hasParam && param > 0 && RtfCodePage::forCodePage(param).number() == param)
            m_docCodePage = param;
        return;
    case Word::Deff:
        m_defaultFont = param;
        return;
    case Word::FontTable:
        s.destination = Destination::FontTable;
        m_entryFont = -1;
        return;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        m_colours.clear();
        m_red = m_green = m_blue = 0;
        m_colourSet = false;
        return;
    case Word::SkipDestination:
        s.destination = Destination::Skip;
        return;
    case Word::FieldResult:
        return;
    case Word::Upr:
        s.upr = true;
        return;
    case Word::Font:
        if (s.mode == CharMode::Dbch)
            s.dbchFont = param;
        else
            s.chr.font = param;
        return;
    case Word::AssociatedFont:
        // Files from Japanese word processors name the font of each script in turn
        // (\loch\afN\hich\afN\dbch\fN); an associated font outside such a sequence
        // belongs to right-to-left text and is not shown.
        if (s.mode == CharMode::Dbch)
            s.dbchFont = param;
        else if (s.mode == CharMode::Loch || s.mode == CharMode::Hich)
            s.chr.font = param;
        return;
    case Word::AssociatedSize:
        if (s.mode == CharMode::Dbch)
            s.dbchHalfPoints = hasParam && param > 0 ? qMin(param, 3276) : 24;
        return;
    case Word::AssociatedBold:
        if (s.mode == CharMode::Dbch)
            s.dbchBold = qint8(!hasParam || param != 0);
        return;
    case Word::AssociatedItalic:
        if (s.mode == CharMode::Dbch)
            s.dbchItalic = qint8(!hasParam || param != 0);
        return;
    case Word::RightToLeft:
        s.mode = CharMode::RightToLeft;
        return;
    case Word::ListText:
        s.listText = true;
        return;
    case Word::LeftToRight:
        if (s.mode == CharMode::RightToLeft)
            s.mode = CharMode::None;
        return;
    case Word::Plain:
        s.chr = CharProps();
        s.dbchFont = -1;
        s.dbchHalfPoints = -1;
        s.dbchBold = -1;
        s.dbchItalic = -1;
        s.hidden = false;
        s.mode = CharMode::None;
        return;
    case Word::Bold:
        s.chr.bold = !hasParam || param != 0;
        return;
    case Word::Italic:
        s.chr.italic = !hasParam || param != 0;
        return;
    case Word::Underline:
        s.chr.underline = !hasParam || param != 0;
        return;
    case Word::UnderlineNone:
        s.chr.underline = false;
        return;
    case Word::Strike:
        s.chr.strike = !hasParam || param != 0;
        return;
    case Word::FontSize:
        s.chr.halfPoints = hasParam && param > 0 ? qMin(param, 3276) : 24;
        return;
    case Word::Colour:
        s.chr.colour = qMax(param, 0);
        return;
    case Word::Hidden:
        s.hidden = !hasParam || param != 0;
        return;
    case Word::Loch:
        s.mode = CharMode::Loch;
        return;
    case Word::Hich:
        s.mode = CharMode::Hich;
        return;
    case Word::Dbch:
        s.mode = CharMode::Dbch;
        return;
    case Word::Pard:
        s.align = 0;
        return;
    case Word::AlignLeft:
        s.align = 0;
        return;
    case Word::AlignRight:
        s.align = 1;
        return;
    case Word::AlignCentre:
        s.align = 2;
        return;
    case Word::AlignJustify:
        s.align = 3;
        return;
    case Word::UnicodeSkip:
        s.uc = qBound(0, param, 16);
        return;
    case Word::Unicode: {
        if (!hasParam)
            return;
        if (s.destination != Destination::Text || s.hidden) {
            m_skip = s.uc;
            return;
        }
        flushLead();
        const int code = param < 0 ? param + 65536 : param;
        const int uc = s.uc;
        emitUnit(code >= 0 && code <= 0xFFFF ? char16_t(code) : u'\uFFFD');
        m_skip = uc;
        return;
    }
    default:
        break;
    }

    // The words below stand for text, so they count as fallback characters of a \uN.
    if (consumeSkip() || s.destination != Destination::Text || s.hidden)
        return;
    switch (info.word) {
    case Word::Par:
    case Word::Sect:
    case Word::Row:
        paragraph(false);
        return;
    case Word::Page:
        paragraph(true);
        return;
    case Word::Line:
        emitSpecial(QChar::LineSeparator);
        return;
    case Word::Tab:
    case Word::Cell:
        emitSpecial(u'\t');
        return;
    case Word::Character:
        emitSpecial(info.character);
        return;
    default:
        return;
    }
}

void Parser::textByte(uchar byte)
{
    const Destination destination = state().destination;
    if (destination == Destination::Text) {
        if (consumeSkip() || state().hidden)
            return;
        emitByte(byte);
    } else if (destination == Destination::FontTable) {
        if (consumeSkip())
            return;
        if (byte == ';')
            commitFont();
        else if (m_entryFont >= 0)
            m_entryBytes.append(char(byte));
    } else if (destination == Destination::ColorTable) {
        if (byte == ';')
            commitColour();
    }
}

const RtfCodePage &Parser::currentPage()
{
    const int font = currentFont();
    const auto it = m_fonts.constFind(font);
    const int codePage = (it != m_fonts.cend() && it->codePage) ? it->codePage : m_docCodePage;
    return pageFor(codePage);
}

// The code page last asked for is kept: text in one font asks for the same page byte by byte.
const RtfCodePage &Parser::pageFor(int codePage)
{
    if (!m_page || codePage != m_pageNumber) {
        m_page = &RtfCodePage::forCodePage(codePage);
        m_pageNumber = codePage;
    }
    return *m_page;
}

CharProps Parser::currentProps() const
{
    const GroupState &s = m_stack.back();
    CharProps props = s.chr;
    props.font = currentFont();
    if (s.mode == CharMode::Dbch) {
        if (s.dbchHalfPoints > 0)
            props.halfPoints = s.dbchHalfPoints;
        if (s.dbchBold >= 0)
            props.bold = s.dbchBold;
        if (s.dbchItalic >= 0)
            props.italic = s.dbchItalic;
    }
    return props;
}

int Parser::currentFont() const
{
    const GroupState &s = m_stack.back();
    const int font = (s.mode == CharMode::Dbch && s.dbchFont >= 0) ? s.dbchFont : s.chr.font;
    return font >= 0 ? font : m_defaultFont;
}

// Bytes decode through the code page of the font in force; a lead byte waits for its trail
// byte, which may come after other control words or in another group.
void Parser::emitByte(uchar byte)
{
    if (m_lead >= 0) {
        const char16_t c = m_leadPage->pair(uchar(m_lead), byte);
        m_lead = -1;
        if (c != 0) {
            emitUnit(c);
            return;
        }
        emitUnit(u'\uFFFD');
    }
    if (byte < 0x80) {
        emitUnit(byte);
        return;
    }
    const RtfCodePage &page = currentPage();
    if (page.isLeadByte(byte)) {
        m_lead = byte;
        m_leadPage = &page;
        m_leadRaw = m_rawByte;
        return;
    }
    emitUnit(page.single(byte));
}

void Parser::flushLead()
{
    if (m_lead >= 0) {
        m_lead = -1;
        emitUnit(u'\uFFFD');
    }
}

void Parser::emitSpecial(char16_t unit)
{
    flushLead();
    emitUnit(unit);
}

// Pairs surrogates; one left alone becomes U+FFFD.
void Parser::emitUnit(char16_t unit)
{
    if (QChar::isHighSurrogate(unit)) {
        if (m_highSurrogate)
            appendUnit(u'\uFFFD');
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (m_highSurrogate) {
            appendUnit(m_highSurrogate);
            appendUnit(unit);
            m_highSurrogate = 0;
        } else {
            appendUnit(u'\uFFFD');
        }
        return;
    }
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendUnit(u'\uFFFD');
    }
    if (unit < 0x20 && unit != u'\t')
        return;
    // U+FFFC stands for an embedded object in a QTextDocument; as text it is no object.
    if (unit == u'\uFFFC')
        unit = u'\uFFFD';
    // A bullet drawn from a symbol font's private characters shows as a bullet in any font.
    if (unit >= 0xF000 && unit <= 0xF0FF && state().listText)
        unit = u'\u2022';
    appendUnit(unit);
}

void Parser::appendUnit(char16_t unit)
{
    const CharProps props = currentProps();
    if (!m_runPropsValid || !(m_runProps == props)) {
        flushRun();
        m_runProps = props;
        m_runPropsValid = true;
    }
    m_run.append(QChar(unit));
}

void Parser::flushRun()
{
    if (m_run.isEmpty())
        return;
    startPendingParagraph();
    CharProps props = m_runProps;
    if (props.font < 0)
        props.font = m_defaultFont;
    m_cursor.insertText(m_run, formatFor(props));
    m_run.resize(0); // keeps the buffer for the next run
}

const QTextCharFormat &Parser::formatFor(const CharProps &props)
{
    auto it = m_formats.find(props);
    if (it != m_formats.end())
        return it.value();
    // A file with thousands of fonts uses most of them once: the formats kept for reuse are
    // bounded, so that they cost no more memory than the document's own table of them.
    if (m_formats.size() >= MaxKeptFormats)
        m_formats.clear();
    if (m_unnamedFormats.size() >= MaxKeptFormats)
        m_unnamedFormats.clear();

    // Formats that differ only in font start from one made without a font.
    CharProps unnamed = props;
    unnamed.font = -1;
    auto base = m_unnamedFormats.find(unnamed);
    if (base == m_unnamedFormats.end()) {
        QTextCharFormat format;
        format.setFontPointSize(props.halfPoints / 2.0);
        format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(props.italic);
        format.setFontUnderline(props.underline);
        format.setFontStrikeOut(props.strike);
        if (props.colour > 0 && size_t(props.colour) < m_colours.size()
            && m_colours[size_t(props.colour)].isValid())
            format.setForeground(m_colours[size_t(props.colour)]);
        base = m_unnamedFormats.insert(unnamed, format);
    }
    const auto font = m_fonts.constFind(props.font);
    if (font == m_fonts.cend() || font->name.isEmpty())
        return base.value();
    QTextCharFormat format = base.value();
    format.setFontFamilies({font->name});
    format.setProperty(RtfReader::FontNameKey, font->name);
    return m_formats.insert(props, format).value();
}

const QTextBlockFormat &Parser::blockFormatFor(int align)
{
    if (!m_blockFormatsMade) {
        for (int i = 0; i < 4; ++i)
            m_blockFormats[i].setAlignment(alignmentOf(i));
        m_blockFormatsMade = true;
    }
    return m_blockFormats[qBound(0, align, 3)];
}

void Parser::setBlockAlignment(int align, bool pageBreak)
{
    if (align == m_blockAlign && !pageBreak)
        return;
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setAlignment(alignmentOf(align));
    if (pageBreak)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    m_cursor.setBlockFormat(format);
    m_blockAlign = align;
}

void Parser::startPendingParagraph()
{
    if (!m_pendingParagraph)
        return;
    m_pendingParagraph = false;
    setBlockAlignment(m_pendingAlign, m_pendingBreak);
    m_cursor.insertBlock(blockFormatFor(m_pendingAlign));
    m_blockAlign = m_pendingAlign;
}

void Parser::paragraph(bool pageBreak)
{
    flushLead();
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendUnit(u'\uFFFD');
    }
    flushRun();
    startPendingParagraph();
    // The paragraph's alignment is that in force at its mark; it is applied when the next
    // paragraph starts, so that a mark ending pasted text leaves the target paragraph alone.
    m_pendingParagraph = true;
    m_pendingAlign = state().align;
    m_pendingBreak = pageBreak;
}

void Parser::commitFont()
{
    if (m_entryFont < 0)
        return;
    FontInfo info;
    if (m_entryCodePage > 0 && pageFor(m_entryCodePage).number() == m_entryCodePage)
        info.codePage = m_entryCodePage;
    else if (m_entryCharset == 0)
        // "ANSI": Western, unless the document itself names a single-byte page.
        info.codePage = pageFor(m_docCodePage).isMultiByte() ? 1252 : 0;
    else if (m_entryCharset == 2)
        info.codePage = 1252;
    else if (m_entryCharset > 0)
        info.codePage = RtfCodePage::codePageForCharset(m_entryCharset);

    const RtfCodePage &page = pageFor(info.codePage ? info.codePage : m_docCodePage);
    QString name = m_entryName;
    name.reserve(m_entryName.size() + m_entryBytes.size());
    for (qsizetype i = 0; i < m_entryBytes.size(); ++i) {
        const uchar b = uchar(m_entryBytes[i]);
        if (page.isLeadByte(b) && i + 1 < m_entryBytes.size()) {
            const char16_t c = page.pair(b, uchar(m_entryBytes[i + 1]));
            if (c) {
                name.append(QChar(c));
                ++i;
                continue;
            }
        }
        name.append(QChar(page.single(b)));
    }
    info.name = name.trimmed();
    if (!m_fonts.contains(m_entryFont))
        m_fonts.insert(m_entryFont, info);
    m_formats.clear();
    m_entryFont = -1;
    m_entryBytes.resize(0); // keeps the buffer for the next entry
    m_entryName.clear();
}

void Parser::commitColour()
{
    m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colourSet = false;
    m_formats.clear();
    m_unnamedFormats.clear();
}

} // namespace

bool RtfReader::read(QIODevice *device, QTextDocument *document)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly))) {
        m_errorString = device ? device->errorString() : QStringLiteral("No device to read from");
        return false;
    }
    const QByteArray data = device->readAll();
    const auto *file = qobject_cast<QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_errorString = file->errorString();
        return false;
    }
    return read(data, document);
}

bool RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    QTextCursor cursor(document);
    return parse(data, cursor, true);
}

bool RtfReader::insert(const QByteArray &data, QTextCursor &cursor)
{
    return parse(data, cursor, false);
}

bool RtfReader::parse(const QByteArray &data, QTextCursor &cursor, bool wholeDocument)
{
    m_errorString.clear();
    // Leading white space is tolerated; after it the data must open a group with \rtf.
    qsizetype start = 0;
    while (start < data.size()
           && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r'
               || data[start] == '\n'))
        ++start;
    if (!data.mid(start, 5).startsWith("{\\rtf")) {
        m_errorString = QStringLiteral("The data is not in the Rich Text Format");
        return false;
    }
    // Without copying: the data may be hundreds of megabytes.
    const QByteArray body
        = start ? QByteArray::fromRawData(data.constData() + start, data.size() - start) : data;

    if (wholeDocument) {
        // As QTextDocument's own loaders do, the reading is no step to undo: recording it would
        // keep an entry for every run and paragraph of the file.
        QTextDocument *document = cursor.document();
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        document->clear();
        cursor = QTextCursor(document);
        cursor.beginEditBlock();
        Parser(body, cursor, true, m_progress).run();
        cursor.endEditBlock();
        document->setUndoRedoEnabled(undo);
    } else {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        Parser(body, cursor, false, m_progress).run();
        cursor.endEditBlock();
    }
    return true;
}
