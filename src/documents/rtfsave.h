#pragma once

#include <QString>

class QTextDocument;

// Saves a document's text as RTF: to a temporary file beside `path` that takes the name only
// when the whole text is written, so that a failure leaves an earlier file as it was. False
// with `why`, the cause in the user's words ("ディスクの空き容量が足りません（No space left
// on device）"), when the file cannot be written.
namespace RtfSave {

bool save(const QTextDocument *document, const QString &path, QString *why);

} // namespace RtfSave
