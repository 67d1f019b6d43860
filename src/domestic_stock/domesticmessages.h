#pragma once

#include <QString>

// The messages of the domestic stock window and its fee settings dialog.
namespace DomesticMessages {

// Required inputs of the three calculations.
inline const QString profitInputs = QStringLiteral("買値、株数、売値を入力してください。");
inline const QString breakEvenInputs = QStringLiteral("買値、株数を入力してください。");
inline const QString targetInputs = QStringLiteral("買値、株数、期待利益額を入力してください。");
inline const QString targetTooSmall = QStringLiteral("1,000円以上の期待利益額を入力してください。");

// Warnings: the calculation goes on with the minimum commission for that side. The buying
// side writes 100,000,000 with the digit 1, the selling side with the kanji numeral.
inline const QString buyingBeyondSchedule
    = QStringLiteral("手数料計算は1億円までしか対応できていません。");
inline const QString sellingBeyondSchedule
    = QStringLiteral("手数料計算は一億円までしか対応できていません。");

// Inputs that are not numbers, or values that cannot be computed: nothing is computed.
inline const QString kaineNotNumber = QStringLiteral("買値を数値で入力してください。");
inline const QString kabusuuNotNumber = QStringLiteral("株数を数値で入力してください。");
inline const QString urineNotNumber = QStringLiteral("売値を数値で入力してください。");
inline const QString kitairiekiNotNumber = QStringLiteral("期待利益額を数値で入力してください。");
inline const QString zeroShares = QStringLiteral("株数に0以外の数値を入力してください。");
inline const QString buyingAmountOutOfRange
    = QStringLiteral("買付額が計算できる範囲を超えています。買値、株数を確認してください。");
inline const QString sellingAmountOutOfRange
    = QStringLiteral("売付額が計算できる範囲を超えています。売値、株数を確認してください。");
inline const QString searchRangeOutOfRange = QStringLiteral(
    "売値を探す範囲が計算できる範囲を超えています。買値、株数、期待利益額を確認してください。");
inline const QString commissionOutOfRange
    = QStringLiteral("委託手数料が計算できる範囲を超えています。手数料等設定を確認してください。");
inline const QString transactionTaxOutOfRange = QStringLiteral(
    "有価証券取引税が計算できる範囲を超えています。手数料等設定を確認してください。");

// Setting fields that do not read as numbers.
inline const QString buyingRateNotNumber
    = QStringLiteral("手数料等設定の購入時の手数料（パーセント）を数値で設定してください。");
inline const QString buyingAmountNotNumber
    = QStringLiteral("手数料等設定の購入時の手数料（金額）を数値で設定してください。");
inline const QString sellingRateNotNumber
    = QStringLiteral("手数料等設定の売却時の手数料（パーセント）を数値で設定してください。");
inline const QString sellingAmountNotNumber
    = QStringLiteral("手数料等設定の売却時の手数料（金額）を数値で設定してください。");
inline const QString transactionTaxNotNumber
    = QStringLiteral("手数料等設定の有価証券取引税を数値で設定してください。");

// The fee settings dialog's own boxes.
inline const QString dialogBuyingRateNotNumber
    = QStringLiteral("購入時の自由設定の手数料（パーセント）を数値で入力してください。");
inline const QString dialogBuyingAmountNotNumber
    = QStringLiteral("購入時の自由設定の手数料（金額）を数値で入力してください。");
inline const QString dialogSellingRateNotNumber
    = QStringLiteral("売却時の自由設定の手数料（パーセント）を数値で入力してください。");
inline const QString dialogSellingAmountNotNumber
    = QStringLiteral("売却時の自由設定の手数料（金額）を数値で入力してください。");
inline const QString dialogTransactionTaxNotNumber
    = QStringLiteral("有価証券取引税を数値で入力してください。");

} // namespace DomesticMessages
