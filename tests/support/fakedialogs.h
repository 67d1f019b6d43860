#pragma once

#include "widgets/dialogs.h"

#include <QFont>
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

    QMessageBox::StandardButton
    questionWithDefault(QWidget *parent, const QString &text, const QString &title,
                        QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const FileDialogSettings &settings) override;
    QString saveFileName(QWidget *parent, const FileDialogSettings &settings) override;
    bool printDialog(QWidget *parent, const PrintDialogSettings &settings,
                     QPrinter *printer) override;
    bool fontDialog(QWidget *parent, FontDialogSettings &settings) override;
    QColor colourDialog(QWidget *parent, const QColor &initial) override;
    int choice(QWidget *parent, const ChoiceDialogSettings &settings) override;
    std::unique_ptr<WorkProgress> progress(QWidget *parent,
                                           const ProgressDialogSettings &settings) override;

    void queueAnswer(QMessageBox::StandardButton answer) { answers.append(answer); }

    QStringList messages;  // texts, in the order shown
    QStringList titles;    // the title of each message
    QStringList questions; // texts of the questions asked
    QList<QMessageBox::StandardButton> answers;
    QList<QMessageBox::StandardButton> defaultButtons; // of each question, NoButton if none

    // File dialogs: each takes the next file name (an empty one cancels; an empty queue too).
    QStringList fileNames;
    QList<FileDialogSettings> openDialogs; // as each open dialog was shown
    QList<FileDialogSettings> saveDialogs; // as each save dialog was shown

    // Print dialogs: each takes the next answer (false cancels; an empty queue too). A dialog
    // that is answered prints into the PDF file `pdfFile`.
    QList<bool> printAnswers;
    QString pdfFile;
    QList<PrintDialogSettings> printDialogs;

    // Font dialogs: each takes the next answer; an answered dialog gives `chosenFont` and
    // `chosenColour`, a cancelled one (or an empty queue) leaves its settings.
    QList<bool> fontAnswers;
    QFont chosenFont;
    QColor chosenColour;
    QList<FontDialogSettings> fontDialogs; // as each font dialog was shown

    // Colour dialogs: each takes the next colour (an invalid one cancels; an empty queue too).
    QList<QColor> colours;
    QList<QColor> colourDialogs; // the colour each colour dialog started from

    // Choice dialogs: each takes the next index (-1 cancels; an empty queue too).
    QList<int> choices;
    QList<ChoiceDialogSettings> choiceDialogs; // as each choice dialog was shown

    // Progress dialogs: the user stops the work at the step numbered `stopAtStep` (counting
    // from 1 over every dialog; 0 never stops). `progressSteps` counts the steps shown.
    int stopAtStep = 0;
    int progressSteps = 0;
    QList<std::pair<qint64, qint64>> progressShown; // each step's part done and whole
    QList<ProgressDialogSettings> progressDialogs;  // as each progress dialog was shown
};
