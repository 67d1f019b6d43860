#pragma once

#include "widgets/dialogs.h"

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

// The font dialog the program shows: family, style, size, strike-out and underline, and with
// the effects flag a colour list of the sixteen basic colours next to the automatic colour.
class FontColourDialog : public QDialog
{
    Q_OBJECT

public:
    FontColourDialog(const FontDialogSettings &settings, QWidget *parent = nullptr);

    QFont selectedFont() const;
    // An invalid colour is the automatic colour.
    QColor selectedColour() const;

private:
    QFontDialog *m_font = nullptr;
    QComboBox *m_colour = nullptr;
};
