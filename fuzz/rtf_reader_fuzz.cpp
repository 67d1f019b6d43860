// Feeds arbitrary bytes to the RTF reader, both as a whole document and as text pasted at a
// cursor. What it reads must survive the writer and read back to the same text.
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>

namespace {

QString textOf(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    QTextDocument document;
    RtfReader reader;
    const bool ok = reader.read(input, &document);
    if (ok != reader.errorString().isEmpty())
        std::abort();
    if (!ok)
        return 0;

    QTextDocument again;
    if (!RtfReader().read(RtfWriter::toRtf(&document), &again))
        std::abort();
    if (textOf(again) != textOf(document))
        std::abort();

    QTextDocument pasted;
    pasted.setPlainText(QStringLiteral("ab\ncd"));
    QTextCursor cursor(&pasted);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    RtfReader().insert(input, cursor);
    return 0;
}
