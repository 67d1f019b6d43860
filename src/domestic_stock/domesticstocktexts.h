#pragma once

#include <QString>

// The texts of the domestic stock window that its calculations read and write, one member per
// box, named like the box. The calculations work on a copy; the window writes the copy back
// into its boxes only when a calculation has succeeded.
struct DomesticStockTexts
{
    // Inputs.
    QString kaine;      // buying price per share
    QString kabusuu;    // number of shares
    QString urine;      // selling price per share
    QString kitairieki; // expected profit

    // Setting fields of the record: commission kind, rate and fixed amount of each side,
    // capital-gains taxation and transaction tax rate.
    QString flag1;
    QString tesuuryoupercent;
    QString tesuuryoukingaku;
    QString flag3;
    QString tesuuryoupercents;
    QString tesuuryoukingakus;
    QString flag2;
    QString torihikizei;

    // Results.
    QString kai;       // buying amount
    QString uri;       // selling amount
    QString yaku;      // commission of both sides
    QString shouhizei; // consumption tax on the commission
    QString yuuka;     // securities transaction tax
    QString capital;   // capital-gains tax
    QString soneki;    // profit or loss

    // Under today's rules, the two parts of the capital-gains tax, which the tax box gives as
    // its tooltip; empty otherwise.
    QString capitalParts;

    friend bool operator==(const DomesticStockTexts &, const DomesticStockTexts &) = default;
};
