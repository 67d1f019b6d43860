#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class DatePicker;

// The bar at the foot of a calculator window that steps through the records of one table of
// the simulation database: first, previous, next and last record around the caption
// "データ移動". Bound boxes show the current record; before the navigator leaves a record it
// writes every bound box whose text (or date) differs from what was shown for that record.
// When that write fails, the user chooses between staying on the record and moving on (or
// closing the window) without storing it; nothing is asked once the program is ending.
//
// Child objectNames: "First", "Previous", "Next", "Last" (the buttons), "Caption".
class RecordNavigator : public QWidget
{
    Q_OBJECT

public:
    // The first argument of recordReset: the button that was pressed.
    // ActionNew: the window asked for a record to fill in (moveToEmptyRecord).
    enum Action {
        ActionFirst = 1,
        ActionPrevious = 2,
        ActionNext = 3,
        ActionLast = 4,
        ActionNew = 5
    };

    explicit RecordNavigator(QWidget *parent = nullptr);
    ~RecordNavigator() override; // stores the current record

    // The database file and the table to open; both are set before open().
    void setDatabaseName(const QString &path);
    QString databaseName() const;
    void setRecordSource(const QString &table);
    QString recordSource() const;

    // Binds a box to a column of the table. Bind before open().
    void bind(QLineEdit *box, const QString &column);
    void bind(QPlainTextEdit *box, const QString &column);
    void bind(QComboBox *box, const QString &column); // an editable combo: its typed text
    void bind(DatePicker *picker, const QString &column);

    // Opens the file and the table and shows the first record. On failure shows a message
    // naming the file and what is wrong, leaves the file untouched, disables the buttons and
    // returns false; the window stays usable without records. A file that another program
    // holds is said to be in use, and the next press of a button opens it again.
    bool open();
    bool isOpen() const;

    int recordCount() const;
    int currentIndex() const; // 0-based, -1 when nothing is open

    // Writes the changed bound boxes of the current record; true when nothing failed.
    bool storeCurrent();

    // The texts the window has just written into boxes the user has not touched (its
    // reformatting of inputs) are the program's own: they are stored with the record like any
    // change, but when the record cannot be written they alone stop no one from moving on.
    // The reformatting a record reset does is taken so without this call.
    void markProgramChanges();

    // Stores the record on screen, as a move does, and shows the first record that holds
    // nothing, adding an empty one after the last when every record is in use; the record
    // reset runs as after a move. False (with a message, unless the user chose to stay on a
    // record that could not be stored) when the window keeps its record.
    bool moveToEmptyRecord();

public slots:
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

signals:
    // The record reset: raised after every button press, once the record being left is
    // stored and the record now current is shown. Never raised when the window opens.
    // `action` is an Action; `save` is 1 when the record left was written, else 0.
    void recordReset(int action, int save);

protected:
    // Stores the current record when the window that holds the navigator closes or hides.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Private;
    Private *d;
};
