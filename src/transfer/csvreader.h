#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads comma-separated values: fields in double quotes may hold commas, doubled quotes and line
// breaks, which are kept as they are; rows end in CR LF or LF. A byte-order mark at the start is
// skipped. Every field must be UTF-8. Anything else stops the reading with the row and the
// field where it was found, so that a damaged file is never half read.
class CsvReader
{
public:
    struct Result
    {
        QList<QStringList> rows; // every row of the file, the header row first
        bool ok = false;
        // Where the reading stopped (1-based; the first row of the file is row 1), and why.
        int row = 0;
        int column = 0;
        QString reason;
    };

    static Result read(const QByteArray &bytes);

    // Whether `bytes` is well-formed UTF-8: no stray or missing continuation bytes, no
    // overlong forms, no surrogates and nothing above U+10FFFF.
    static bool isUtf8(const char *bytes, qsizetype size);
};
