#pragma once

#include "ledger/costbasis.h"
#include "taxyear/taxyear.h"
#include "taxyear/taxyearreport.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QChartView;

// The window 年間損益と税金: the year's tax position from the trades of the ledger, year by year
// to the yen: withholding sale by sale with the broker's figures beside, the accounts, filing a
// return against not, the losses carried forward, the NISA room, a chart of the year by month,
// and the tax of a sale before it is made. The dividends of a year and whether a return was
// filed for it are kept in the program's settings (group "nenkan").
class TaxYearWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TaxYearWindow(QWidget *parent = nullptr);

    // Reads the trades of the database file; false with the reason shown in the window.
    bool load(const QString &databaseFile);
    // Works from these trades (the ledger's rows).
    void setTrades(const QList<Trade> &trades);
    void showYear(int year);
    int year() const;

    // The report: CSV of the tables, and a printout (or PDF) through the print dialog. The CSV
    // goes to `path` whole or not at all; on failure `why` (when given) says why in the user's
    // words.
    bool saveCsv(const QString &path, QString *why = nullptr);
    void saveCsvAsked();
    void print();

    QTabWidget *tabs() const { return m_tabs; }

private:
    void refresh();
    void readInputs();
    void storeYearInputs();
    void dividendsEdited();
    void planSale();
    void fillChart();
    QList<TaxYearReport::Table> reportTables() const;

    QList<Trade> m_trades;
    CostBasis::Result m_basis;
    TaxYear::YearInputs m_inputs;
    int m_year = 0;
    bool m_filling = false;

    QComboBox *m_yearBox = nullptr;
    QCheckBox *m_filed = nullptr;
    QLineEdit *m_dividendGross = nullptr;
    QLineEdit *m_dividendNational = nullptr;
    QLineEdit *m_dividendLocal = nullptr;
    QLabel *m_message = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<QTableWidget *> m_tables;
    QChartView *m_chart = nullptr;
    QComboBox *m_holding = nullptr;
    QLineEdit *m_planQuantity = nullptr;
    QLineEdit *m_planPrice = nullptr;
    QLineEdit *m_planFee = nullptr;
    QLineEdit *m_planRate = nullptr;
    QDateEdit *m_planDate = nullptr;
    QLabel *m_planResult = nullptr;
};
