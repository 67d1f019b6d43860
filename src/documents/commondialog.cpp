/*
 * Keeps dialog settings in public fields; each show copies them into a settings struct for
 * Dialogs::current() and copies the chosen values back, so the next show starts from them.
 */
#include "documents/commondialog.h"

#include "widgets/dialogs.h"

#include <QPrinter>

CommonDialog::CommonDialog(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

CommonDialog::~CommonDialog() = default;

QString CommonDialog::showOpen(QWidget *parent)
{
    // The last file name is offered as the start and is replaced by the answer, which is empty on
    // a cancel.
    fileName = Dialogs::current().openFileName(parent, {title, fileName, filter, filterIndex});
    return fileName;
}

QString CommonDialog::showSave(QWidget *parent)
{
    fileName = Dialogs::current().saveFileName(parent, {title, fileName, filter, filterIndex});
    return fileName;
}

bool CommonDialog::showPrinter(QWidget *parent)
{
    return Dialogs::current().printDialog(parent, {title, flags}, printer());
}

bool CommonDialog::showFont(QWidget *parent)
{
    FontDialogSettings settings;
    settings.flags = flags;
    settings.font.setFamilies({fontName});
    // A size of zero or below leaves the font's own default size.
    if (fontSize > 0)
        settings.font.setPointSizeF(fontSize);
    settings.font.setBold(fontBold);
    settings.font.setItalic(fontItalic);
    settings.font.setUnderline(fontUnderline);
    settings.font.setStrikeOut(fontStrikeOut);
    settings.colour = colour;
    // A cancel returns before anything is copied back, so every font field keeps its earlier
    // value.
    if (!Dialogs::current().fontDialog(parent, settings))
        return false;
    const QFont &font = settings.font;
    // The first family is taken, or family() when the list is empty.
    fontName = font.families().value(0, font.family());
    fontSize = font.pointSizeF();
    fontBold = font.bold();
    fontItalic = font.italic();
    fontUnderline = font.underline();
    fontStrikeOut = font.strikeOut();
    colour = settings.colour;
    return true;
}

QPrinter *CommonDialog::printer()
{
    // Made on first need and kept, so the printer chosen in one print dialog is the one the next
    // starts with.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}
