/*
 * Shows the two file-failure messages under the application title, with the file's name on the
 * first line and the reason on the second.
 */
#include "documents/documentmessages.h"

#include "widgets/dialogs.h"

namespace DocumentMessages {

void cannotOpen(QWidget *parent, const QString &file, const QString &reason)
{
    Dialogs::current().message(parent, u"%1 を開けませんでした。\n%2"_qs.arg(file, reason),
                               applicationTitle);
}

void cannotSave(QWidget *parent, const QString &file, const QString &reason)
{
    Dialogs::current().message(parent, u"%1 に保存できませんでした。\n%2"_qs.arg(file, reason),
                               applicationTitle);
}

} // namespace DocumentMessages
