/*
 * Writes a text document as RTF through SavedFile, commits only after the writer succeeds, cancels
 * otherwise, and returns the writer's or the file's reason.
 */
#include "documents/rtfsave.h"

#include "richtext/rtfwriter.h"
#include "store/savedfile.h"

namespace RtfSave {

bool save(const QTextDocument *document, const QString &path, QString *why)
{
    SavedFile file(path);
    if (file.open()) {
        RtfWriter writer;
        if (writer.write(file.device(), document)) {
            if (file.commit())
                return true;
        } else if (!file.failed()) {
            file.cancel();
            if (why)
                *why = writer.errorString();
            return false;
        }
    }
    file.cancel();
    if (why)
        *why = file.reason();
    return false;
}

} // namespace RtfSave
