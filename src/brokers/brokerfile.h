#pragma once

#include "brokers/brokerformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A broker's file as the import first sees it: its bytes decoded (UTF-8 with or without a
// byte-order mark, or CP932 as the brokers write), split into rows, and its header found: the
// first row that holds every column of a known format; what comes before it is the file's
// preamble.
struct BrokerFile
{
    bool ok = false;
    QString problem; // when not ok: where and why the file cannot be read
    const BrokerFormat *format = nullptr;
    qsizetype headerRow = -1;
    QList<QStringList> rows; // every row of the file, the preamble included

    static BrokerFile read(const QByteArray &bytes, const QList<BrokerFormat> &formats);
};
