/*
 * Picks how a CSV file's bytes become text. A file that starts with a byte-order mark, or is
 * well-formed UTF-8 throughout, is read as UTF-8; any other file is read as CP932. Each choice
 * carries the message to show, which asks for a UTF-8 resave.
 */
#include "csv/csvdecoding.h"

#include "richtext/rtfcodepage.h"

namespace {

const QString saveAsUtf8
    = u"表計算ソフトで「CSV UTF-8 (コンマ区切り)」の形式を選んで保存し直してから"
      u"読み込んでください"_qs;

} // namespace

CsvReader::Decoding CsvDecoding::of(const QByteArray &bytes, bool *cp932)
{
    CsvReader::Decoding decoding;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    // With a mark the file stays UTF-8 even if a later byte is broken; the reader then refuses
    // that field with the UTF-8 message.
    const bool japanese = !bom && !CsvReader::isUtf8(bytes.constData(), bytes.size());
    if (cp932)
        *cp932 = japanese;
    if (japanese) {
        const RtfCodePage &page = RtfCodePage::forCodePage(932);
        decoding.decode = [&page](QByteArrayView field, QString *text) {
            return page.decode(field, text);
        };
        decoding.failure = u"UTF-8 としても Shift-JIS (CP932) としても読めないバイトがあります。"_qs
                           + saveAsUtf8;
    } else {
        // `decode` stays empty, so the reader checks each field with isUtf8 itself.
        decoding.failure = u"UTF-8 の文字として読めないバイトがあります。"_qs + saveAsUtf8;
    }
    return decoding;
}
