/*
 * Stands in for the program's dialogs in a test. The constructor installs the object through
 * Dialogs::install and the destructor installs nullptr, so it answers only while it lives. Each
 * dialog method first appends what it was shown to a public list, then takes its answer from the
 * front of a queue the test filled beforehand. When that queue is empty it gives a cancel value.
 * Progress dialogs hand out a FakeProgress that writes each step back into this same object.
 */
#include "support/fakedialogs.h"

#include <QPrinter>

FakeDialogs::FakeDialogs()
{
    Dialogs::install(this);
}

FakeDialogs::~FakeDialogs()
{
    Dialogs::install(nullptr);
}

void FakeDialogs::message(QWidget *, const QString &text, const QString &title)
{
    messages.append(text);
    titles.append(title);
}

QMessageBox::StandardButton FakeDialogs::question(QWidget *parent, const QString &text,
                                                  const QString &title,
                                                  QMessageBox::StandardButtons buttons)
{
    // A plain question passes NoButton as its default, so defaultButtons holds NoButton for it.
    return questionWithDefault(parent, text, title, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton
FakeDialogs::questionWithDefault(QWidget *, const QString &text, const QString &,
                                 QMessageBox::StandardButtons,
                                 QMessageBox::StandardButton defaultButton)
{
    questions.append(text);
    defaultButtons.append(defaultButton);
    // Answers are used in order: after queueAnswer(Yes), the first question gets Yes and a second
    // one gets Cancel.
    return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
}

QString FakeDialogs::openFileName(QWidget *, const FileDialogSettings &settings)
{
    openDialogs.append(settings);
    // Open and save dialogs take from the one fileNames queue, so a test that drives both lists
    // the names in the order the dialogs come.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString FakeDialogs::saveFileName(QWidget *, const FileDialogSettings &settings)
{
    saveDialogs.append(settings);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool FakeDialogs::printDialog(QWidget *, const PrintDialogSettings &settings, QPrinter *printer)
{
    printDialogs.append(settings);
    // An empty queue and a false answer both cancel and leave the printer as it was.
    if (printAnswers.isEmpty() || !printAnswers.takeFirst())
        return false;
    // An answered dialog makes the printer write a PDF to pdfFile, which the test can then read.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfFile);
    return true;
}

bool FakeDialogs::fontDialog(QWidget *, FontDialogSettings &settings)
{
    fontDialogs.append(settings);
    if (fontAnswers.isEmpty() || !fontAnswers.takeFirst())
        return false;
    // The settings were recorded before this, so fontDialogs holds what each dialog started from,
    // not the chosen font.
    settings.font = chosenFont;
    settings.colour = chosenColour;
    return true;
}

namespace {

class FakeProgress : public WorkProgress
{
public:
    explicit FakeProgress(FakeDialogs &dialogs)
        : m_dialogs(dialogs)
    {}
    bool step(qint64 done, qint64 total) override
    {
        ++m_dialogs.progressSteps;
        m_dialogs.progressShown.append({done, total});
        // progressSteps counts over every progress dialog. With stopAtStep 3, steps 1 and 2 return
        // true and step 3 returns false, which stops the work.
        return m_dialogs.stopAtStep == 0 || m_dialogs.progressSteps < m_dialogs.stopAtStep;
    }

private:
    FakeDialogs &m_dialogs;
};

} // namespace

std::unique_ptr<WorkProgress> FakeDialogs::progress(QWidget *,
                                                    const ProgressDialogSettings &settings)
{
    progressDialogs.append(settings);
    // The FakeProgress keeps a reference to this object, so it must not outlive the FakeDialogs.
    return std::make_unique<FakeProgress>(*this);
}

QColor FakeDialogs::colourDialog(QWidget *, const QColor &initial)
{
    colourDialogs.append(initial);
    return colours.isEmpty() ? QColor() : colours.takeFirst();
}

int FakeDialogs::choice(QWidget *, const ChoiceDialogSettings &settings)
{
    choiceDialogs.append(settings);
    return choices.isEmpty() ? -1 : choices.takeFirst();
}
