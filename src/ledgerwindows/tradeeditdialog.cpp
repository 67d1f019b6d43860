/*
 * Turns a Trade into the texts of the edit dialog's boxes and back, and runs the dialog that adds
 * or edits one trade. TradeTexts::of formats a trade for the boxes, the constructor fills them
 * from it, and texts() collects what the boxes hold now. accept() passes those texts to the static
 * read(), which checks them in the order of TradeTexts and stops at the first that fails. Only a
 * trade that passes every check replaces m_trade and closes the dialog. read() touches no widget,
 * so it can be called without a dialog.
 */
#include "ledgerwindows/tradeeditdialog.h"

#include "widgets/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The box order of TradeTexts, for the focus after a message.
enum Box {
    // The values run from 0 to 13 in the member order of TradeTexts. accept() uses the value as an
    // index into its list of boxes, so a box must sit at the same place here, in TradeTexts and in
    // that list.
    BoxTradeDate,
    BoxSettlementDate,
    BoxBroker,
    BoxAccount,
    BoxCode,
    BoxName,
    BoxSide,
    BoxQuantity,
    BoxUnitPrice,
    BoxCurrency,
    BoxRate,
    BoxFee,
    BoxWithheldTax,
    BoxMemo
};

// Writes a date as yyyy/MM/dd, e.g. 16 May 2025 as 2025/05/16. A date that was never set gives an
// empty text.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy/MM/dd"_qs) : QString();
}

// A date as a person writes it: 2025/5/16, 2025-05-16 or 2025.5.16, digits full- or half-width.
QDate readDate(const QString &text)
{
    // NFKC turns full-width digits and separators into ASCII before the match, and separators may
    // be mixed. Text that matches but is no real date, such as 2025/2/30 or 2025/13/1, still gives
    // an invalid QDate, which the caller rejects.
    static const QRegularExpression pattern(u"^(\\d{4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,2})$"_qs);
    const auto match
        = pattern.match(text.normalized(QString::NormalizationForm_KC).trimmed());
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

TradeTexts TradeTexts::of(const Trade &trade)
{
    TradeTexts texts;
    texts.tradeDate = dateText(trade.tradeDate);
    texts.settlementDate = dateText(trade.settlementDate);
    texts.broker = trade.broker;
    texts.account = AccountKinds::caption(trade.account);
    texts.code = trade.code;
    texts.name = trade.name;
    texts.side = TradeSides::caption(trade.side);
    // A trade not yet given a quantity or a price shows empty boxes, not zeros to type over.
    const bool blank = trade.id == 0 && trade.quantity.isZero() && trade.unitPrice.isZero();
    texts.quantity = blank ? QString() : trade.quantity.toString();
    texts.unitPrice = blank ? QString() : trade.unitPrice.toString();
    texts.currency = trade.currency;
    // An absent rate or withheld tax gives an empty box; read() sets them again only when their
    // box holds text.
    texts.rate = trade.rate ? trade.rate->toString() : QString();
    // The fee stays empty only for such a blank trade whose fee is also zero. A stored trade shows
    // its fee even when it is 0.
    texts.fee = blank && trade.fee.isZero() ? QString() : trade.fee.toString();
    texts.withheldTax = trade.withheldTax ? trade.withheldTax->toString() : QString();
    texts.memo = trade.memo;
    return texts;
}

// The first failing box wins, so the message always names the topmost bad box. The trade returned
// never has its id set here; the caller restores it.
std::optional<Trade> TradeEditDialog::read(const TradeTexts &texts, QString *message, int *problem)
{
    // Writes the message and the box index through whichever pointers were given, so either may be
    // null.
    const auto fail = [&](Box box, const QString &text) -> std::optional<Trade> {
        if (message)
            *message = text;
        if (problem)
            *problem = box;
        return std::nullopt;
    };
    Trade trade;
    trade.tradeDate = readDate(texts.tradeDate);
    if (!trade.tradeDate.isValid())
        return fail(BoxTradeDate, u"約定日を日付で入力してください。（例 2025/05/16）"_qs);
    trade.settlementDate = readDate(texts.settlementDate);
    if (!trade.settlementDate.isValid())
        return fail(BoxSettlementDate, u"受渡日を日付で入力してください。（例 2025/05/20）"_qs);
    // A settlement on the trade date passes. Only an earlier one fails, e.g. traded 2025/05/16 and
    // settled 2025/05/15.
    if (trade.settlementDate < trade.tradeDate)
        return fail(BoxSettlementDate, u"受渡日は約定日と同じ日かそれより後にしてください。"_qs);
    // The broker is the one text with no check: it may be empty.
    trade.broker = texts.broker.trimmed();
    const auto account = AccountKinds::fromCaption(texts.account);
    if (!account)
        return fail(BoxAccount, u"口座区分を一覧から選んでください。"_qs);
    trade.account = *account;
    // A code typed full-width is stored half-width. The name is only trimmed.
    trade.code = texts.code.trimmed().normalized(QString::NormalizationForm_KC);
    trade.name = texts.name.trimmed();
    // Either the code or the name is enough. Only both empty fails, and the focus then goes to the
    // code box.
    if (trade.code.isEmpty() && trade.name.isEmpty())
        return fail(BoxCode, u"銘柄コードか銘柄名を入力してください。"_qs);
    const auto side = TradeSides::fromCaption(texts.side);
    if (!side)
        return fail(BoxSide, u"売買を一覧から選んでください。"_qs);
    trade.side = *side;

    const auto quantity = Decimal::parse(texts.quantity);
    if (!quantity)
        return fail(BoxQuantity, u"数量を数値で入力してください。"_qs);
    // Zero and negative quantities fail, while a unit price of 0 passes below.
    if (*quantity <= Decimal())
        return fail(BoxQuantity, u"数量は0より大きい数で入力してください。"_qs);
    trade.quantity = *quantity;
    const auto price = Decimal::parse(texts.unitPrice);
    if (!price)
        return fail(BoxUnitPrice, u"単価を数値で入力してください。"_qs);
    if (price->isNegative())
        return fail(BoxUnitPrice, u"単価は0以上で入力してください。"_qs);
    trade.unitPrice = *price;

    trade.currency = texts.currency.trimmed();
    if (trade.currency.isEmpty())
        return fail(BoxCurrency, u"通貨を入力してください。"_qs);
    // isYen() is asked after the currency is set. A yen trade must leave the rate box empty and
    // gets no rate; any other currency needs a rate above 0.
    if (trade.isYen()) {
        if (!texts.rate.trimmed().isEmpty())
            return fail(BoxRate, u"円の取引には為替レートを入力しないでください。"_qs);
    } else {
        const auto rate = Decimal::parse(texts.rate);
        if (!rate)
            return fail(BoxRate, u"為替レートを数値で入力してください。"_qs);
        if (*rate <= Decimal())
            return fail(BoxRate, u"為替レートは0より大きい数で入力してください。"_qs);
        trade.rate = *rate;
    }

    // No commission is a commission of nothing; a tax left empty is one the broker did not say.
    if (!texts.fee.trimmed().isEmpty()) {
        const auto fee = Decimal::parse(texts.fee);
        if (!fee)
            return fail(BoxFee, u"手数料を数値で入力してください。"_qs);
        if (fee->isNegative())
            return fail(BoxFee, u"手数料は0以上で入力してください。"_qs);
        trade.fee = *fee;
    }
    if (!texts.withheldTax.trimmed().isEmpty()) {
        // A tax given back on a loss is written with a minus.
        const auto tax = Decimal::parse(texts.withheldTax);
        if (!tax)
            return fail(BoxWithheldTax, u"税額を数値で入力してください。"_qs);
        trade.withheldTax = *tax;
    }
    // The memo is kept exactly as typed, surrounding spaces included.
    trade.memo = texts.memo;
    return trade;
}

// Builds every box, lays them out in the order of TradeTexts, then fills them. A new trade
// therefore opens with empty quantity and price boxes.
TradeEditDialog::TradeEditDialog(const Trade &trade, QWidget *parent)
    : QDialog(parent)
    , m_trade(trade)
{
    setObjectName(u"TradeEditDialog"_qs);
    setWindowTitle(trade.id == 0 ? u"取引の追加"_qs : u"取引の編集"_qs);

    // Both helpers parent the widget to the dialog, which then owns it.
    const auto line = [this](const QString &name, bool right = false) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        if (right)
            box->setAlignment(Qt::AlignRight);
        return box;
    };
    const auto combo = [this](const QString &name, const QStringList &items, bool editable) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(editable);
        box->addItems(items);
        return box;
    };
    yakujoubi = line(u"yakujoubi"_qs);
    ukewatashibi = line(u"ukewatashibi"_qs);
    // The broker list starts empty and is filled by setKnownBrokers. Because the box is editable,
    // it also takes a broker not yet known.
    shoukengaisha = combo(u"shoukengaisha"_qs, {}, true);
    QStringList accounts;
    for (AccountKind kind : AccountKinds::all())
        accounts.append(AccountKinds::caption(kind));
    // Not editable, so the user can only pick a caption of AccountKinds::all(). setCurrentText
    // below selects the trade's caption when it is in the list, and otherwise leaves the selection
    // as it was.
    kouzakubun = combo(u"kouzakubun"_qs, accounts, false);
    meigaracode = line(u"meigaracode"_qs);
    meigaramei = line(u"meigaramei"_qs);
    baibai = combo(u"baibai"_qs,
                   {TradeSides::caption(TradeSide::Buy), TradeSides::caption(TradeSide::Sell)},
                   false);
    suuryou = line(u"suuryou"_qs, true);
    tanka = line(u"tanka"_qs, true);
    // Editable, so a currency outside this list can be typed; read() only requires it to be
    // non-empty.
    tsuuka = combo(u"tsuuka"_qs, {u"円"_qs, u"USドル"_qs, u"ユーロ"_qs, u"豪ドル"_qs,
                                  u"NZドル"_qs, u"HKドル"_qs, u"スイスフラン"_qs},
                   true);
    kawaserate = line(u"kawaserate"_qs, true);
    tesuuryou = line(u"tesuuryou"_qs, true);
    zeigaku = line(u"zeigaku"_qs, true);
    memo = line(u"memo"_qs);
    yakujoubi->setPlaceholderText(u"2025/05/16"_qs);
    ukewatashibi->setPlaceholderText(u"2025/05/20"_qs);
    kawaserate->setPlaceholderText(u"円は空欄"_qs);

    auto *form = new QFormLayout;
    form->addRow(u"約定日"_qs, yakujoubi);
    form->addRow(u"受渡日"_qs, ukewatashibi);
    form->addRow(u"証券会社"_qs, shoukengaisha);
    form->addRow(u"口座区分"_qs, kouzakubun);
    form->addRow(u"銘柄コード"_qs, meigaracode);
    form->addRow(u"銘柄名"_qs, meigaramei);
    form->addRow(u"売買"_qs, baibai);
    form->addRow(u"数量"_qs, suuryou);
    form->addRow(u"単価"_qs, tanka);
    form->addRow(u"通貨"_qs, tsuuka);
    form->addRow(u"為替レート"_qs, kawaserate);
    form->addRow(u"手数料"_qs, tesuuryou);
    form->addRow(u"税額"_qs, zeigaku);
    form->addRow(u"メモ"_qs, memo);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"cmdOK"_qs);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cmdCancel"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"キャンセル"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &TradeEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TradeEditDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // setEditText on the editable boxes keeps a broker or currency that is not in their lists.
    const TradeTexts texts = TradeTexts::of(trade);
    yakujoubi->setText(texts.tradeDate);
    ukewatashibi->setText(texts.settlementDate);
    shoukengaisha->setEditText(texts.broker);
    kouzakubun->setCurrentText(texts.account);
    meigaracode->setText(texts.code);
    meigaramei->setText(texts.name);
    baibai->setCurrentText(texts.side);
    suuryou->setText(texts.quantity);
    tanka->setText(texts.unitPrice);
    tsuuka->setEditText(texts.currency);
    kawaserate->setText(texts.rate);
    tesuuryou->setText(texts.fee);
    zeigaku->setText(texts.withheldTax);
    memo->setText(texts.memo);
}

// For an editable combo, currentText() is what was typed; for a fixed one it is the chosen
// caption. Nothing is trimmed here, because read() trims what it needs.
TradeTexts TradeEditDialog::texts() const
{
    TradeTexts texts;
    texts.tradeDate = yakujoubi->text();
    texts.settlementDate = ukewatashibi->text();
    texts.broker = shoukengaisha->currentText();
    texts.account = kouzakubun->currentText();
    texts.code = meigaracode->text();
    texts.name = meigaramei->text();
    texts.side = baibai->currentText();
    texts.quantity = suuryou->text();
    texts.unitPrice = tanka->text();
    texts.currency = tsuuka->currentText();
    texts.rate = kawaserate->text();
    texts.fee = tesuuryou->text();
    texts.withheldTax = zeigaku->text();
    texts.memo = memo->text();
    return texts;
}

void TradeEditDialog::setKnownBrokers(const QStringList &brokers)
{
    // clear() and addItems() replace an editable combo's edit text. The text typed before is
    // therefore saved and put back.
    const QString typed = shoukengaisha->currentText();
    shoukengaisha->clear();
    shoukengaisha->addItems(brokers);
    shoukengaisha->setEditText(typed);
}

// On a failed check the dialog stays open. The message is shown, then the named box takes the
// focus. A line edit also has its text selected, so typing replaces it.
void TradeEditDialog::accept()
{
    QString message;
    int problem = -1;
    const auto checked = read(texts(), &message, &problem);
    if (!checked) {
        showMessage(this, message);
        // Same order as Box. When problem is left at -1, value() gives a null widget, and no box
        // takes the focus.
        const QList<QWidget *> boxes{yakujoubi, ukewatashibi, shoukengaisha, kouzakubun,
                                     meigaracode, meigaramei, baibai, suuryou,
                                     tanka, tsuuka, kawaserate, tesuuryou,
                                     zeigaku, memo};
        if (QWidget *box = boxes.value(problem)) {
            box->setFocus();
            if (auto *edit = qobject_cast<QLineEdit *>(box))
                edit->selectAll();
        }
        return;
    }
    // read() builds a fresh Trade, so the id is kept aside and put back. A new trade keeps the id
    // it was opened with, and an edit stays bound to the same stored trade.
    const qint64 id = m_trade.id;
    m_trade = *checked;
    m_trade.id = id;
    QDialog::accept();
}
