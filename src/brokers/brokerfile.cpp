/*
 * Turns raw bytes into a BrokerFile. The CSV reader decodes the bytes and splits them into rows,
 * and the rows are then searched for a header that matches one of the given formats. Each failure
 * stops at once, leaving ok false with a problem text. Only a file whose header was found keeps
 * its rows.
 */
#include "brokers/brokerfile.h"

#include "brokers/brokertext.h"
#include "csv/csvdecoding.h"
#include "csv/csvreader.h"

#include <QSet>

namespace {

// The most columns a row of any of these files holds (the margin columns included), with room.
constexpr int maxColumns = 100;

} // namespace

BrokerFile BrokerFile::read(const QByteArray &bytes, const QList<BrokerFormat> &formats)
{
    BrokerFile file;
    CsvReader::Limits limits;
    limits.columns = maxColumns;
    // The column limit is passed to the reader; when reading fails, its row, column and reason
    // become the problem text.
    CsvReader::Result csv = CsvReader::read(bytes, CsvDecoding::of(bytes), limits);
    if (!csv.ok) {
        file.problem = u"%1 行目 %2 列目: %3"_qs.arg(csv.row).arg(csv.column).arg(csv.reason);
        return file;
    }
    if (csv.rows.isEmpty()) {
        file.problem = u"ファイルが空です"_qs;
        return file;
    }
    // Rows are scanned from the top, and for each row the formats in the order given. The first
    // row holding all of a format's header names wins, so a later format wins when its header
    // appears earlier in the file. Names are compared after BrokerText::normal, and extra columns
    // in the row do not matter.
    for (qsizetype r = 0; r < csv.rows.size() && !file.format; ++r) {
        QSet<QString> names;
        for (const QString &name : std::as_const(csv.rows[r]))
            names.insert(BrokerText::normal(name));
        for (const BrokerFormat &known : formats) {
            bool all = true;
            for (const QString &column : known.header) {
                if (!names.contains(BrokerText::normal(column))) {
                    all = false;
                    break;
                }
            }
            if (all) {
                file.format = &known;
                file.headerRow = r;
                break;
            }
        }
    }
    if (!file.format) {
        QStringList captions;
        for (const BrokerFormat &known : formats)
            captions.append(known.caption);
        file.problem = u"見出しの行が見つかりません（読み込めるのは %1 のファイルです）"_qs.arg(
            captions.join(u"、"_qs));
        return file;
    }
    file.rows = std::move(csv.rows);
    file.ok = true;
    return file;
}
