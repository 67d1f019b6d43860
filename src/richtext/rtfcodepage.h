#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// One Windows code page as RTF files use it: bytes written as \'hh (and plain letters that
// follow a lead byte) decode through it, and the writer's fallback bytes for \uN come from it.
// Tables are built on first use and shared for the rest of the run; like the rest of the
// program they are used from the user-interface thread only.
class RtfCodePage
{
public:
    // The shared table of a code page number (932, 1252, ...); 1252 for one Qt cannot decode.
    static const RtfCodePage &forCodePage(int codePage);
    // The code page of a font's \fcharsetN; 0 when the charset names none (use the document's).
    static int codePageForCharset(int charset);

    int number() const { return m_number; }
    bool isMultiByte() const { return m_multiByte; }
    bool isLeadByte(uchar byte) const { return m_multiByte && m_lead[byte]; }
    // The character of a single byte; U+FFFD where the page has none.
    char16_t single(uchar byte) const { return m_single[byte]; }
    // The character of a lead and a trail byte; 0 when the pair is no character of the page.
    char16_t pair(uchar lead, uchar trail) const;

    // The text of `bytes` written wholly in this page; false when a byte or a pair of bytes is
    // no character of the page (then `out` is left as it was).
    bool decode(QByteArrayView bytes, QString *out) const;

    // The page's bytes for one UTF-16 unit: 1 or 2 bytes into out, 0 when it has none.
    int encode(char16_t unit, char out[2]) const;

private:
    explicit RtfCodePage(int number);
    void buildEncoder() const;

    int m_number;
    bool m_multiByte = false;
    QByteArray m_codecName;
    char16_t m_single[256];
    bool m_lead[256] = {};
    // Pair table, indexed by (lead << 8 | trail), filled as pairs are met.
    mutable std::vector<char16_t> m_pairs;
    // BMP unit -> bytes (high byte lead, or single byte; 0 = none), built on first encode.
    mutable std::vector<quint16> m_encode;
};
