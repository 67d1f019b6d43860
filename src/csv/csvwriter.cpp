#include "csv/csvwriter.h"

QByteArray CsvWriter::byteOrderMark()
{
    return QByteArray("\xEF\xBB\xBF");
}

namespace {

bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

// Writes the UTF-8 of `field` at `out`, each double quote doubled when `quoted`, and returns
// the end; nullptr when the field holds a lone surrogate, whose bytes QString::toUtf8() knows.
char *putUtf8(char *out, QStringView field, bool quoted)
{
    const char16_t *p = field.utf16();
    const char16_t *end = p + field.size();
    while (p < end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            if (quoted && u == u'"')
                *out++ = '"';
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t code = QChar::surrogateToUcs4(u, *p++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            return nullptr;
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

QString CsvWriter::neutralised(const QString &text)
{
    if (text.isEmpty() || !(startsFormula(text.front()) || text.front() == u'\''))
        return text;
    return QChar(u'\'') + text;
}

QString CsvWriter::restored(const QString &cell)
{
    if (cell.size() >= 2 && cell.front() == u'\'' && (startsFormula(cell[1]) || cell[1] == u'\''))
        return cell.mid(1);
    return cell;
}

void CsvWriter::appendRow(QByteArray &out, const QStringList &fields)
{
    // Room for the worst case first (three bytes a UTF-16 unit, which also covers a doubled
    // quote, two quotes and a comma a field, CR LF), filled through a pointer, then cut to
    // what was written: one allocation a row at most, none once the buffer has grown.
    qsizetype room = 2;
    for (const QString &field : fields)
        room += 3 * field.size() + 3;
    const qsizetype start = out.size();
    out.resize(start + room);
    char *p = out.data() + start;
    bool first = true;
    for (const QString &field : fields) {
        if (!first)
            *p++ = ',';
        first = false;
        const bool quote = needsQuotes(field);
        if (quote)
            *p++ = '"';
        char *end = putUtf8(p, field, quote);
        if (!end) {
            // A lone surrogate: the field's bytes as Qt encodes them, quotes doubled.
            const QByteArray bytes = field.toUtf8();
            end = p;
            for (const char c : bytes) {
                if (quote && c == '"')
                    *end++ = '"';
                *end++ = c;
            }
        }
        p = end;
        if (quote)
            *p++ = '"';
    }
    *p++ = '\r';
    *p++ = '\n';
    out.resize(p - out.constData());
}
