#include "richtext/rtfparser.h"

#include "richtext/rtfreader.h"

#include <QTextBlock>
#include <QTextDocument>

namespace RtfParsing {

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
    const FontInfo *info = font(currentFont());
    return pageFor(info && info->codePage ? info->codePage : m_docCodePage);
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
    FontInfo *info = font(props.font);
    if (!info || info->name.isEmpty())
        return base.value();
    if (info->families.isEmpty())
        info->families = QStringList{info->name};
    if (!info->inFormat) {
        // A font's first format is not kept for reuse: in a file of many fonts most are used
        // once, and keeping each would make and free a hash entry per font. It is made in one
        // place by putting the font's names into the format made there before (the document
        // holds its own copy of every format), which costs no allocation while the properties
        // besides the font stay the same.
        info->inFormat = true;
        if (!m_firstMade || !(m_firstBase == unnamed)) {
            m_firstFormat = base.value();
            m_firstBase = unnamed;
            m_firstMade = true;
        }
        m_firstFormat.setFontFamilies(info->families);
        m_firstFormat.setProperty(RtfReader::FontNameKey, info->name);
        return m_firstFormat;
    }
    QTextCharFormat format = base.value();
    format.setFontFamilies(info->families);
    format.setProperty(RtfReader::FontNameKey, info->name);
    return m_formats.insert(props, format).value();
}

FontInfo *Parser::font(int number)
{
    if (number >= 0 && size_t(number) < m_fontList.size() && m_fontList[size_t(number)].defined)
        return &m_fontList[size_t(number)];
    if (m_sparseFonts.isEmpty())
        return nullptr;
    const auto it = m_sparseFonts.find(number);
    return it == m_sparseFonts.end() ? nullptr : &it.value();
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
    info.defined = true;
    // The first entry of a number counts. Numbers are kept in a list while it stays within a
    // few times the count of fonts, so that a number such as \f2000000000 costs no memory.
    if (!font(m_entryFont)) {
        if (qint64(m_entryFont) <= 4 * qint64(m_fontCount) + 256) {
            if (size_t(m_entryFont) >= m_fontList.size())
                m_fontList.resize(size_t(m_entryFont) + 1);
            m_fontList[size_t(m_entryFont)] = std::move(info);
        } else {
            m_sparseFonts.insert(m_entryFont, std::move(info));
        }
        ++m_fontCount;
    }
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
    m_firstMade = false;
}

} // namespace RtfParsing
