#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QToolButton;

// A date box with a calendar drop-down that can also be empty: a record whose date column is
// NULL shows an empty box, which stays empty (and NULL) until the user picks a date.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    // An invalid date means empty.
    QDate date() const;
    void setDate(const QDate &date);
    bool isEmpty() const { return !date().isValid(); }

signals:
    void dateChanged(const QDate &date);

protected:
    // Alt+Down and F4 in the box open the calendar, as in other date boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The message for a typed text that is no date.
    QString refusal(const QString &typed) const;

    class Private;
    Private *d;
};
