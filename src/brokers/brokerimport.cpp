#include "brokers/brokerimport.h"

#include "brokers/brokerfile.h"
#include "brokers/brokerformat.h"
#include "brokers/brokerrow.h"
#include "store/filefailure.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>

namespace {

const QString unchanged = u"取引履歴は変更していません。"_qs;

} // namespace

QStringList BrokerImport::formats()
{
    QStringList captions;
    for (const BrokerFormat &format : BrokerFormat::shipped())
        captions.append(format.caption);
    return captions;
}

BrokerImport::Preview BrokerImport::preview(const QByteArray &bytes, const QList<Trade> &stored)
{
    QStringList formatErrors;
    const QList<BrokerFormat> &formats = BrokerFormat::shipped(&formatErrors);
    Preview preview;
    const auto fail = [&preview, &formatErrors](const QString &why) {
        Preview failed;
        failed.format = preview.format;
        failed.problem = u"このファイルは取り込めません。%1。"_qs.arg(why) + unchanged;
        for (const QString &error : std::as_const(formatErrors))
            failed.problem += u'\n' + error;
        return failed;
    };
    const BrokerFile file = BrokerFile::read(bytes, formats);
    if (!file.ok)
        return fail(file.problem);
    preview.format = file.format->caption;

    QSet<QString> keys;
    keys.reserve(stored.size() + file.rows.size());
    for (const Trade &trade : stored)
        keys.insert(trade.duplicateKey());
    BrokerRow reader(*file.format, file.rows[file.headerRow]);
    int assumed = 0;
    for (qsizetype r = file.headerRow + 1; r < file.rows.size(); ++r) {
        const QStringList &fields = file.rows[r];
        bool blank = true;
        for (const QString &field : fields) {
            if (!field.trimmed().isEmpty()) {
                blank = false;
                break;
            }
        }
        if (blank)
            continue;
        const BrokerRow::Read row = reader.read(fields, int(r + 1));
        if (!row.problem.isEmpty())
            return fail(row.problem);
        if (row.kind == BrokerRow::Kind::Skipped) {
            if (row.skipped == BrokerFormat::Skip::Margin)
                ++preview.margin;
            else
                ++preview.transfers;
            continue;
        }
        const QString key = row.trade.duplicateKey();
        if (keys.contains(key)) {
            ++preview.duplicates;
            continue;
        }
        keys.insert(key);
        if (row.assumedAccount)
            ++assumed;
        preview.trades.append(row.trade);
    }

    if (preview.duplicates > 0)
        preview.notes.append(u"取引履歴にすでにある取引と、ファイルの中で前の行と同じ取引の %1 件は"
                             u"取り込みません（約定日、銘柄、売買、数量、単価、口座区分が同じ"
                             u"もの）。"_qs.arg(preview.duplicates));
    if (preview.margin > 0)
        preview.notes.append(
            u"信用取引の %1 件は取り込みません（取引履歴は現物の売買を扱います）。"_qs.arg(
                preview.margin));
    if (preview.transfers > 0)
        preview.notes.append(
            u"入庫・出庫の %1 件は売買ではないため取り込みません。移した株は、取得した日と価格で"
            u"買いの取引として入力してください。"_qs.arg(preview.transfers));
    if (assumed > 0)
        preview.notes.append(u"源泉徴収の有無が書かれていない特定口座の取引 %1 件は「%2」として"
                             u"取り込みます。"_qs.arg(assumed)
                                 .arg(AccountKinds::caption(AccountKind::SpecifiedWithholding)));
    preview.notes += formatErrors;
    preview.ok = true;
    return preview;
}

BrokerImport::Preview BrokerImport::previewFile(const QString &path, const QList<Trade> &stored)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    errno = 0;
    bool read = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (read) {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        Preview failed;
        failed.problem = u"ファイル「%1」を取り込めません。%2。"_qs.arg(
                             shown, FileFailure::reason(path, FileFailure::Access::Read, errno,
                                                        file.errorString()))
                         + unchanged;
        return failed;
    }
    Preview preview = BrokerImport::preview(bytes, stored);
    if (!preview.ok)
        preview.problem.replace(u"このファイルは"_qs, u"ファイル「%1」は"_qs.arg(shown));
    return preview;
}

QString BrokerImport::summary(const Preview &preview)
{
    if (!preview.ok)
        return preview.problem;
    QStringList lines;
    lines.append(u"%1 のファイルです。"_qs.arg(preview.format));
    lines.append(QString());
    lines.append(u"取り込む取引: %1 件"_qs.arg(preview.trades.size()));
    lines.append(u"重複して取り込まない取引: %1 件"_qs.arg(preview.duplicates));
    lines.append(u"取り込まない信用取引: %1 件"_qs.arg(preview.margin));
    lines.append(u"取り込まない入庫・出庫: %1 件"_qs.arg(preview.transfers));
    if (!preview.notes.isEmpty()) {
        lines.append(QString());
        lines += preview.notes;
    }
    lines.append(QString());
    lines.append(preview.trades.isEmpty()
                     ? u"取引履歴に追加する取引はありません。"_qs
                     : u"%1 件の取引を取引履歴に追加しますか。"_qs.arg(preview.trades.size()));
    return lines.join(u'\n');
}
