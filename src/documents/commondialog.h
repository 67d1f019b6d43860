#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// A common dialog that keeps its settings from one use to the next: each command sets only the
// settings it needs and finds every other one as the last use left it (the file name of the
// last open or save dialog, the flags of the last print or font dialog, the bold setting and
// colour of the last font dialog). The dialogs themselves are shown through Dialogs::current().
class CommonDialog : public QObject
{
    Q_OBJECT

public:
    explicit CommonDialog(const QString &name, QObject *parent = nullptr);
    ~CommonDialog() override;

    QString title;
    QString filter; // description and pattern joined by a bar
    int filterIndex = 0;
    QString fileName;
    int flags = 0;
    QString fontName;
    double fontSize = 0; // points
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    bool fontStrikeOut = false;
    QColor colour; // invalid: the automatic colour

    // The open and save dialogs. The file name becomes the one chosen, empty when the user
    // cancelled, and is returned.
    QString showOpen(QWidget *parent);
    QString showSave(QWidget *parent);
    // The print dialog; false when the user cancelled. The chosen printer and its settings stay
    // in printer() for the next use.
    bool showPrinter(QWidget *parent);
    // The font dialog; on OK the font settings and the colour become the ones chosen, on a
    // cancel they stay as they were. False when the user cancelled.
    bool showFont(QWidget *parent);

    QPrinter *printer();

private:
    std::unique_ptr<QPrinter> m_printer;
};
