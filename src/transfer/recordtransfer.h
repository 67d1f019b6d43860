#pragma once

#include <QObject>
#include <QString>

class QWidget;
class RuleSetChoice;

// The file menu's commands that carry records out of the simulation database and back in: the
// export of one calculator's table or of the trade ledger as CSV, the import of such a file (and
// of a broker's trade history into the ledger), and a backup copy of the whole database. Every question and message goes through the program's dialogs; the export
// shows its progress while it runs.
//
// The table proposed is that of the calculator window the user worked in last; the results
// of an export follow the rule set in force, as the calculator windows' do.
class RecordTransfer : public QObject
{
    Q_OBJECT

public:
    // `ruleSets` (not owned) gives the rule set in force; without one the results follow the
    // rules of the program's own time.
    explicit RecordTransfer(QWidget *window, RuleSetChoice *ruleSets = nullptr);

    void exportTable();
    void importTable();
    void backup();

private:
    // Asks which table; empty when the user cancelled.
    QString chooseTable(const QString &title, const QString &text);
    // The import into the trade ledger: a broker's history or the ledger's own export, shown
    // before it is written.
    void importTrades();
    // Stores the record each open calculator window shows, so that what is on the screen is
    // in the file.
    static void storeOpenRecords();
    // Whether a calculator window on `table` is open.
    static bool windowOpenOn(const QString &table);
    void noteActiveWindow();

    QWidget *m_window;
    RuleSetChoice *m_ruleSets;
    QString m_lastTable;
};
