#include "widgets/datepicker.h"

#include "numbers/boxtext.h"
#include "widgets/dialogs.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString displayFormat = u"yyyy/MM/dd"_qs;

// A typed date: year, month and day with slashes, hyphens or full stops between them, digits
// and signs also as an input method types them in full-width.
QDate parseTyped(const QString &text)
{
    const QString trimmed = BoxText::halfWidth(text).trimmed();
    for (const QString &format : {u"yyyy/M/d"_qs, u"yyyy-M-d"_qs, u"yyyy.M.d"_qs}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

class DatePicker::Private
{
public:
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
    QFrame *popup = nullptr;
    QCalendarWidget *calendar = nullptr;
    QDate date;
    QDate beforeTyping;

    QString text() const { return date.isValid() ? date.toString(displayFormat) : QString(); }

    // Opens on the date shown, or on today when the box is empty.
    void showCalendar(QWidget *picker)
    {
        calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
        popup->adjustSize();
        popup->move(picker->mapToGlobal(QPoint(0, picker->height())));
        popup->show();
        calendar->setFocus();
    }
};

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    d->edit = new QLineEdit(this);
    d->edit->setObjectName(u"edit"_qs);
    layout->addWidget(d->edit);

    d->button = new QToolButton(this);
    d->button->setObjectName(u"calendarButton"_qs);
    d->button->setArrowType(Qt::DownArrow);
    d->button->setToolTip(u"カレンダーから日付を選ぶ"_qs);
    d->button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(d->button);

    d->popup = new QFrame(this, Qt::Popup);
    d->popup->setObjectName(u"calendarPopup"_qs);
    d->popup->setFrameShape(QFrame::StyledPanel);
    auto *popupLayout = new QVBoxLayout(d->popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    d->calendar = new QCalendarWidget(d->popup);
    d->calendar->setObjectName(u"calendar"_qs);
    // A Japanese calendar, as every other text of the program is Japanese: 2026年 12月,
    // 日 月 火 ..., weeks from Sunday, no week numbers.
    d->calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    d->calendar->setFirstDayOfWeek(Qt::Sunday);
    d->calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    d->calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    popupLayout->addWidget(d->calendar);

    setFocusProxy(d->edit);
    setSizePolicy(d->edit->sizePolicy());

    // A typed date counts as soon as it reads as a date, so that a record stored while the
    // cursor is still in the box gets it. While the text is no date (half typed, or a day that
    // does not exist) the date stays what it was before the typing began; an emptied box has
    // no date. The text is tidied when the typing ends; a text that is still no date then is
    // refused with a message, and the box shows the date it keeps.
    connect(d->edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QDate typed = parseTyped(text);
        const QDate now = typed.isValid()            ? typed
                          : text.trimmed().isEmpty() ? QDate()
                                                     : d->beforeTyping;
        if (now != d->date) {
            d->date = now;
            emit dateChanged(d->date);
        }
    });
    connect(d->edit, &QLineEdit::editingFinished, this, [this] {
        const QString typed = d->edit->text();
        const bool refused = !typed.trimmed().isEmpty() && !parseTyped(typed).isValid();
        d->beforeTyping = d->date;
        if (typed != d->text())
            d->edit->setText(d->text());
        if (refused && window()->isVisible()) {
            Dialogs::current().message(this, refusal(typed), applicationTitle);
            d->edit->setFocus();
            d->edit->selectAll();
        }
    });

    d->edit->installEventFilter(this);
    connect(d->button, &QToolButton::clicked, this, [this] { d->showCalendar(this); });
    const auto pick = [this](const QDate &date) {
        d->popup->hide();
        setDate(date);
        d->edit->setFocus();
    };
    connect(d->calendar, &QCalendarWidget::clicked, this, pick);
    connect(d->calendar, &QCalendarWidget::activated, this, pick);
}

DatePicker::~DatePicker()
{
    delete d;
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier))) {
            d->showCalendar(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString DatePicker::refusal(const QString &typed) const
{
    // The box is named by the label that stands for it, where there is one.
    QString box;
    const auto labels = window()->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->buddy() == this)
            box = label->text();
    }
    const QString which = box.isEmpty() ? QString() : box + u"には"_qs;
    return u"「"_qs + typed.trimmed() + u"」という日付はありません。"_qs + which
           + u"年/月/日の形で正しい日付を入力してください。"_qs;
}

QDate DatePicker::date() const
{
    return d->date;
}

void DatePicker::setDate(const QDate &date)
{
    const QDate value = date.isValid() ? date : QDate();
    const bool changed = value != d->date;
    d->date = value;
    d->beforeTyping = value;
    d->edit->setText(d->text());
    if (changed)
        emit dateChanged(d->date);
}
