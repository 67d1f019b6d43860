/*
 * Turns rows of text into CSV bytes: byteOrderMark starts the buffer and appendRow adds each row
 * after it, quoting a field only when its UTF-8 holds a comma, a quote, CR or LF.
 */
#include "transfer/csvwriter.h"

QByteArray CsvWriter::byteOrderMark()
{
    return QByteArray("\xEF\xBB\xBF");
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
        // Every quote inside is written twice, so a"b goes out as "a""b".
        for (const char c : bytes) {
            if (c == '"')
                out.append('"');
            out.append(c);
        }
        out.append('"');
    }
    out.append("\r\n");
}
