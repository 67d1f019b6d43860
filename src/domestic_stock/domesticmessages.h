#pragma once

#include "stock/stockmessages.h"

#include <QString>

// The messages of the domestic stock window and its fee settings dialog.
namespace DomesticMessages {

// Required inputs of the three calculations.
inline const QString profitInputs = QStringLiteral("買値、株数、売値を入力してください。");
inline const QString breakEvenInputs = QStringLiteral("買値、株数を入力してください。");
inline const QString targetInputs = QStringLiteral("買値、株数、期待利益額を入力してください。");
using StockMessages::breakEvenOutOfReach;
using StockMessages::targetOutOfReach;
using StockMessages::targetTooSmall;

// Warnings: the calculation goes on with the minimum commission for that side. The buying
// side writes 100,000,000 with the digit 1, the selling side with the kanji numeral.
using StockMessages::buyingBeyondSchedule;
inline const QString sellingBeyondSchedule
    = QStringLiteral("手数料計算は一億円までしか対応できていません。");

// The boxes that the messages for an input that cannot be used name (UsableNumber::read):
// "買値を数値で入力してください。", "株数に0より大きい数値を入力してください。" and the like.
namespace Box {
using namespace StockMessages::Box;
inline const QString transactionTax = QStringLiteral("手数料等設定の有価証券取引税");
inline const QString dialogTransactionTax = QStringLiteral("有価証券取引税");
} // namespace Box

// Values that cannot be computed: nothing is computed.
using StockMessages::buyingAmountOutOfRange;
using StockMessages::commissionOutOfRange;
using StockMessages::sellingAmountOutOfRange;
inline const QString searchRangeOutOfRange = QStringLiteral(
    "売値を探す範囲が計算できる範囲を超えています。買値、株数、期待利益額を確認してください。");
inline const QString transactionTaxOutOfRange = QStringLiteral(
    "有価証券取引税が計算できる範囲を超えています。手数料等設定を確認してください。");

} // namespace DomesticMessages
