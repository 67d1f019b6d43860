#include "fakedialogs.h"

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

QMessageBox::StandardButton FakeDialogs::question(QWidget *, const QString &text, const QString &,
                                                  QMessageBox::StandardButtons)
{
    questions.append(text);
    return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
}
