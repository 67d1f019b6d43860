/*
 * Builds the program's font dialog from a standard QFontDialog embedded as a plain child widget
 * and a combo box of colours, both filled from a FontDialogSettings in the constructor. Only the
 * outer OK and Cancel buttons close the dialog. Afterwards the caller reads selectedFont and
 * selectedColour, which query the two widgets as they stand, so they must be called while the
 * dialog object still exists. The colour row is built every time but is shown only when the
 * effects flag is set.
 */
#include "widgets/fontcolourdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One entry of the colour list: the caption shown in the combo box and the colour it stands for.
struct NamedColour
{
    QStringView name;
    QRgb rgb;
};

// These entries follow the automatic entry in this order, so entry i of the table sits at combo
// index i + 1.
constexpr NamedColour basicColours[] = {
    {u"黒", 0x000000},   {u"茶", 0x800000},   {u"緑", 0x008000},   {u"オリーブ", 0x808000},
    {u"紺", 0x000080},   {u"紫", 0x800080},   {u"青緑", 0x008080}, {u"灰色", 0x808080},
    {u"銀色", 0xC0C0C0}, {u"赤", 0xFF0000},   {u"黄緑", 0x00FF00}, {u"黄", 0xFFFF00},
    {u"青", 0x0000FF},   {u"赤紫", 0xFF00FF}, {u"水色", 0x00FFFF}, {u"白", 0xFFFFFF},
};

// Makes a 16 by 12 pixel icon filled with the colour. An invalid colour, which stands for the
// automatic colour, is drawn as black.
QIcon swatch(const QColor &colour)
{
    QPixmap picture(16, 12);
    picture.fill(colour.isValid() ? colour : QColor(Qt::black));
    return QIcon(picture);
}

} // namespace

FontColourDialog::FontColourDialog(const FontDialogSettings &settings, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"fontDialog"_qs);
    setWindowTitle(u"フォント"_qs);

    // A family that is not installed ("Times New Roman" on most Linux systems) is shown as the
    // family that stands in for it.
    QFont shown = settings.font;
    // The first family of the font is compared against the installed families. When it is missing,
    // QFontInfo reports the family that is actually used, and that family is put in its place.
    if (!QFontDatabase::families().contains(shown.families().value(0)))
        shown.setFamilies({QFontInfo(shown).family()});

    // The standard font chooser, embedded without buttons of its own.
    m_font = new QFontDialog(shown, this);
    // With Qt::Widget the font dialog lays itself out inside this dialog instead of opening a
    // window of its own. The non-native option is needed because a native dialog cannot be
    // embedded.
    m_font->setWindowFlags(Qt::Widget);
    m_font->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_font->setCurrentFont(shown);

    m_colour = new QComboBox(this);
    m_colour->setObjectName(u"colour"_qs);
    // The automatic entry comes first and carries an invalid QColor, so findData on an invalid
    // colour returns index 0.
    m_colour->addItem(swatch(QColor()), u"自動"_qs, QColor());
    for (const NamedColour &entry : basicColours)
        m_colour->addItem(swatch(QColor(entry.rgb)), entry.name.toString(), QColor(entry.rgb));
    // findData compares the stored QColor values. For example, a start colour of #123456 matches
    // none of the 17 entries, so it is appended under the caption "#123456" and becomes index 17.
    int index = m_colour->findData(settings.colour);
    if (index < 0) {
        // A colour outside the list is kept as it is.
        m_colour->addItem(swatch(settings.colour), settings.colour.name(), settings.colour);
        index = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(index);

    auto *colourRow = new QFormLayout;
    colourRow->addRow(u"色(&C):"_qs, m_colour);
    auto *colourBox = new QWidget(this);
    colourBox->setLayout(colourRow);
    // The colour row is created every time but stays hidden unless bit 256 of the flags is set.
    // While hidden, the combo box still holds the start colour, and selectedColour returns it.
    colourBox->setVisible(settings.flags & 256);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"キャンセル"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_font);
    layout->addWidget(colourBox);
    layout->addWidget(buttons);
}

QFont FontColourDialog::selectedFont() const
{
    // The font as the embedded chooser holds it when this is called, including style, size,
    // strike-out and underline.
    return m_font->currentFont();
}

QColor FontColourDialog::selectedColour() const
{
    // Returns the data of the current entry. Index 0 gives an invalid colour, which means the
    // automatic colour.
    return m_colour->currentData().value<QColor>();
}
