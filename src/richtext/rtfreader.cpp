#include "richtext/rtfreader.h"

#include "richtext/rtfparser.h"

#include <QFileDevice>
#include <QIODevice>
#include <QTextCursor>
#include <QTextDocument>

using RtfParsing::Parser;

bool RtfReader::read(QIODevice *device, QTextDocument *document)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly))) {
        m_errorString = device ? device->errorString() : QStringLiteral("No device to read from");
        return false;
    }
    const QByteArray data = device->readAll();
    const auto *file = qobject_cast<QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_errorString = file->errorString();
        return false;
    }
    return read(data, document);
}

bool RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    QTextCursor cursor(document);
    return parse(data, cursor, true);
}

bool RtfReader::insert(const QByteArray &data, QTextCursor &cursor)
{
    return parse(data, cursor, false);
}

bool RtfReader::parse(const QByteArray &data, QTextCursor &cursor, bool wholeDocument)
{
    m_errorString.clear();
    // Leading white space is tolerated; after it the data must open a group with \rtf.
    qsizetype start = 0;
    while (start < data.size()
           && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r'
               || data[start] == '\n'))
        ++start;
    if (!data.mid(start, 5).startsWith("{\\rtf")) {
        m_errorString = QStringLiteral("The data is not in the Rich Text Format");
        return false;
    }
    // Without copying: the data may be hundreds of megabytes.
    const QByteArray body
        = start ? QByteArray::fromRawData(data.constData() + start, data.size() - start) : data;

    if (wholeDocument) {
        // As QTextDocument's own loaders do, the reading is no step to undo: recording it would
        // keep an entry for every run and paragraph of the file.
        QTextDocument *document = cursor.document();
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        document->clear();
        cursor = QTextCursor(document);
        cursor.beginEditBlock();
        Parser(body, cursor, true, m_progress).run();
        cursor.endEditBlock();
        document->setUndoRedoEnabled(undo);
    } else {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        Parser(body, cursor, false, m_progress).run();
        cursor.endEditBlock();
    }
    return true;
}
