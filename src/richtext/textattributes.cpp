/*
 * Works out the character attributes that actually take effect for a QTextCharFormat. Each
 * property the format sets wins, and each property it leaves unset comes from the given default
 * font.
 */
#include "richtext/textattributes.h"

#include <QTextCharFormat>

QString TextAttributes::familyOf(const QTextCharFormat &format)
{
    // The family list is tried before the single family property. A list whose first entry is
    // empty falls through to the single family.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
    }
    if (format.hasProperty(QTextFormat::FontFamily))
        return format.stringProperty(QTextFormat::FontFamily);
    return {};
}

TextAttributes TextAttributes::of(const QTextCharFormat &format, const QFont &defaultFont)
{
    TextAttributes a;
    a.family = familyOf(format);
    if (a.family.isEmpty())
        a.family = defaultFont.family();

    // A point size of zero or below counts as unset. When the default font has no point size
    // either, the struct's initial 12 stays.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        a.pointSize = format.fontPointSize();
    else if (defaultFont.pointSizeF() > 0)
        a.pointSize = defaultFont.pointSizeF();

    // Bold means a weight of at least DemiBold, so a Medium weight counts as not bold.
    a.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : defaultFont.weight() >= QFont::DemiBold;
    a.italic
        = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    // An underline style outranks the plain underline flag, so any style but NoUnderline, a wave
    // for one, counts as underlined.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        a.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    else if (format.hasProperty(QTextFormat::FontUnderline))
        a.underline = format.boolProperty(QTextFormat::FontUnderline);
    else
        a.underline = defaultFont.underline();
    a.strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                              : defaultFont.strikeOut();
    // With no foreground brush, or one of style NoBrush, the colour stays invalid, which stands
    // for the automatic colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush)
        a.colour = format.foreground().color();
    return a;
}
