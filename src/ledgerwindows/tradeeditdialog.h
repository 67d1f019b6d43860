#pragma once

#include "ledger/trade.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The texts of a trade as the user typed them into the edit dialog, one for each box.
struct TradeTexts
{
    QString tradeDate;
    QString settlementDate;
    QString broker;
    QString account;
    QString code;
    QString name;
    QString side;
    QString quantity;
    QString unitPrice;
    QString currency;
    QString rate;
    QString fee;
    QString withheldTax;
    QString memo;

    static TradeTexts of(const Trade &trade);
};

// The dialog that adds or edits one trade of 取引履歴. Every box is checked as the calculators
// check what is typed (full-width digits, "¥" and grouping read as a person writes them); a box
// that does not hold what its column needs gets a message naming the column, takes the focus,
// and the dialog stays open with nothing written.
//
// Child objectNames: the table's column names (yakujoubi, ukewatashibi, shoukengaisha,
// kouzakubun, meigaracode, meigaramei, baibai, suuryou, tanka, tsuuka, kawaserate, tesuuryou,
// zeigaku, memo), and the buttons cmdOK and cmdCancel.
class TradeEditDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows `trade` (a new one: a blank trade dated today).
    explicit TradeEditDialog(const Trade &trade, QWidget *parent = nullptr);

    // The trade as checked when OK was accepted; its id is the one it was opened with.
    const Trade &trade() const { return m_trade; }

    // Reads the texts into a trade; nothing and the message naming the column when a text is
    // not what its column needs. `problem` (when given) is the index of that box in the order
    // of TradeTexts' members.
    static std::optional<Trade> read(const TradeTexts &texts, QString *message,
                                     int *problem = nullptr);

    TradeTexts texts() const;

    // The brokers the ledger knows already, offered in the box 証券会社.
    void setKnownBrokers(const QStringList &brokers);

    void accept() override;

private:
    Trade m_trade;
    QLineEdit *yakujoubi = nullptr;
    QLineEdit *ukewatashibi = nullptr;
    QComboBox *shoukengaisha = nullptr;
    QComboBox *kouzakubun = nullptr;
    QLineEdit *meigaracode = nullptr;
    QLineEdit *meigaramei = nullptr;
    QComboBox *baibai = nullptr;
    QLineEdit *suuryou = nullptr;
    QLineEdit *tanka = nullptr;
    QComboBox *tsuuka = nullptr;
    QLineEdit *kawaserate = nullptr;
    QLineEdit *tesuuryou = nullptr;
    QLineEdit *zeigaku = nullptr;
    QLineEdit *memo = nullptr;
};
