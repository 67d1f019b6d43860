#pragma once

#include "ledger/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The kind of account a trade was made in, as the ledger's 口座区分 column names it.
enum class AccountKind {
    SpecifiedWithholding,   // "特定・源泉徴収あり"
    SpecifiedNoWithholding, // "特定・源泉徴収なし"
    General,                // "一般"
    NisaGrowth,             // "NISA成長投資枠"
    NisaTsumitate,          // "NISAつみたて投資枠"
};

enum class TradeSide {
    Buy,  // "買"
    Sell, // "売"
};

namespace AccountKinds {
QList<AccountKind> all();
QString caption(AccountKind kind);
std::optional<AccountKind> fromCaption(const QString &caption);
constexpr bool isNisa(AccountKind kind)
{
    return kind == AccountKind::NisaGrowth || kind == AccountKind::NisaTsumitate;
}
} // namespace AccountKinds

namespace TradeSides {
QString caption(TradeSide side);
std::optional<TradeSide> fromCaption(const QString &caption);
} // namespace TradeSides

// One trade of the user's, a row of the table `torihiki`.
struct Trade
{
    qint64 id = 0;                                           // rowid; 0 while not stored
    QDate tradeDate;                                         // 約定日 yakujoubi
    QDate settlementDate;                                    // 受渡日 ukewatashibi
    QString broker;                                          // 証券会社 shoukengaisha
    AccountKind account = AccountKind::SpecifiedWithholding; // 口座区分 kouzakubun
    QString code;                                            // 銘柄コード meigaracode
    QString name;                                            // 銘柄名 meigaramei
    TradeSide side = TradeSide::Buy;                         // 売買 baibai
    Decimal quantity;                                        // 数量 suuryou
    Decimal unitPrice;                       // 単価 tanka, in the trade's currency
    QString currency = QStringLiteral("円"); // 通貨 tsuuka: "円", "USドル", ...
    std::optional<Decimal> rate;        // 為替レート kawaserate: yen per unit (TTS buying, TTB
                                        // selling); none for yen
    Decimal fee;                        // 手数料 tesuuryou, consumption tax included, in the
                                        // trade's currency
    std::optional<Decimal> withheldTax; // 税額 zeigaku, yen, as the broker reports it
    QString memo;                       // メモ memo

    bool isYen() const { return currency == QStringLiteral("円"); }
    // What makes two trades the same for an import: 約定日, 銘柄 (code, else name), 売買, 数量,
    // 単価, 口座区分.
    QString duplicateKey() const;

    bool operator==(const Trade &) const = default;
};
// Texts, dates and numbers only: a list of a long ledger grows by moving its memory.
Q_DECLARE_TYPEINFO(Trade, Q_RELOCATABLE_TYPE);
