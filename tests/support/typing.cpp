/*
 * Drives line edits the way a keyboard and an input method do. It finds the QLineEdit inside a
 * widget, clears it with select-all and Backspace, and then feeds the text in runs.
 */
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace Typing {

QLineEdit *editOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    // For any other widget this takes a QLineEdit child, which may be null. typeOver asserts
    // against null.
    return box->findChild<QLineEdit *>();
}

namespace {

void commitFromInputMethod(QLineEdit *edit, const QString &text)
{
    // The input method shows the text being composed, then commits it.
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

} // namespace

void typeOver(QWidget *box, const QString &text)
{
    QLineEdit *edit = editOf(box);
    Q_ASSERT(edit);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    // Backspace is pressed only when there is text to clear.
    if (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    // Runs of half-width characters are keyed, runs of others composed.
    qsizetype start = 0;
    while (start < text.size()) {
        // The text is split into runs by whether each character is ASCII. For example, "A証券1"
        // becomes "A" keyed, "証券" composed and "1" keyed.
        const bool keyed = text.at(start).unicode() < 0x80;
        qsizetype end = start;
        while (end < text.size() && (text.at(end).unicode() < 0x80) == keyed)
            ++end;
        const QString run = text.mid(start, end - start);
        if (keyed)
            QTest::keyClicks(edit, run);
        else
            commitFromInputMethod(edit, run);
        start = end;
    }
}

void pressTab()
{
    QWidget *focus = QApplication::focusWidget();
    Q_ASSERT(focus);
    QTest::keyClick(focus, Qt::Key_Tab);
}

} // namespace Typing
