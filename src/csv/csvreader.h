#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Reads comma-separated values: fields in double quotes may hold commas, doubled quotes and line
// breaks, which are kept as they are; rows end in CR LF or LF. A byte-order mark at the start is
// skipped. Every field must decode (as UTF-8 unless the caller gives another decoding), hold no
// NUL byte and no more than a spreadsheet cell holds. Anything else stops the reading with the
// row and the field where it was found, so that a damaged file is never half read.
class CsvReader
{
public:
    struct Result
    {
        QList<QStringList> rows; // every row of the file, the header row first
        bool ok = false;
        bool cancelled = false; // the progress callback stopped the reading
        // Where the reading stopped (1-based; the first row of the file is row 1), and why.
        int row = 0;
        int column = 0;
        QString reason;
    };

    // How the bytes of a field become its text: `decode` gives the text or false; empty means
    // UTF-8. `failure` says why a field that does not decode is refused.
    struct Decoding
    {
        std::function<bool(QByteArrayView bytes, QString *text)> decode;
        QString failure = u"UTF-8 の文字として読めないバイトがあります"_qs;
    };

    struct Limits
    {
        // A row with more fields than this is refused as soon as the field beyond is met; 0 sets
        // no limit.
        int columns = 0;
    };

    // Called now and then with the bytes read and the bytes in all; returns false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // The most characters a field may hold: what a spreadsheet cell holds.
    static constexpr qsizetype maxFieldLength = 32767;

    // Reads UTF-8 without limits.
    static Result read(const QByteArray &bytes);
    static Result read(const QByteArray &bytes, const Decoding &decoding, const Limits &limits,
                       const Progress &progress = {});

    // Hands each row to the sink as soon as it is read (its fields, and its number from 1)
    // instead of keeping every row: Result::rows stays empty. A sink that returns false stops
    // the reading, and the result is then neither ok nor says why (the sink knows).
    using RowSink = std::function<bool(const QStringList &fields, int row)>;
    static Result read(const QByteArray &bytes, const Decoding &decoding, const Limits &limits,
                       const Progress &progress, const RowSink &each);

    // Whether `bytes` is well-formed UTF-8: no stray or missing continuation bytes, no
    // overlong forms, no surrogates and nothing above U+10FFFF.
    static bool isUtf8(const char *bytes, qsizetype size);
};
