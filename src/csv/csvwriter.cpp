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
    bool first = true;
    for (const QString &field : fields) {
        if (!first)
            out.append(',');
        first = false;
        const QByteArray bytes = field.toUtf8();
        const bool quote = bytes.contains(',') || bytes.contains('"') || bytes.contains('\r')
                           || bytes.contains('\n');
        if (!quote) {
            out.append(bytes);
            continue;
        }
        out.append('"');
        for (const char c : bytes) {
            if (c == '"')
                out.append('"');
            out.append(c);
        }
        out.append('"');
    }
    out.append("\r\n");
}
