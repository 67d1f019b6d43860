/*
 * Builds the help viewer's search bar: a row with the text, the next and previous buttons, a
 * not-found note and a close button, above a list of the topics that hold the text. The bar does
 * no searching itself. It emits searchForward or searchBackward with the typed text, and
 * topicChosen with a listed topic's id, and the viewer answers through setFound and showTopics.
 * The close button and Esc both hide the bar before emitting closed.
 */
#include "help/helpfindbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

HelpFindBar::HelpFindBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"findBar"_qs);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 3, 6, 3);
    rows->setSpacing(3);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(layout);
    foundTopics = new QListWidget(this);
    foundTopics->setObjectName(u"foundTopics"_qs);
    foundTopics->setToolTip(u"この言葉があるトピック"_qs);
    // About seven lines of text high, so a long list does not crowd out the page.
    foundTopics->setMaximumHeight(fontMetrics().height() * 7);
    foundTopics->setVisible(false);
    rows->addWidget(foundTopics);
    // A click or an arrow key on the list shows that topic.
    connect(foundTopics, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            emit topicChosen(item->data(Qt::UserRole).toString());
    });

    auto *label = new QLabel(u"検索:"_qs, this);
    findText = new QLineEdit(this);
    findText->setObjectName(u"findText"_qs);
    findText->setClearButtonEnabled(true);
    label->setBuddy(findText);
    findNext = new QToolButton(this);
    findNext->setObjectName(u"findNext"_qs);
    findNext->setText(u"次へ"_qs);
    findNext->setToolTip(u"次を検索 (Enter)"_qs);
    findPrevious = new QToolButton(this);
    findPrevious->setObjectName(u"findPrevious"_qs);
    findPrevious->setText(u"前へ"_qs);
    findPrevious->setToolTip(u"前を検索 (Shift+Enter)"_qs);
    notFound = new QLabel(u"見つかりません"_qs, this);
    notFound->setObjectName(u"notFound"_qs);
    notFound->setStyleSheet(u"color: #b00000;"_qs);
    notFound->setVisible(false);
    closeButton = new QToolButton(this);
    closeButton->setObjectName(u"closeFind"_qs);
    closeButton->setText(u"閉じる"_qs);
    closeButton->setToolTip(u"検索を閉じる (Esc)"_qs);

    layout->addWidget(label);
    layout->addWidget(findText, 1);
    layout->addWidget(findNext);
    layout->addWidget(findPrevious);
    layout->addWidget(notFound);
    layout->addStretch();
    layout->addWidget(closeButton);

    findText->installEventFilter(this);
    connect(findText, &QLineEdit::returnPressed, this,
            [this] { emit searchForward(findText->text()); });
    connect(findNext, &QToolButton::clicked, this,
            [this] { emit searchForward(findText->text()); });
    connect(findPrevious, &QToolButton::clicked, this,
            [this] { emit searchBackward(findText->text()); });
    // The note stays until the next search; typing hides it.
    connect(findText, &QLineEdit::textEdited, this, [this] { notFound->setVisible(false); });
    connect(closeButton, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
}

void HelpFindBar::open()
{
    show();
    findText->setFocus(Qt::ShortcutFocusReason);
    findText->selectAll();
}

void HelpFindBar::setFound(bool found)
{
    notFound->setVisible(!found);
}

void HelpFindBar::showTopics(const QList<std::pair<QString, QString>> &topics)
{
    // The same topics again keep the list as it is, with the one chosen.
    bool same = foundTopics->count() == topics.size();
    // Topics are compared by id, pair by pair; titles are not compared.
    for (int i = 0; same && i < foundTopics->count(); ++i)
        same = foundTopics->item(i)->data(Qt::UserRole).toString() == topics.at(i).first;
    if (!same) {
        // Refilling the list moves its current item, which would emit topicChosen and jump to a
        // topic the user did not pick.
        const QSignalBlocker quiet(foundTopics);
        foundTopics->clear();
        for (const auto &[id, title] : topics) {
            auto *item = new QListWidgetItem(title.isEmpty() ? id : title, foundTopics);
            item->setData(Qt::UserRole, id);
        }
    }
    // Shown again even when the list is kept as it was.
    foundTopics->setVisible(!topics.isEmpty());
}

// Shift+Enter searches backward and Esc closes the bar, typed in the search line.
bool HelpFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == findText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            hide();
            emit closed();
            return true;
        }
        // Both the main Enter and the keypad Enter count. Without Shift the key passes on to the
        // line edit's returnPressed, which searches forward.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ShiftModifier)) {
            emit searchBackward(findText->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
