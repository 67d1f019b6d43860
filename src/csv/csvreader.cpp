/*
 * Checks UTF-8 and splits CSV bytes into rows of fields in one pass. The row-sink read does the
 * work: each field is gathered, decoded, length-checked and appended, and each finished row goes
 * to the sink, with blank lines held back until a non-blank row follows. The collecting read hands
 * it a sink that appends to a list, and moves that list into the result only on success. Any
 * refusal clears the rows and records the row, the column and the reason.
 */
#include "csv/csvreader.h"

namespace {

bool isContinuation(unsigned char c)
{
    // A continuation byte has the form 10xxxxxx: the top two bits are 1 and 0.
    return (c & 0xC0) == 0x80;
}

} // namespace

bool CsvReader::isUtf8(const char *bytes, qsizetype size)
{
    // Read as unsigned so that comparisons with 0x80 and above hold whatever the sign of char.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;  // the smallest second byte allowed
        unsigned char high = 0xBF; // and the largest
        // C0 and C1 could only lead overlong two-byte forms, and 80 to BF are continuations, so a
        // lead below C2 reaches the refusal below, as do F5 to FF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong below
            else if (c == 0xED)
                high = 0x9F; // surrogates above
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF above
        } else {
            return false;
        }
        // The length is checked first, so p[i + 1] is never read past the end. Only the second
        // byte has a narrowed range; the rest need only be continuations. Example: E0 9F 80 fails,
        // since 9F is below A0.
        if (size - i < length || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (!isContinuation(p[i + k]))
                return false;
        }
        i += length;
    }
    return true;
}

CsvReader::Result CsvReader::read(const QByteArray &bytes)
{
    // The default Decoding is UTF-8 with its message, and the default Limits has columns 0, which
    // sets no limit.
    return read(bytes, Decoding(), Limits());
}

CsvReader::Result CsvReader::read(const QByteArray &bytes, const Decoding &decoding,
                                  const Limits &limits, const Progress &progress)
{
    QList<QStringList> rows;
    // This sink ignores the row number and never stops the reading.
    Result result = read(bytes, decoding, limits, progress, [&rows](const QStringList &row, int) {
        rows.append(row);
        return true;
    });
    // After a refusal the collected rows are dropped, so a damaged file yields no rows.
    if (result.ok)
        result.rows = std::move(rows);
    return result;
}

CsvReader::Result CsvReader::read(const QByteArray &bytes, const Decoding &decoding,
                                  const Limits &limits, const Progress &progress,
                                  const RowSink &each)
{
    Result result;
    // Counts each ended row, blank ones included, so the numbers in messages and those handed to
    // the sink count blank lines too.
    int rowsRead = 0;
    // Blank lines wait here until a row follows them: at the end of the file they are no rows.
    int blankLines = 0;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // The mark is skipped whatever the decoding.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // UTF-8 takes at most four bytes a character (and CP932 two), so a field of more bytes than
    // this is too long whatever it holds: it is refused before it is decoded.
    constexpr qsizetype maxFieldBytes = 4 * maxFieldLength;
    // How often the progress hears of the bytes read.
    constexpr qsizetype progressStep = 1 << 16;
    // The first progress call comes after 64 KiB. It is checked once per field, so a call may come
    // somewhat later than each step.
    qsizetype nextProgress = progressStep;

    // Returns a copy of the result; in sink mode `rows` is already empty.
    const auto fail = [&result](int row, int column, const QString &reason) {
        result.rows.clear();
        result.ok = false;
        result.row = row;
        result.column = column;
        result.reason = reason;
        return result;
    };
    const QString nul = u"NUL 文字（0 のバイト）があります"_qs;
    const QString tooLong = u"欄が長すぎます（1 つの欄は %1 文字まで）"_qs.arg(maxFieldLength);

    QStringList row;
    // A quoted field is gathered here, its doubled quotes undone; an unquoted one is read where
    // it stands. Neither allocates once the buffer has grown.
    QByteArray quoted;
    QByteArrayView field;
    QString text;
    while (i < size) {
        const int rowNumber = rowsRead + 1;
        const int columnNumber = int(row.size()) + 1;
        // The check comes before the field is read. Example: with columns 3, a fourth field is
        // refused at its start, as column 4.
        if (limits.columns > 0 && columnNumber > limits.columns)
            return fail(rowNumber, columnNumber,
                        u"欄が多すぎます（1 行は %1 個の欄まで）"_qs.arg(limits.columns));
        if (progress && i >= nextProgress) {
            nextProgress = i + progressStep;
            // A cancelled result is a fresh one: not ok, with row and column 0.
            if (!progress(i, size)) {
                Result stopped;
                stopped.cancelled = true;
                stopped.reason = u"読み込みを中止しました"_qs;
                return stopped;
            }
        }
        bool rowEnds = false;
        // A field is quoted only when the quote is its first byte; a quote later in an unquoted
        // field is refused below.
        if (data[i] == '"') {
            ++i;
            bool closed = false;
            // resize(0) keeps the buffer's capacity for the next quoted field.
            quoted.resize(0);
            while (i < size) {
                // The run up to the next quote goes in one piece.
                qsizetype end = i;
                // Commas and line breaks inside the quotes are taken as text.
                while (end < size && data[end] != '"' && data[end] != '\0')
                    ++end;
                // Checked before appending, so the buffer never holds more than 4 x 32767 = 131068
                // bytes.
                if (quoted.size() + (end - i) > maxFieldBytes)
                    return fail(rowNumber, columnNumber, tooLong);
                quoted.append(data + i, end - i);
                i = end;
                if (i >= size)
                    break;
                if (data[i] == '\0')
                    return fail(rowNumber, columnNumber, nul);
                // Two quotes in a row give one quote in the text; a single quote closes the field.
                if (i + 1 < size && data[i + 1] == '"') {
                    // Uses >= because one more byte is about to be added.
                    if (quoted.size() >= maxFieldBytes)
                        return fail(rowNumber, columnNumber, tooLong);
                    quoted.append('"');
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            // The view points into `quoted`, which is not touched again until the next quoted
            // field, after this one is decoded.
            field = quoted;
            if (!closed)
                return fail(rowNumber, columnNumber,
                            u"引用符（\"）で始まる欄が閉じられないままファイルが終わっています"_qs);
            // Only a comma, a line break or the end of the data may follow the closing quote, so
            // "a"b is refused.
            if (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n')
                return fail(rowNumber, columnNumber,
                            u"閉じる引用符（\"）の後に区切りのコンマか改行がありません"_qs);
        } else {
            const qsizetype start = i;
            while (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n') {
                if (data[i] == '"')
                    return fail(rowNumber, columnNumber,
                                u"引用符（\"）で囲まれていない欄に引用符があります"_qs);
                if (data[i] == '\0')
                    return fail(rowNumber, columnNumber, nul);
                // The byte count is checked before each byte is taken.
                if (i - start >= maxFieldBytes)
                    return fail(rowNumber, columnNumber, tooLong);
                ++i;
            }
            field = QByteArrayView(data + start, i - start);
        }
        if (decoding.decode) {
            if (!decoding.decode(field, &text))
                return fail(rowNumber, columnNumber, decoding.failure);
        } else {
            if (!isUtf8(field.data(), field.size()))
                return fail(rowNumber, columnNumber, decoding.failure);
            text = QString::fromUtf8(field);
        }
        // The count is in UTF-16 units; the byte limits above only bound the work done before
        // decoding.
        if (text.size() > maxFieldLength)
            return fail(rowNumber, columnNumber, tooLong);
        row.append(text);

        // The end of the data ends the row, so the last line needs no line break.
        if (i >= size) {
            rowEnds = true;
        } else if (data[i] == ',') {
            ++i;
            if (i >= size) { // a comma at the very end leaves one empty field
                row.append(QString());
                rowEnds = true;
            }
        } else { // CR LF, LF or a lone CR
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            ++i;
            rowEnds = true;
        }
        if (rowEnds) {
            ++rowsRead;
            // A blank line reads as one empty field. Example: for lines "a", "", "", "b", the two
            // blanks wait; when "b" ends as row 4, the sink gets an empty row for row 2, then for
            // row 3, then "b" for row 4. Blank lines at the end never reach the sink.
            if (row.size() == 1 && row.first().isEmpty()) {
                ++blankLines;
            } else {
                for (; blankLines > 0; --blankLines) {
                    // A sink that returns false ends the reading with a result that is not ok and
                    // has no reason.
                    if (!each(QStringList{QString()}, rowsRead - blankLines))
                        return result;
                }
                if (!each(row, rowsRead))
                    return result;
            }
            row.clear(); // keeps its room for the next row
        }
    }
    // One last call reports the whole size, and it can still cancel after every row has reached
    // the sink.
    if (progress && !progress(size, size)) {
        Result stopped;
        stopped.cancelled = true;
        stopped.reason = u"読み込みを中止しました"_qs;
        return stopped;
    }
    result.ok = true;
    return result;
}
