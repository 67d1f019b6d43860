/*
 * Builds the Japanese text of an import: the wording of a refusal, the notes a preview carries on
 * duplicates, skipped rows and settled withholding, and the summary shown before anything is
 * written. previewAsking lives here too: it previews a file once, asks a question for each
 * broker-year whose withholding was only assumed, and previews the file again with the answers, so
 * the second preview's notes report those groups as chosen.
 */
#include "brokers/brokernotes.h"

#include "widgets/dialogs.h"

namespace {

QString caption(AccountKind kind)
{
    return AccountKinds::caption(kind);
}

QString whose(const BrokerImport::Unsaid &unsaid)
{
    // This phrase names the broker, year and count of trades, and both the notes and
    // previewAsking's question embed it.
    return u"%1の %2 年の特定口座で源泉徴収の有無が書かれていない取引 %3 件"_qs.arg(unsaid.broker)
        .arg(unsaid.year)
        .arg(unsaid.trades);
}

} // namespace

QString BrokerNotes::unchanged()
{
    return u"取引履歴は変更していません。"_qs;
}

QString BrokerNotes::refused(const QString &why)
{
    // Every refusal ends with the unchanged sentence; previewFile relies on the leading "このファイルは"
    // to put the file's name in its place.
    return u"このファイルは取り込めません。%1。"_qs.arg(why) + unchanged();
}

QString BrokerNotes::lines(const QList<int> &lines)
{
    // At most ten line numbers are listed: 13 lines give the first ten joined by 、, then " 行目",
    // then " ほか 3 行".
    constexpr qsizetype named = 10;
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < named; ++i)
        shown.append(QString::number(lines[i]));
    QString text = shown.join(u'、') + u" 行目"_qs;
    if (lines.size() > named)
        text += u" ほか %1 行"_qs.arg(lines.size() - named);
    return text;
}

QStringList BrokerNotes::notes(const BrokerImport::Preview &preview, const Skipped &skipped)
{
    QStringList notes;
    // The duplicate count covers both rows already in the ledger and rows repeating an earlier one
    // in the same file.
    if (preview.duplicates > 0)
        notes.append(u"取引履歴にすでにある取引と、ファイルの中で前の行と同じ取引の %1 件は"
                     u"取り込みません（約定日、銘柄、売買、数量、単価、口座区分が同じ"
                     u"もの）。"_qs.arg(preview.duplicates));
    const QList<int> margin = skipped.lines.value(BrokerFormat::Skip::Margin);
    if (!margin.isEmpty())
        notes.append(
            u"信用取引の %1 件（%2）は取り込みません（取引履歴は現物の売買を扱います）。"_qs
                .arg(margin.size())
                .arg(lines(margin)));
    const QList<int> in = skipped.lines.value(BrokerFormat::Skip::TransferIn);
    if (!in.isEmpty())
        notes.append(u"入庫の %1 件（%2）は売買ではないため取り込みません。入庫した株は、取得した日"
                     u"と価格で買いの取引として入力してください。"_qs.arg(in.size())
                         .arg(lines(in)));
    const QList<int> out = skipped.lines.value(BrokerFormat::Skip::TransferOut);
    if (!out.isEmpty())
        notes.append(u"出庫の %1 件（%2）は売買ではないため取り込みません。"_qs.arg(out.size())
                         .arg(lines(out)));
    // One note per unsaid group, in the order preview.unsaid holds them, worded by where its
    // account came from.
    for (const BrokerImport::Unsaid &unsaid : preview.unsaid) {
        using Source = BrokerImport::Unsaid::Source;
        switch (unsaid.source) {
        case Source::File:
            notes.append(
                u"%1は、ファイルにある同じ年の特定口座の取引から「%2」として取り込みます。"_qs.arg(
                    whose(unsaid), caption(unsaid.account)));
            break;
        case Source::Ledger:
            notes.append(
                u"%1は、取引履歴にある同じ年の特定口座の取引から「%2」として取り込みます。"_qs.arg(
                    whose(unsaid), caption(unsaid.account)));
            break;
        case Source::Assumed:
            notes.append(
                u"%1は、ファイルにも取引履歴にも手がかりがないため「%2」として取り込みます"
                u"（取り込む前に選び直せます）。"_qs.arg(whose(unsaid), caption(unsaid.account)));
            break;
        case Source::Chosen:
            notes.append(u"%1は、選んだとおり「%2」として取り込みます。"_qs.arg(
                whose(unsaid), caption(unsaid.account)));
            break;
        }
    }
    return notes;
}

QString BrokerImport::summary(const Preview &preview)
{
    if (!preview.ok)
        return preview.problem;
    QStringList lines;
    lines.append(u"%1 のファイルです。"_qs.arg(preview.format));
    // Empty strings become blank lines once the list is joined with newlines.
    lines.append(QString());
    lines.append(u"取り込む取引: %1 件"_qs.arg(preview.trades.size()));
    lines.append(u"重複して取り込まない取引: %1 件"_qs.arg(preview.duplicates));
    lines.append(u"取り込まない信用取引: %1 件"_qs.arg(preview.margin));
    lines.append(u"取り込まない入庫: %1 件"_qs.arg(preview.transfersIn));
    lines.append(u"取り込まない出庫: %1 件"_qs.arg(preview.transfersOut));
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

BrokerImport::Preview BrokerImport::previewAsking(const QString &path, const QList<Trade> &stored,
                                                  QWidget *parent, bool *cancelled)
{
    *cancelled = false;
    Preview preview = previewFile(path, stored);
    if (!preview.ok)
        return preview;
    QList<Withholding> chosen;
    // Only groups with no clue in the file or ledger are asked about; those settled from either
    // are kept as they are.
    for (const Unsaid &unsaid : std::as_const(preview.unsaid)) {
        if (unsaid.source != Unsaid::Source::Assumed)
            continue;
        ChoiceDialogSettings question;
        question.title = u"取引履歴の取り込み"_qs;
        question.text = u"%1を、どちらの口座区分で取り込みますか。ファイルにも取引履歴にも、"
                        u"この年の源泉徴収の有無の手がかりがありません。"_qs.arg(whose(unsaid));
        question.options = {caption(AccountKind::SpecifiedWithholding),
                            caption(AccountKind::SpecifiedNoWithholding)};
        // Option 1 is no withholding and option 0 withholding; the one proposed is the account the
        // first preview assumed.
        question.proposed = unsaid.account == AccountKind::SpecifiedNoWithholding ? 1 : 0;
        const int answer = Dialogs::current().choice(parent, question);
        // A negative answer is taken as a cancel: the first preview is returned with cancelled set
        // and no answer applied.
        if (answer < 0) {
            *cancelled = true;
            return preview;
        }
        chosen.append({unsaid.broker, unsaid.year,
                       answer == 1 ? AccountKind::SpecifiedNoWithholding
                                   : AccountKind::SpecifiedWithholding});
    }
    // Reading the file again with the answers turns those groups into Chosen ones; when nothing
    // was asked the first preview stands.
    return chosen.isEmpty() ? preview : previewFile(path, stored, chosen);
}
