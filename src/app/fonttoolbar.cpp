/*
 * Builds the font toolbar as one strip holding the spell-check button and the editable font name
 * and size boxes, placed by hand at twip offsets converted to pixels. A button click or a pick
 * from a box's list is reported through the toolbar's signals, while the event filter swallows
 * Return in a box, so typing alone never counts as a choice. The show methods and fillFontList set
 * a box's text without emitting those signals.
 */
#include "app/fonttoolbar.h"

#include "widgets/twips.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

QComboBox *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list; a minimum contents length of 1 lets the fixed
    // geometry below decide the width.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
    return box;
}

// Shows `text` in the box, with the list entry of that text as the current one if there is one.
void setBoxText(QComboBox *box, const QString &text)
{
    // findText gives -1 for text not in the list, which clears the current entry, so no stale
    // entry stays current.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    // Set after the index, since setCurrentIndex replaces the edit text.
    box->setEditText(text);
}

} // namespace

FontToolBar::FontToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(u"Toolbar1"_qs);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setMinimumHeight(Twips::toPixelsY(525, this));

    // The boxes stand at fixed offsets, so the toolbar holds one strip with its own layout.
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Toolbar1Strip"_qs);

    auto *button = new QToolButton(strip);
    m_spellCheck = new QAction(QIcon(u":/icons/spell.svg"_qs), u"Spell Check"_qs, this);
    m_spellCheck->setObjectName(u"Spell Check"_qs);
    m_spellCheck->setToolTip(u"Spell Check"_qs);
    button->setDefaultAction(m_spellCheck);
    button->setObjectName(u"Spell Check"_qs);
    button->setIconSize(iconSize());
    button->setAutoRaise(true);
    // The key sent is the action's object name, "Spell Check".
    connect(m_spellCheck, &QAction::triggered, this,
            [this] { emit buttonClicked(m_spellCheck->objectName()); });

    CombFonts = makeBox(u"CombFonts"_qs, strip);
    CombSize = makeBox(u"CombSize"_qs, strip);
    CombSize->addItems(sizes());
    setBoxText(CombFonts, u"Times New Roman"_qs);
    setBoxText(CombSize, u"9"_qs);

    // The boxes take the taller of the box and button heights, and the button is centred
    // vertically in it.
    const int height = qMax(CombFonts->sizeHint().height(), button->sizeHint().height());
    const int fontsLeft = Twips::toPixelsX(1320, this);
    const int sizeLeft = Twips::toPixelsX(4080, this);
    const int sizeWidth = Twips::toPixelsX(855, this);
    button->setGeometry(0, (height - button->sizeHint().height()) / 2, button->sizeHint().width(),
                        button->sizeHint().height());
    CombFonts->setGeometry(fontsLeft, 0, Twips::toPixelsX(2655, this), height);
    CombSize->setGeometry(sizeLeft, 0, sizeWidth, height);
    // With no layout, the strip is sized by hand to end at the size box's right edge.
    strip->setFixedSize(sizeLeft + sizeWidth, height);
    addWidget(strip);

    // activated fires only on a user's pick from the list, not on setCurrentIndex, so setBoxText
    // never emits these.
    connect(CombFonts, &QComboBox::activated, this,
            [this](int index) { emit fontNameChosen(CombFonts->itemText(index)); });
    connect(CombSize, &QComboBox::activated, this,
            [this](int index) { emit fontSizeChosen(CombSize->itemText(index)); });
    // Return in a box would count a typed text as a choice.
    CombFonts->lineEdit()->installEventFilter(this);
    // The filters go on the line edits, where typed keys arrive.
    CombSize->lineEdit()->installEventFilter(this);
}

QStringList FontToolBar::sizes()
{
    return {u"8"_qs,  u"9"_qs,  u"10"_qs, u"10.5"_qs, u"11"_qs, u"12"_qs, u"14"_qs,
            u"16"_qs, u"18"_qs, u"20"_qs, u"22"_qs,   u"24"_qs, u"32"_qs, u"48"_qs};
}

void FontToolBar::fillFontList()
{
    // The typed or shown text survives clear() and is shown again, matching an entry of the new
    // list if one exists.
    const QString text = CombFonts->currentText();
    CombFonts->clear();
    CombFonts->addItems(QFontDatabase::families());
    setBoxText(CombFonts, text);
}

void FontToolBar::showFontName(const QString &name)
{
    setBoxText(CombFonts, name);
}

void FontToolBar::showFontSize(const QString &size)
{
    setBoxText(CombSize, size);
}

bool FontToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed; every other event goes on to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QToolBar::eventFilter(watched, event);
}
