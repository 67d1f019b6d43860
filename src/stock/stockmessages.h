#pragma once

#include <QString>

// The messages that the domestic and the foreign stock windows and their fee settings dialogs
// share.
namespace StockMessages {

inline const QString targetTooSmall = QStringLiteral("1,000円以上の期待利益額を入力してください。");

// Under today's rules a search that finds no price within its range says so and changes
// nothing.
inline const QString breakEvenOutOfReach
    = QStringLiteral("検索範囲（買値の10倍まで）の売値では損益が0円以上になりません。");
inline const QString targetOutOfReach
    = QStringLiteral("検索範囲の売値では期待利益額に届きません。");

// The buying amount is beyond what the commission calculation was made for; the calculation
// goes on.
inline const QString buyingBeyondSchedule
    = QStringLiteral("手数料計算は1億円までしか対応できていません。");

// Values that cannot be computed: nothing is computed.
inline const QString buyingAmountOutOfRange
    = QStringLiteral("買付額が計算できる範囲を超えています。買値、株数を確認してください。");
inline const QString sellingAmountOutOfRange
    = QStringLiteral("売付額が計算できる範囲を超えています。売値、株数を確認してください。");
inline const QString commissionOutOfRange
    = QStringLiteral("委託手数料が計算できる範囲を超えています。手数料等設定を確認してください。");

// The boxes both stock windows and their fee settings dialogs have, as the messages of
// UsableNumber::read name them: "買値を数値で入力してください。",
// "株数に0より大きい数値を入力してください。" and the like.
namespace Box {
inline const QString kaine = QStringLiteral("買値");
inline const QString kabusuu = QStringLiteral("株数");
inline const QString urine = QStringLiteral("売値");
inline const QString kitairieki = QStringLiteral("期待利益額");

// The record's commission setting fields, as the fee settings dialog sets them.
inline const QString buyingRate = QStringLiteral("手数料等設定の購入時の手数料（パーセント）");
inline const QString buyingAmount = QStringLiteral("手数料等設定の購入時の手数料（金額）");
inline const QString sellingRate = QStringLiteral("手数料等設定の売却時の手数料（パーセント）");
inline const QString sellingAmount = QStringLiteral("手数料等設定の売却時の手数料（金額）");

// The fee settings dialogs' own free-setting boxes.
inline const QString dialogBuyingRate = QStringLiteral("購入時の自由設定の手数料（パーセント）");
inline const QString dialogBuyingAmount = QStringLiteral("購入時の自由設定の手数料（金額）");
inline const QString dialogSellingRate = QStringLiteral("売却時の自由設定の手数料（パーセント）");
inline const QString dialogSellingAmount = QStringLiteral("売却時の自由設定の手数料（金額）");
} // namespace Box

} // namespace StockMessages
