#pragma once

#include "documents/documentframe.h"
#include "documents/frmdocument.h"
#include "richtext/richtextbox.h"
#include "support/fakedialogs.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

// A main window with a frame for document windows, as the program's main window holds them,
// with the dialogs answered by the test.
struct DocumentHost
{
    DocumentHost()
    {
        window = std::make_unique<QMainWindow>();
        area = new QMdiArea(window.get());
        window->setCentralWidget(area);
        frame = new DocumentFrame(area, window.get());
        window->resize(800, 600);
        window->show();
    }

    QStringList captions() const
    {
        QStringList result;
        for (frmDocument *document : frame->documents())
            result.append(document->caption());
        return result;
    }

    QMdiSubWindow *subWindow(frmDocument *document) const
    {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (sub->widget() == document)
                return sub;
        }
        return nullptr;
    }

    // Closes the window through its close box; true when it closed.
    bool closeBox(frmDocument *document) const { return subWindow(document)->close(); }

    FakeDialogs dialogs;
    std::unique_ptr<QMainWindow> window;
    QMdiArea *area = nullptr;
    DocumentFrame *frame = nullptr;
};

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain text of an RTF file as the rich-text box reads it.
inline QString rtfFileText(const QString &path)
{
    RichTextBox box;
    return box.loadFile(path) ? box.toPlainText() : u"(unreadable)"_qs;
}
