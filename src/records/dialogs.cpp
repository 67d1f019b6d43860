#include "dialogs.h"

namespace {
Dialogs *installed = nullptr;
}

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::current()
{
    static WidgetDialogs real;
    return installed ? *installed : real;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}

void WidgetDialogs::message(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton WidgetDialogs::question(QWidget *parent, const QString &text,
                                                    const QString &title,
                                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showMessage(QWidget *parent, const QString &text)
{
    Dialogs::current().message(parent, text, applicationTitle);
}
