#pragma once

#include "stockmessages.h"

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
using StockMessages::targetTooSmall;

// The target-price search warns of a buying amount above 100,000,000 units and goes on.
using StockMessages::buyingBeyondSchedule;

// Inputs that are not numbers, or values that cannot be computed: nothing is computed.
inline const QString ttsNotNumber = QStringLiteral("TTSレートを数値で入力してください。");
inline const QString ttbNotNumber = QStringLiteral("TTBレートを数値で入力してください。");
using StockMessages::kabusuuNotNumber;
using StockMessages::kaineNotNumber;
using StockMessages::kitairiekiNotNumber;
using StockMessages::urineNotNumber;
using StockMessages::zeroShares;
inline const QString zeroTtb = QStringLiteral("TTBレートに0以外の数値を入力してください。");
using StockMessages::buyingAmountOutOfRange;
using StockMessages::commissionOutOfRange;
using StockMessages::sellingAmountOutOfRange;
inline const QString searchRangeOutOfRange
    = QStringLiteral("売値を探す範囲が計算できる範囲を超えています。"
                     "買値、株数、TTBレート、期待利益額を確認してください。");

// Commission setting fields that do not read as numbers.
using StockMessages::buyingAmountNotNumber;
using StockMessages::buyingRateNotNumber;
using StockMessages::sellingAmountNotNumber;
using StockMessages::sellingRateNotNumber;

} // namespace ForeignMessages
