#pragma once

#include <QByteArray>
#include <QStringList>

// Writes rows of comma-separated values as spreadsheets on Windows read them best: UTF-8 with a
// byte-order mark, each row ended by CR LF, a field in double quotes (and its quotes doubled)
// only when it holds a comma, a double quote or a line break. The line breaks inside a field
// are kept as they are, so a field reads back byte for byte.
class CsvWriter
{
public:
    // The byte-order mark that starts the file.
    static QByteArray byteOrderMark();

    // Appends one row, with its CR LF, to `out`.
    static void appendRow(QByteArray &out, const QStringList &fields);
};
