#pragma once

#include <QList>
#include <QWidget>

#include <utility>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// The search line under the help page: the text to find, buttons for the next and the previous
// place, a note when no topic holds the text, and the list of the topics that hold it. Esc
// closes it.
class HelpFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit HelpFindBar(QWidget *parent = nullptr);

    // Shows the bar with the text to find selected, ready to be typed over.
    void open();
    // Says whether the last search found the text.
    void setFound(bool found);
    // Lists the topics that hold the text, as (id, title) pairs; an empty list hides the list.
    void showTopics(const QList<std::pair<QString, QString>> &topics);

    QLineEdit *findText = nullptr;
    QToolButton *findNext = nullptr;
    QToolButton *findPrevious = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *notFound = nullptr;
    QListWidget *foundTopics = nullptr;

signals:
    void searchForward(const QString &text);
    void searchBackward(const QString &text);
    // A topic chosen from the list, by its id.
    void topicChosen(const QString &topic);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
