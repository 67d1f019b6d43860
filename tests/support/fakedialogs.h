#pragma once

#include "dialogs.h"

#include <QList>
#include <QStringList>

// Answers the program's dialogs in a test: records every message and question, and answers
// questions from a queue (Cancel when the queue is empty). Installs itself while it lives.
class FakeDialogs : public Dialogs
{
public:
    FakeDialogs();
    ~FakeDialogs() override;

    void message(QWidget *parent, const QString &text, const QString &title) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &text, const QString &title,
                                         QMessageBox::StandardButtons buttons) override;

    void queueAnswer(QMessageBox::StandardButton answer) { answers.append(answer); }

    QStringList messages;  // texts, in the order shown
    QStringList titles;    // the title of each message
    QStringList questions; // texts of the questions asked
    QList<QMessageBox::StandardButton> answers;
};
