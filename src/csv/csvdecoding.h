#pragma once

#include "csv/csvreader.h"

#include <QByteArray>

// How the bytes of a CSV file become text: UTF-8 when they are (with or without a byte-order
// mark, and always when they carry one); otherwise CP932, the code page a spreadsheet on a
// Japanese system saves in, and the one Japanese brokers write their histories in.
class CsvDecoding
{
public:
    // The decoding of `bytes`; `cp932` (when given) tells whether it is CP932.
    static CsvReader::Decoding of(const QByteArray &bytes, bool *cp932 = nullptr);
};
