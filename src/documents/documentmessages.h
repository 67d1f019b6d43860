#pragma once

#include <QString>

class QWidget;

// The reports of files the document windows cannot read or write, naming the file and the
// reason.
namespace DocumentMessages {

void cannotOpen(QWidget *parent, const QString &file, const QString &reason);
void cannotSave(QWidget *parent, const QString &file, const QString &reason);

} // namespace DocumentMessages
