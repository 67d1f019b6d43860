/*
 * Routes every message box through a replaceable Dialogs object. current() returns the installed
 * object when one is set, and otherwise a function-local static WidgetDialogs made on first use.
 * WidgetDialogs shows modal QMessageBox dialogs, and question() relabels whichever standard
 * buttons it shows. showMessage() sends its text through current() under applicationTitle.
 */
#include "dialogs.h"

#include <QAbstractButton>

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
    // The buttons speak the program's language.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, u"はい(&Y)"_qs},
        {QMessageBox::No, u"いいえ(&N)"_qs},
        {QMessageBox::Cancel, u"キャンセル"_qs},
    };
    for (const auto &[button, caption] : captions) {
        // button() gives null for a standard button not among `buttons`, so only the buttons
        // actually shown are relabelled.
        if (QAbstractButton *shown = box.button(button))
            shown->setText(caption);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showMessage(QWidget *parent, const QString &text)
{
    Dialogs::current().message(parent, text, applicationTitle);
}
