#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The search line under the help page: the text to find, buttons for the next and the previous
// place, and a note when the text is not on the page. Esc closes it.
class HelpFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit HelpFindBar(QWidget *parent = nullptr);

    // Shows the bar with the text to find selected, ready to be typed over.
    void open();
    // Says whether the last search found the text.
    void setFound(bool found);

    QLineEdit *findText = nullptr;
    QToolButton *findNext = nullptr;
    QToolButton *findPrevious = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *notFound = nullptr;

signals:
    void searchForward(const QString &text);
    void searchBackward(const QString &text);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
