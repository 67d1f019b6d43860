/*
 * Provides a navigation bar that binds edit boxes to columns of one table and steps through its
 * records in rowid order. Each binding remembers what its box showed, changes() compares that with
 * the box now, and store() writes only the columns that differ. step() stores before it moves, so
 * a failed write keeps the user on the record. open() takes its column list from the bindings, so
 * setDatabaseName, setRecordSource and every bind call must come first. The record on screen is
 * also stored when the watched window hides, when the application quits and when the navigator is
 * destroyed.
 */
#include "recordnavigator.h"

#include "datepicker.h"
#include "dialogs.h"
#include "simdatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

namespace {

enum class Picture { First, Previous, Next, Last };

// The button pictures: a triangle pointing the way of the move, with a bar for the two ends.
QIcon buttonIcon(Picture picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20));

    const bool left = picture == Picture::First || picture == Picture::Previous;
    const bool bar = picture == Picture::First || picture == Picture::Last;
    // Worked example: for First, shift is 1.5, so the triangle spans x 6.5 to 12.5 and the bar x
    // 3.5 to 5.5. Last mirrors it with shift -1.5, giving a triangle from 3.5 to 9.5 and a bar
    // from 10.5 to 12.5.
    const qreal shift = bar ? (left ? 1.5 : -1.5) : 0.0;
    QPainterPath triangle;
    if (left) {
        triangle.moveTo(11 + shift, 3);
        triangle.lineTo(11 + shift, 13);
        triangle.lineTo(5 + shift, 8);
    } else {
        triangle.moveTo(5 + shift, 3);
        triangle.lineTo(5 + shift, 13);
        triangle.lineTo(11 + shift, 8);
    }
    triangle.closeSubpath();
    painter.drawPath(triangle);
    if (bar)
        painter.drawRect(QRectF(left ? 3.5 : 10.5, 3, 2, 10));
    painter.end();
    return QIcon(pixmap);
}

QString normalText(const QString &text)
{
    // An empty box is stored as an empty text, not as NULL.
    return text.isNull() ? QString(u""_qs) : text;
}

} // namespace

class RecordNavigator::Private
{
public:
    // The kind chooses the cast that text(), date() and show() apply to the box.
    enum class Kind { Line, Plain, Combo, Date };

    // A bound box and what it showed when its record was shown: the record has changed since
    // then exactly when the box now holds something else.
    struct Binding
    {
        Kind kind;
        // A QPointer becomes null once its widget is destroyed; show(), changes() and store() skip
        // such bindings, and text() and date() are only reached after that check.
        QPointer<QWidget> box;
        QString column;
        QString shownText;
        // Only one of the two shown fields matters: text() returns a null string for a date box
        // and date() an invalid date for the others, so the unused field never counts as a change.
        QDate shownDate;
    };

    explicit Private(RecordNavigator *navigator)
        : q(navigator)
    {}

    // The list follows the order of the bindings, which lets show() take value i of a fetched row
    // for binding i.
    QStringList columns() const;
    QString text(const Binding &binding) const;
    QDate date(const Binding &binding) const;
    void show(const SimDatabase::Row &row);
    QList<std::pair<QString, QVariant>> changes() const;
    bool store(QWidget *messageParent);
    void step(Action action);
    void setButtonsEnabled(bool enabled);
    void watchWindow();

    RecordNavigator *q;
    QString databaseName;
    QString table;
    QList<Binding> bindings;
    SimDatabase db;
    // Once open() succeeds this stays true even for an empty table, where rowid remains -1.
    bool open = false;
    // The record count read at open(); it is not refreshed later.
    int count = 0;
    // Zero-based position of the current record, or -1 when no record is shown.
    int index = -1;
    qint64 rowid = -1; // the current record, -1 when there is none
    // The window whose Hide event triggers a store; it is null when the navigator is its own
    // window.
    QPointer<QWidget> watchedWindow;

    QToolButton *first = nullptr;
    QToolButton *previous = nullptr;
    QToolButton *next = nullptr;
    QToolButton *last = nullptr;
    QLabel *caption = nullptr;
};

QStringList RecordNavigator::Private::columns() const
{
    QStringList list;
    for (const Binding &binding : bindings)
        list.append(binding.column);
    return list;
}

QString RecordNavigator::Private::text(const Binding &binding) const
{
    switch (binding.kind) {
    case Kind::Line:
        return static_cast<QLineEdit *>(binding.box.data())->text();
    case Kind::Plain:
        return static_cast<QPlainTextEdit *>(binding.box.data())->toPlainText();
    case Kind::Combo:
        return static_cast<QComboBox *>(binding.box.data())->currentText();
    case Kind::Date:
        break;
    }
    return {};
}

QDate RecordNavigator::Private::date(const Binding &binding) const
{
    if (binding.kind != Kind::Date)
        return {};
    return static_cast<DatePicker *>(binding.box.data())->date();
}

void RecordNavigator::Private::show(const SimDatabase::Row &row)
{
    for (qsizetype i = 0; i < bindings.size(); ++i) {
        Binding &binding = bindings[i];
        if (!binding.box)
            continue;
        // value() gives a null QVariant when the row has fewer values than there are bindings, so
        // that box is emptied.
        const QVariant value = row.values.value(i);
        const QString text = value.isNull() ? QString() : value.toString();
        switch (binding.kind) {
        case Kind::Line:
            static_cast<QLineEdit *>(binding.box.data())->setText(text);
            break;
        case Kind::Plain:
            static_cast<QPlainTextEdit *>(binding.box.data())->setPlainText(text);
            break;
        case Kind::Combo: {
            auto *combo = static_cast<QComboBox *>(binding.box.data());
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentText(text);
            break;
        }
        case Kind::Date:
            // Dates are stored as YYYY-MM-DD; anything else shows as an empty box and is kept
            // as it is unless the user picks a date.
            static_cast<DatePicker *>(binding.box.data())
                ->setDate(QDate::fromString(text.left(10), Qt::ISODate));
            break;
        }
        // What the box holds now (a box may show a text a little differently from how it was
        // stored) is what it showed.
        binding.shownText = this->text(binding);
        binding.shownDate = date(binding);
    }
}

// Worked example: a line box shown as "12" and now empty yields the pair (column, "") rather than
// NULL, while a date box that was cleared yields NULL.
QList<std::pair<QString, QVariant>> RecordNavigator::Private::changes() const
{
    QList<std::pair<QString, QVariant>> list;
    for (const Binding &binding : bindings) {
        if (!binding.box)
            continue;
        if (binding.kind == Kind::Date) {
            const QDate now = date(binding);
            if (now != binding.shownDate)
                list.append({binding.column,
                             now.isValid() ? QVariant(now.toString(Qt::ISODate)) : QVariant()});
        } else {
            const QString now = text(binding);
            if (now != binding.shownText)
                list.append({binding.column, QVariant(normalText(now))});
        }
    }
    return list;
}

bool RecordNavigator::Private::store(QWidget *messageParent)
{
    // No open file or no current record counts as success, so callers such as step() and open()
    // carry on.
    if (!open || rowid < 0)
        return true;
    const auto values = changes();
    if (values.isEmpty())
        return true;
    // On failure the shown values stay as they were, so the same changes are tried again at the
    // next store.
    if (!db.update(rowid, values)) {
        showMessage(messageParent,
                    u"レコードを保存できませんでした。画面の内容はそのまま残しています。\n"_qs
                        + db.errorString());
        return false;
    }
    // After a successful write the shown values move forward, so changes() stays empty until the
    // user edits again.
    for (Binding &binding : bindings) {
        if (!binding.box)
            continue;
        binding.shownText = text(binding);
        binding.shownDate = date(binding);
    }
    return true;
}

void RecordNavigator::Private::step(Action action)
{
    if (!open || rowid < 0)
        return;
    // This is worked out before store(), because store() brings the shown values up to date and
    // changes() would then be empty.
    const bool saved = !changes().isEmpty();
    // A record that cannot be written is not left: what the user typed stays on screen.
    if (!store(q->window()))
        return;

    // Same is only a default for an action outside the four handled below.
    SimDatabase::Step direction = SimDatabase::Step::Same;
    switch (action) {
    case ActionFirst:
        direction = SimDatabase::Step::First;
        break;
    case ActionPrevious:
        direction = SimDatabase::Step::Previous;
        break;
    case ActionNext:
        direction = SimDatabase::Step::Next;
        break;
    case ActionLast:
        direction = SimDatabase::Step::Last;
        break;
    }
    bool failed = false;
    auto row = db.fetch(direction, rowid, columns(), &failed);
    bool moved = row.has_value();
    // When fetch finds no row, the current record is read again so it is shown afresh, and moved
    // stays false for the index update.
    if (!row && !failed) // at either end the record stays current and is shown again
        row = db.fetch(SimDatabase::Step::Same, rowid, columns(), &failed);
    // The current record can no longer be read, so it stays current with the boxes as they were.
    if (!row) {
        showMessage(q->window(), failed ? u"レコードを読めませんでした。\n"_qs + db.errorString()
                                        : u"レコードが見つかりません。"_qs);
        return;
    }
    // Worked example: with count 5 and index 4, Next at the end leaves moved false and index 4;
    // Last uses the count from open(), so rows added or removed since then make the index
    // approximate.
    switch (action) {
    case ActionFirst:
        index = 0;
        break;
    case ActionLast:
        index = count - 1;
        break;
    case ActionNext:
        index += moved ? 1 : 0;
        break;
    case ActionPrevious:
        index -= moved ? 1 : 0;
        break;
    }
    rowid = row->rowid;
    show(*row);
    // The second argument is 1 when edits were written before the move, otherwise 0.
    emit q->recordReset(action, saved ? 1 : 0);
}

void RecordNavigator::Private::setButtonsEnabled(bool enabled)
{
    // The four buttons are made in the constructor, so none is null here.
    for (QToolButton *button : {first, previous, next, last})
        button->setEnabled(enabled);
}

void RecordNavigator::Private::watchWindow()
{
    // The filter is removed from the old window first, so a navigator moved into another window no
    // longer stores on the old window's Hide.
    if (watchedWindow)
        watchedWindow->removeEventFilter(q);
    QWidget *window = q->window();
    // window() returns the navigator itself when it has no parent; it is not watched then.
    watchedWindow = window != q ? window : nullptr;
    if (watchedWindow)
        watchedWindow->installEventFilter(q);
}

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
    , d(new Private(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Buttons start disabled and are enabled only when open() shows a first record.
    const auto makeButton = [this, layout](const QString &name, Picture picture, const QString &tip,
                                           void (RecordNavigator::*slot)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(buttonIcon(picture));
        button->setToolTip(tip);
        button->setEnabled(false);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    d->first = makeButton(u"First"_qs, Picture::First, u"最初のレコード"_qs,
                          &RecordNavigator::moveFirst);
    d->previous = makeButton(u"Previous"_qs, Picture::Previous, u"前のレコード"_qs,
                             &RecordNavigator::movePrevious);

    d->caption = new QLabel(u"データ移動"_qs, this);
    d->caption->setObjectName(u"Caption"_qs);
    d->caption->setAlignment(Qt::AlignCenter);
    d->caption->setFrameShape(QFrame::Panel);
    d->caption->setFrameShadow(QFrame::Sunken);
    // The caption keeps 12 pixels beyond the width its text needs.
    d->caption->setMinimumWidth(d->caption->sizeHint().width() + 12);
    layout->addWidget(d->caption, 1);

    d->next = makeButton(u"Next"_qs, Picture::Next, u"次のレコード"_qs, &RecordNavigator::moveNext);
    d->last
        = makeButton(u"Last"_qs, Picture::Last, u"最後のレコード"_qs, &RecordNavigator::moveLast);

    // When the program ends, the record on screen is kept like one that is left.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The message of a failed write is given no parent, because windows may already be
        // closing.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { d->store(nullptr); });
    }
}

RecordNavigator::~RecordNavigator()
{
    // The store comes before Private is deleted, since it needs the bindings and the connection.
    d->store(nullptr);
    delete d;
}

void RecordNavigator::setDatabaseName(const QString &path)
{
    d->databaseName = path;
}

QString RecordNavigator::databaseName() const
{
    return d->databaseName;
}

void RecordNavigator::setRecordSource(const QString &table)
{
    d->table = table;
}

QString RecordNavigator::recordSource() const
{
    return d->table;
}

void RecordNavigator::bind(QLineEdit *box, const QString &column)
{
    // The shown fields start empty and are filled by the first show().
    d->bindings.append({Private::Kind::Line, box, column, {}, {}});
}

void RecordNavigator::bind(QPlainTextEdit *box, const QString &column)
{
    d->bindings.append({Private::Kind::Plain, box, column, {}, {}});
}

void RecordNavigator::bind(QComboBox *box, const QString &column)
{
    d->bindings.append({Private::Kind::Combo, box, column, {}, {}});
}

void RecordNavigator::bind(DatePicker *picker, const QString &column)
{
    d->bindings.append({Private::Kind::Date, picker, column, {}, {}});
}

bool RecordNavigator::open()
{
    // A navigator opened again keeps what was typed on the record it showed.
    d->store(window());
    // Everything is reset before reopening, so a failure below leaves the navigator closed with
    // disabled buttons.
    d->db.close();
    d->open = false;
    d->count = 0;
    d->index = -1;
    d->rowid = -1;
    d->setButtonsEnabled(false);
    d->watchWindow();

    // Closes the connection again so a failed open holds no handle, reports the message, and makes
    // open() return false.
    const auto fail = [this](const QString &message) {
        d->db.close();
        showMessage(window(), message);
        return false;
    };
    if (!d->db.open(d->databaseName, d->table, d->columns()))
        return fail(d->db.errorString());
    const int count = d->db.count();
    // A negative count marks a read failure and skips the fetch.
    bool failed = count < 0;
    const auto row
        = failed ? std::nullopt : d->db.fetch(SimDatabase::Step::First, -1, d->columns(), &failed);
    if (failed)
        return fail(u"レコードを読めませんでした。\n"_qs + d->db.errorString());

    d->open = true;
    d->count = count;
    // With no row the file stays open, but rowid is -1, so store() and step() do nothing and the
    // buttons stay disabled.
    if (!row) {
        // No record can be added, so nothing typed in this window could be kept.
        showMessage(window(), u"データベース ファイル「%1」の表 %2 にはレコードがありません。"
                              u"入力した内容は保存されません。"_qs.arg(
                                  QDir::toNativeSeparators(d->databaseName), d->table));
        return true;
    }
    d->rowid = row->rowid;
    d->index = 0;
    d->show(*row);
    d->setButtonsEnabled(true);
    return true;
}

bool RecordNavigator::isOpen() const
{
    return d->open;
}

int RecordNavigator::recordCount() const
{
    // Reports 0 while closed even if an earlier open had counted records.
    return d->open ? d->count : 0;
}

int RecordNavigator::currentIndex() const
{
    return d->index;
}

bool RecordNavigator::storeCurrent()
{
    // Returns false only when a write failed; the message is parented to the navigator's window.
    return d->store(window());
}

void RecordNavigator::moveFirst()
{
    d->step(ActionFirst);
}

void RecordNavigator::movePrevious()
{
    d->step(ActionPrevious);
}

void RecordNavigator::moveNext()
{
    d->step(ActionNext);
}

void RecordNavigator::moveLast()
{
    d->step(ActionLast);
}

void RecordNavigator::showEvent(QShowEvent *event)
{
    // A navigator opened before it was put into its window finds the window here.
    if (d->watchedWindow != window())
        d->watchWindow();
    QWidget::showEvent(event);
}

bool RecordNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // The window may be on its way out (a window deleted while shown hides from its
    // destructor), so the message of a failed write gets no parent.
    if (watched == d->watchedWindow && event->type() == QEvent::Hide)
        d->store(nullptr);
    // The base filter does not consume the event, so the window still hides after the store.
    return QWidget::eventFilter(watched, event);
}
