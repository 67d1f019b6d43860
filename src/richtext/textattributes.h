#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QTextCharFormat;

// The character attributes the box shows and RTF stores, as they take effect: what a format
// leaves unset comes from the document's default font. An invalid colour is the automatic
// (default) text colour.
struct TextAttributes
{
    QString family;
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor colour;

    static TextAttributes of(const QTextCharFormat &format, const QFont &defaultFont);
    // The family a format names, or an empty text when it names none.
    static QString familyOf(const QTextCharFormat &format);

    bool operator==(const TextAttributes &) const = default;
};
