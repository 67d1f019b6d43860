#pragma once

#include <QToolBar>

class QAction;
class QComboBox;
class QToolButton;

// The upper toolbar Toolbar1: the spell-check button and the font name and font size boxes,
// each box at its own offset from the toolbar's left edge.
class FontToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit FontToolBar(QWidget *parent = nullptr);

    // The sizes in the size box's list, in points.
    static QStringList sizes();

    // Fills the font name box with every screen font, in the order the system gives them.
    void fillFontList();

    // Shows a text in a box, with the list entry of that text as the current one if there is one.
    void showFontName(const QString &name);
    void showFontSize(const QString &size);

    QAction *spellCheck() const { return m_spellCheck; }
    QComboBox *CombFonts = nullptr;
    QComboBox *CombSize = nullptr;

signals:
    // A click on the button with `key` ("Spell Check").
    void buttonClicked(const QString &key);
    // A choice from a box's list. Text typed into a box is not a choice.
    void fontNameChosen(const QString &name);
    void fontSizeChosen(const QString &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *m_spellCheck = nullptr;
};
