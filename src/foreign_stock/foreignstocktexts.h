#pragma once

#include <QString>

// The texts of the foreign stock window that its calculations read and write, one member per
// box, named like the box. The calculations work on a copy; the window writes the copy back
// into its boxes only when a calculation has succeeded.
struct ForeignStockTexts
{
    // Inputs.
    QString tts;        // rate at the purchase, yen per unit of the currency
    QString kaine;      // buying price per share, foreign currency
    QString kabusuu;    // number of shares
    QString urine;      // selling price per share, foreign currency
    QString ttb;        // rate at the sale, yen per unit of the currency
    QString kitairieki; // expected profit in yen

    // Commission setting fields of the record: kind, rate and fixed amount of each side.
    QString flag1;
    QString tesuuryoupercent;
    QString tesuuryoukingaku;
    QString flag3;
    QString tesuuryoupercents;
    QString tesuuryoukingakus;

    // Results.
    QString kai;     // buying amount, foreign currency
    QString uri;     // selling amount, foreign currency
    QString yaku;    // commission of both sides, foreign currency
    QString capital; // tax on the gain in yen; written only under today's rules
    QString soneki;  // profit or loss in yen

    // Under today's rules, the two parts of the tax on the gain, which the tax box gives as its
    // tooltip; empty otherwise.
    QString capitalParts;

    friend bool operator==(const ForeignStockTexts &, const ForeignStockTexts &) = default;
};
