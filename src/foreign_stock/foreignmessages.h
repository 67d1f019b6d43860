#pragma once

#include "stock/stockmessages.h"

#include <QString>

// The messages of the foreign stock window.
namespace ForeignMessages {

// Required inputs of the three calculations.
inline const QString profitInputs
    = QStringLiteral("買値、株数、売値、TTS、TTBを入力してください。");
inline const QString breakEvenInputs
    = QStringLiteral("買値、株数、TTSレート、TTBレートを入力してください。");
inline const QString targetInputs
    = QStringLiteral("買値、株数、、TTSレート、TTBレート、期待利益額を入力してください。");
using StockMessages::breakEvenOutOfReach;
using StockMessages::targetOutOfReach;
using StockMessages::targetTooSmall;

// The target-price search warns of a buying amount above 100,000,000 units and goes on.
using StockMessages::buyingBeyondSchedule;

// The boxes that the messages for an input that cannot be used name (UsableNumber::read):
// "TTSレートを数値で入力してください。", "TTBレートに0より大きい数値を入力してください。" and the
// like.
namespace Box {
using namespace StockMessages::Box;
inline const QString tts = QStringLiteral("TTSレート");
inline const QString ttb = QStringLiteral("TTBレート");
} // namespace Box

// Values that cannot be computed: nothing is computed.
using StockMessages::buyingAmountOutOfRange;
using StockMessages::commissionOutOfRange;
using StockMessages::sellingAmountOutOfRange;
inline const QString profitOutOfRange = QStringLiteral(
    "損益額が計算できる範囲を超えています。売値、株数、TTSレート、TTBレートを確認してください。");
inline const QString searchRangeOutOfRange
    = QStringLiteral("売値を探す範囲が計算できる範囲を超えています。"
                     "買値、株数、TTBレート、期待利益額を確認してください。");

} // namespace ForeignMessages
