#pragma once

#include <QByteArray>
#include <QString>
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

    // A text cell as a spreadsheet must take it as text: one that begins with "=", "+", "-",
    // "@", a tab or a carriage return would be read as a formula, so it is written after an
    // apostrophe, the mark spreadsheets take for "text follows". A text that begins with an
    // apostrophe gets one more, so that restored() gives every text back as it was.
    static QString neutralised(const QString &text);
    // The text a cell written by neutralised() stands for.
    static QString restored(const QString &cell);

    // Appends one row, with its CR LF, to `out`.
    static void appendRow(QByteArray &out, const QStringList &fields);
};
