#include "richtext/rtfparser.h"

#include "richtext/rtfreader.h"

#include <limits>

namespace RtfParsing {

void Parser::run()
{
    // The first element is the document's own group, which closeGroup never pops; reserving keeps
    // ordinary nesting from reallocating.
    m_stack.reserve(64);
    m_stack.emplace_back();
    m_blockAlign = alignOf(m_cursor.blockFormat().alignment());
    const char *data = m_data.constData();
    const qsizetype size = m_data.size();

    // The opening brace of the document has been checked by the caller.
    m_pos = 1;
    // Without a progress callback the threshold is the data size, which the loop never reaches.
    // With one, the callback fires at the first position at or past each step, and the next
    // threshold is measured from where a long jump such as \bin lands.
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
            // A backslash as the last byte stands for nothing.
            if (m_pos >= size)
                break;
            const char next = data[m_pos];
            // Any non-letter after a backslash, including a digit or a line break, makes a
            // one-character control symbol.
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
            // A minus counts only when a digit follows it; otherwise it stays in the data and is
            // read as the next byte of text.
            if (m_pos < size && data[m_pos] == '-' && m_pos + 1 < size
                && isDigit(data[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            while (m_pos < size && isDigit(data[m_pos])) {
                hasParam = true;
                // Digits past the cap are still consumed but no longer added, so the value cannot
                // overflow qint64. The clamp below then gives int max: \fs99999999999999 reaches
                // controlWord with 2147483647.
                if (value < 100000000000LL)
                    value = value * 10 + (data[m_pos] - '0');
                ++m_pos;
            }
            // One space after a control word is its delimiter and is dropped; a second space is
            // text.
            if (m_pos < size && data[m_pos] == ' ')
                ++m_pos;
            if (negative)
                value = -value;
            value = qBound(qint64(std::numeric_limits<int>::min()), value,
                           qint64(std::numeric_limits<int>::max()));
            controlWord(name, hasParam, int(value));
            break;
        }
        // Raw line breaks are not text; paragraphs come from \par or from a backslash followed by
        // a line break.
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
                    // The run stops at control bytes, non-ASCII bytes and the RTF syntax
                    // characters, all of which the main switch must see.
                    if (b < 0x20 || b >= 0x80 || b == '{' || b == '}' || b == '\\')
                        break;
                    ++end;
                }
                const CharProps props = currentProps();
                // A change of properties writes out the pending run first, so each run held in
                // m_run has a single format.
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
            // A raw tab acts like \tab, and a NUL byte is dropped.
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

    // At the end of the data, a lone lead byte and an unpaired high surrogate are resolved before
    // the last run is written; the surrogate becomes U+FFFD.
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
    // Past MaxDepth nothing is pushed and text keeps the deepest state. The count lets the
    // matching closing braces be absorbed so that the stack stays paired with the braces.
    if (int(m_stack.size()) >= RtfReader::MaxDepth) {
        ++m_overflow;
        return;
    }
    // The child inherits every format, but the flags reset below apply only to the group that set
    // them.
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
    // Closing braces that match overflowed opens pop nothing.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // A closing brace without its opening one (or the document's own) is a damaged file's
    // stray brace: what follows it is still read, as word processors show it.
    if (m_stack.size() <= 1)
        return;
    // Read before popping, because it is the closing group's destination that decides whether a
    // font entry ends here.
    const Destination closing = state().destination;
    m_stack.pop_back();
    if (closing == Destination::FontTable && m_entryFont >= 0)
        commitFont(); // an entry whose group closes without a semicolon
}

bool Parser::consumeSkip()
{
    // Each call uses up one fallback character. It returns true when the caller's character must
    // be dropped.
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
            // A digit counts only while every earlier character was one. So \'g3 and \'3g both
            // produce no byte, yet each still takes two characters.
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
        // The flag is cleared by the very next controlWord call, so it marks one word only.
        state().ignorable = true;
        return;
    // Escaped syntax characters are text bytes.
    case '\\':
    case '{':
    case '}':
        textByte(uchar(c));
        return;
    case '\r':
    case '\n':
        // A backslash followed by a raw line break is a paragraph mark.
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
    // Other symbols make no text but still count as one fallback character.
    default:
        consumeSkip();
        return;
    }
}

void Parser::controlWord(std::string_view name, bool hasParam, int param)
{
    GroupState &s = state();
    // The flag is taken and cleared before anything else, so \* affects only the word right after
    // it, whether or not the table knows that word.
    const bool ignorable = s.ignorable;
    s.ignorable = false;

    // \uN comes once for every character of Japanese text; it needs no table.
    if (name.size() == 1 && name[0] == 'u' && s.destination == Destination::Text && hasParam
        && !s.hidden) {
        flushLead();
        const int code = param < 0 ? param + 65536 : param;
        const int uc = s.uc;
        // Values still outside 0 to 0xFFFF, such as 70000, become U+FFFD.
        emitUnit(code >= 0 && code <= 0xFFFF ? char16_t(code) : u'\uFFFD');
        m_skip = uc;
        return;
    }

    const auto found = words().find(name);
    // An unknown word after \* turns its whole group into a skipped one; otherwise the word counts
    // as one fallback character.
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
            // A new font number without a semicolon ends the previous entry, but only if that
            // entry collected part of a name.
            if (m_entryFont >= 0 && (!m_entryBytes.isEmpty() || !m_entryName.isEmpty()))
                commitFont();
            m_entryFont = param;
            m_entryCharset = -1;
            m_entryCodePage = 0;
            m_entryBytes.resize(0); // keeps the buffer for the entry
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
            // A word from the table that means nothing inside the font table skips the group only
            // after \*.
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
        // \mac, \pc and \pca set the document's page directly, and a later \ansicpg can replace
        // it.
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
        // Reset so that closeGroup commits only entries started inside this table.
        m_entryFont = -1;
        return;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        // A new colour table replaces any earlier one.
        m_colours.clear();
        m_red = m_green = m_blue = 0;
        m_colourSet = false;
        return;
    case Word::SkipDestination:
        s.destination = Destination::Skip;
        return;
    // A field's result is read as ordinary text of its group.
    case Word::FieldResult:
        return;
    // openGroup turns each direct subgroup of this group into a skipped one.
    case Word::Upr:
        s.upr = true;
        return;
    case Word::Font:
        // After \dbch the font applies to double-byte text only; otherwise it is the main font.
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
        // Only leaves right-to-left mode; \loch, \hich and \dbch modes stay as they are.
        if (s.mode == CharMode::RightToLeft)
            s.mode = CharMode::None;
        return;
    case Word::Plain:
        // Resets character formats and the script mode, but not the alignment, uc or destination.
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
        // Negative colour indices become 0.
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
        // Among the paragraph properties held here, \pard resets only the alignment.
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
        // The fallback count is kept within 0 to 16.
        s.uc = qBound(0, param, 16);
        return;
    case Word::Unicode: {
        if (!hasParam)
            return;
        // Outside visible text the unit is dropped, but its fallback characters must still be
        // passed over.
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
    // Section and row ends become paragraph breaks.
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
    // Table cells become tabs.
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

} // namespace RtfParsing
