#pragma once

#include "numbers/boxtext.h"

#include <QString>

#include <optional>

// The box-text round trip as the program first did it, through the C library's printf and
// strtod and Qt's own number conversions: slow (allocations and the locale's machinery for
// every number) but the definition of what the boxes show. The readers and formatters of
// BoxText take a faster path that gives the same texts and values; they come here for what
// their fast path leaves out (an exponent, a value of 10^15 or more, a value so near the middle
// between two roundings that only the rule for halves decides), and the tests compare the two.
namespace BoxText::Reference {

std::optional<double> readDouble(const QString &text);
QString numberToText(double value);
QString numberToText(float value);
QString formatValue(double value, Pattern pattern);

// While one lives, every reader and formatter of BoxText on the same thread takes the
// reference path, and so does every calculation built on them: the tests run a whole
// calculation both ways and compare the texts, and the bench times the old way beside the new.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

// Whether a Scope lives on this thread.
bool active();

} // namespace BoxText::Reference
