/*
 * Builds per-code-page lookup tables for RTF text. forCodePage keeps one RtfCodePage per page
 * number behind a mutex, and falls back to 1252 for numbers with no converter name. The
 * constructor asks Qt's decoder about each byte from 0x80 to 0xFF once, and marks lead bytes by
 * fixed ranges. pair() fills a 64K-entry table lazily, decoding each pair the first time it is
 * met. decode() walks bytes through single() and pair(). encode() inverts both tables into
 * m_encode on first use, and asks Qt's encoder only where several pairs decode to the same unit.
 */
#include "richtext/rtfcodepage.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace {

// The names Qt's converters (ICU) know the Windows code pages by.
QByteArray codecNameFor(int codePage)
{
    // An empty name means Qt is never asked about this page; forCodePage then substitutes 1252.
    switch (codePage) {
    case 932:
    case 10001:
        return QByteArrayLiteral("windows-31j");
    case 936:
        return QByteArrayLiteral("GBK");
    case 949:
        return QByteArrayLiteral("windows-949");
    case 950:
        return QByteArrayLiteral("Big5");
    case 437:
        return QByteArrayLiteral("IBM437");
    case 850:
        return QByteArrayLiteral("IBM850");
    case 866:
        return QByteArrayLiteral("IBM866");
    case 874:
        return QByteArrayLiteral("windows-874");
    case 10000:
        return QByteArrayLiteral("macintosh");
    case 20866:
        return QByteArrayLiteral("KOI8-R");
    case 28591:
        return QByteArrayLiteral("ISO-8859-1");
    default:
        // Covers the nine windows-125x pages; for example, 1251 gives "windows-1251".
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return {};
    }
}

// Lead bytes come from fixed ranges rather than from the converter. Every other page is treated as
// single-byte, so its m_lead stays all false and m_multiByte stays false.
bool isLeadFor(int codePage, uchar byte)
{
    switch (codePage) {
    case 932:
    case 10001:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

} // namespace

const RtfCodePage &RtfCodePage::forCodePage(int codePage)
{
    // Function-local statics give one table per page for the whole run. Entries are never removed,
    // so the returned reference stays valid; the shared_ptr keeps each object at a fixed address
    // while the hash grows and rehashes.
    static QMutex mutex;
    static QHash<int, std::shared_ptr<RtfCodePage>> pages;
    QMutexLocker locker(&mutex);
    // Unknown numbers fold into 1252 before the lookup, so forCodePage(99).number() is 1252. The
    // parser's \ansicpg handling relies on that difference to reject pages it cannot convert.
    if (codecNameFor(codePage).isEmpty())
        codePage = 1252;
    auto it = pages.find(codePage);
    if (it == pages.end())
        it = pages.insert(codePage, std::shared_ptr<RtfCodePage>(new RtfCodePage(codePage)));
    return *it.value();
}

int RtfCodePage::codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

RtfCodePage::RtfCodePage(int number)
    : m_number(number)
    , m_codecName(codecNameFor(number))
{
    // One decoder serves all 128 high bytes. The resetState after each decode keeps a byte that
    // begins an incomplete sequence from joining the next one.
    QStringDecoder decoder(m_codecName.constData());
    for (int byte = 0; byte < 256; ++byte) {
        m_lead[byte] = isLeadFor(number, uchar(byte));
        if (m_lead[byte])
            m_multiByte = true;
        // ASCII maps to itself without asking the converter.
        if (byte < 0x80) {
            m_single[byte] = char16_t(byte);
            continue;
        }
        const char c = char(byte);
        const QString text = decoder.decode(QByteArrayView(&c, 1));
        decoder.resetState();
        // A lead byte never gets a single-byte character. Any decode that yields zero or several
        // units becomes U+FFFD, which is the marker that decode() and buildEncoder() test for.
        m_single[byte] = (text.size() == 1 && !m_lead[byte]) ? text.at(0).unicode() : u'\uFFFD';
    }
    // Only multi-byte pages pay for the 128 KB pair table.
    if (m_multiByte)
        m_pairs.assign(0x10000, 0xFFFF); // 0xFFFF: not looked up yet
}

char16_t RtfCodePage::pair(uchar lead, uchar trail) const
{
    if (!m_multiByte)
        return 0;
    // The slot index is the lead and trail bytes joined, so lead 0x82 with trail 0xA0 uses slot
    // 0x82A0. The table is filled from a const method through a mutable member.
    char16_t &slot = m_pairs[size_t(lead) << 8 | trail];
    // 0xFFFF marks a slot not yet visited. A stored 0 records a failed pair so it is never decoded
    // again, and a fresh decoder per pair carries no state over from an earlier call.
    if (slot == 0xFFFF) {
        const char bytes[2] = {char(lead), char(trail)};
        QStringDecoder decoder(m_codecName.constData());
        const QString text = decoder.decode(QByteArrayView(bytes, 2));
        // A replacement character or a surrogate counts as no character, since the result must fit
        // in one UTF-16 unit.
        slot = (text.size() == 1 && text.at(0) != QChar::ReplacementCharacter
                && !text.at(0).isSurrogate())
                   ? text.at(0).unicode()
                   : 0;
    }
    return slot;
}

bool RtfCodePage::decode(QByteArrayView bytes, QString *out) const
{
    QString text;
    // At most one unit per byte, because a pair yields a single unit.
    text.reserve(bytes.size());
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = p[i];
        if (isLeadByte(byte)) {
            // A lead byte at the very end has no trail byte, so the whole decode fails and out is
            // left untouched.
            if (i + 1 >= size)
                return false;
            const char16_t c = pair(byte, p[i + 1]);
            if (c == 0)
                return false;
            text.append(QChar(c));
            ++i;
            continue;
        }
        const char16_t c = single(byte);
        if (c == u'\uFFFD')
            return false;
        text.append(QChar(c));
    }
    *out = std::move(text);
    return true;
}

void RtfCodePage::buildEncoder() const
{
    m_encode.assign(0x10000, 0);
    // Counting upwards means the lowest byte wins when several single bytes share one character.
    for (int byte = 0x80; byte < 256; ++byte)
        if (!m_lead[byte] && m_single[byte] != u'\uFFFD' && m_encode[m_single[byte]] == 0)
            m_encode[m_single[byte]] = quint16(byte);
    if (!m_multiByte)
        return;
    // Where several pairs decode to one character, ask the encoder which pair it writes.
    std::vector<char16_t> ambiguous;
    for (int lead = 0x81; lead < 256; ++lead) {
        if (!m_lead[lead])
            continue;
        // Trail bytes below 0x40 are never looked up.
        for (int trail = 0x40; trail < 256; ++trail) {
            const char16_t c = pair(uchar(lead), uchar(trail));
            // Pairs that decode to ASCII are left out: encode writes every unit below 0x80
            // directly and never reads the table for them.
            if (c == 0 || c < 0x80)
                continue;
            // The first pair found keeps the slot, and later duplicates are settled by the encoder
            // below.
            if (m_encode[c] == 0)
                m_encode[c] = quint16(lead << 8 | trail);
            else
                ambiguous.push_back(c);
        }
    }
    QStringEncoder encoder(m_codecName.constData());
    for (char16_t c : ambiguous) {
        const QByteArray bytes = encoder.encode(QStringView(&c, 1));
        encoder.resetState();
        // Only a two-byte answer replaces the first pair found; any other answer leaves that pair
        // in place.
        if (bytes.size() == 2)
            m_encode[c] = quint16(uchar(bytes[0]) << 8 | uchar(bytes[1]));
    }
}

int RtfCodePage::encode(char16_t unit, char out[2]) const
{
    if (unit < 0x80) {
        out[0] = char(unit);
        return 1;
    }
    // The table is built on the first call that needs a non-ASCII unit.
    if (m_encode.empty())
        buildEncoder();
    const quint16 bytes = m_encode[unit];
    if (bytes == 0)
        return 0;
    // Values above 0xFF are pairs with the lead byte in the high byte, so 0x82A0 writes 0x82 and
    // then 0xA0. A single high byte such as 0xE9 writes one byte.
    if (bytes > 0xFF) {
        out[0] = char(bytes >> 8);
        out[1] = char(bytes & 0xFF);
        return 2;
    }
    out[0] = char(bytes);
    return 1;
}
