#pragma once

#include "brokers/brokerformat.h"
#include "brokers/brokerimport.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The words of an import: why a file is refused, and the notes of a preview on the rows taken
// or skipped.
namespace BrokerNotes {

// The lines of the file skipped, by what they are.
struct Skipped
{
    QMap<BrokerFormat::Skip, QList<int>> lines;
};

// "取引履歴は変更していません。"
QString unchanged();
// The problem of a refused file: why, and that the ledger is as it was.
QString refused(const QString &why);
// The notes of `preview` on duplicates, skipped rows (named by line) and the withholding of
// the accounts the file leaves unsaid.
QStringList notes(const BrokerImport::Preview &preview, const Skipped &skipped);
// "9、12 行目", at most a few lines named.
QString lines(const QList<int> &lines);

} // namespace BrokerNotes
