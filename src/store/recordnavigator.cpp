#include "store/recordnavigator.h"

#include "store/simdatabase.h"
#include "widgets/datepicker.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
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
    enum class Kind { Line, Plain, Combo, Date };

    // A bound box and what it showed when its record was shown: the record has changed since
    // then exactly when the box now holds something else. What the program itself wrote into
    // it since (the reformatting of an input) is kept apart, so that a store that fails over
    // that alone stops no one.
    struct Binding
    {
        Kind kind;
        QPointer<QWidget> box;
        QString column;
        QString shownText;
        QDate shownDate;
        QString programText; // the shown text, or the program's own rewrite of it
        bool edited = false; // the user typed into the box or picked from it since it was shown
    };

    // Why the record on screen is being stored.
    enum class Leave {
        Move,     // a button was pressed: the user may stay or move on without storing
        Close,    // the window is closing: the user may keep it open or close without storing
        Explicit, // the window asked: a failure is said
        Quietly,  // the window is going or the program ending: no one is left to tell
    };

    explicit Private(RecordNavigator *navigator)
        : q(navigator)
    {}

    QStringList columns() const;
    QString text(const Binding &binding) const;
    QDate date(const Binding &binding) const;
    void show(const SimDatabase::Row &row);
    QList<std::pair<QString, QVariant>> changes() const;
    bool userChanged() const;
    void takeAsShown();
    void takeAsProgramText();
    bool store(Leave how);
    void step(Action action);
    void setButtonsEnabled(bool enabled);
    void watchWindow();

    RecordNavigator *q;
    QString databaseName;
    QString table;
    QList<Binding> bindings;
    SimDatabase db;
    bool open = false;
    bool openAgainOnPress = false; // the file was in use when the window opened
    bool ending = false;           // the program is ending
    int count = 0;
    int index = -1;
    qint64 rowid = -1; // the current record, -1 when there is none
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
        binding.programText = binding.shownText;
        binding.edited = false;
    }
}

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

// Whether anything the user did (typing, picking, the fee settings, a search) differs from
// what was shown; the program's own reformatting of an input is not counted.
bool RecordNavigator::Private::userChanged() const
{
    for (const Binding &binding : bindings) {
        if (!binding.box)
            continue;
        if (binding.kind == Kind::Date ? date(binding) != binding.shownDate
                                       : text(binding) != binding.programText)
            return true;
    }
    return false;
}

void RecordNavigator::Private::takeAsShown()
{
    for (Binding &binding : bindings) {
        if (!binding.box)
            continue;
        binding.shownText = text(binding);
        binding.shownDate = date(binding);
        binding.programText = binding.shownText;
        binding.edited = false;
    }
}

// The texts now in the boxes that the user has not touched are the program's own.
void RecordNavigator::Private::takeAsProgramText()
{
    for (Binding &binding : bindings) {
        if (binding.box && !binding.edited
            && (binding.kind == Kind::Line || binding.kind == Kind::Combo))
            binding.programText = text(binding);
    }
}

// Writes the changed boxes of the current record. True when the record may be left: stored,
// nothing to store, or the user chose to go on without storing.
bool RecordNavigator::Private::store(Leave how)
{
    if (!open || rowid < 0)
        return true;
    const auto values = changes();
    if (values.isEmpty())
        return true;
    if (db.update(rowid, values)) {
        takeAsShown();
        return true;
    }
    const QString failed = u"レコードを保存できませんでした。\n"_qs + db.errorString();
    if (how == Leave::Explicit) {
        if (userChanged() && !ending)
            showMessage(q->window(), failed + u"\n画面の内容はそのまま残しています。"_qs);
        return false;
    }
    // Nothing the user did is lost by going on, or there is no one to ask any more.
    if (!userChanged() || how == Leave::Quietly || ending)
        return true;
    const QString question
        = how == Leave::Move
              ? u"入力した内容を保存せずに、ほかのレコードへ移動しますか？\n"
                u"「いいえ」を選ぶと、このレコードにとどまり、入力した内容は画面に残ります。"_qs
              : u"入力した内容を保存せずに、ウィンドウを閉じますか？\n"
                u"「いいえ」を選ぶと、ウィンドウは開いたままで、入力した内容は画面に残ります。"_qs;
    const QMessageBox::StandardButton answer
        = Dialogs::current().question(q->window(), failed + u"\n\n"_qs + question, applicationTitle,
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // Given up: the closing window does not try again as it hides.
    takeAsShown();
    return true;
}

void RecordNavigator::Private::step(Action action)
{
    if (!open && openAgainOnPress) {
        // The file was in use when the window opened: try again, and show its first record.
        if (q->open()) {
            emit q->recordReset(action, 0);
            takeAsProgramText();
        }
        return;
    }
    if (!open || rowid < 0)
        return;
    bool saved = !changes().isEmpty();
    // A record that cannot be written is left only when the user says so.
    if (!store(Leave::Move))
        return;
    saved = saved && changes().isEmpty() && db.failure() == SimDatabase::Failure::None;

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
    case ActionNew:
        break;
    }
    bool failed = false;
    auto row = db.fetch(direction, rowid, columns(), &failed);
    bool moved = row.has_value();
    if (!row && !failed) // at either end the record stays current and is shown again
        row = db.fetch(SimDatabase::Step::Same, rowid, columns(), &failed);
    if (!row) {
        showMessage(q->window(), failed ? u"レコードを読めませんでした。\n"_qs + db.errorString()
                                        : u"レコードが見つかりません。"_qs);
        return;
    }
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
    case ActionNew:
        break;
    }
    rowid = row->rowid;
    show(*row);
    emit q->recordReset(action, saved ? 1 : 0);
    // The reset's reformatting of the record now current is the program's own.
    takeAsProgramText();
}

void RecordNavigator::Private::setButtonsEnabled(bool enabled)
{
    for (QToolButton *button : {first, previous, next, last})
        button->setEnabled(enabled);
}

void RecordNavigator::Private::watchWindow()
{
    if (watchedWindow)
        watchedWindow->removeEventFilter(q);
    QWidget *window = q->window();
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
    d->caption->setMinimumWidth(d->caption->sizeHint().width() + 12);
    layout->addWidget(d->caption, 1);

    d->next = makeButton(u"Next"_qs, Picture::Next, u"次のレコード"_qs, &RecordNavigator::moveNext);
    d->last
        = makeButton(u"Last"_qs, Picture::Last, u"最後のレコード"_qs, &RecordNavigator::moveLast);

    // When the program ends, the record on screen is kept like one that is left. The windows
    // are gone by then: a failure is not said.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            d->ending = true;
            d->store(Private::Leave::Quietly);
        });
    }
}

RecordNavigator::~RecordNavigator()
{
    d->store(Private::Leave::Quietly);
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
    const qsizetype index = d->bindings.size();
    d->bindings.append({Private::Kind::Line, box, column, {}, {}, {}});
    connect(box, &QLineEdit::textEdited, this, [this, index] { d->bindings[index].edited = true; });
}

void RecordNavigator::bind(QPlainTextEdit *box, const QString &column)
{
    d->bindings.append({Private::Kind::Plain, box, column, {}, {}, {}});
}

void RecordNavigator::bind(QComboBox *box, const QString &column)
{
    const qsizetype index = d->bindings.size();
    d->bindings.append({Private::Kind::Combo, box, column, {}, {}, {}});
    const auto edited = [this, index] {
        d->bindings[index].edited = true;
    };
    connect(box, &QComboBox::activated, this, edited);
    if (QLineEdit *line = box->lineEdit())
        connect(line, &QLineEdit::textEdited, this, edited);
}

void RecordNavigator::bind(DatePicker *picker, const QString &column)
{
    d->bindings.append({Private::Kind::Date, picker, column, {}, {}, {}});
}

bool RecordNavigator::open()
{
    // A navigator opened again keeps what was typed on the record it showed.
    d->store(Private::Leave::Explicit);
    d->db.close();
    d->open = false;
    d->openAgainOnPress = false;
    d->count = 0;
    d->index = -1;
    d->rowid = -1;
    d->setButtonsEnabled(false);
    d->watchWindow();

    const auto fail = [this](const QString &message) {
        d->db.close();
        if (d->db.failure() == SimDatabase::Failure::Locked) {
            // In use, not broken: the buttons stay live and the next press opens it again.
            d->openAgainOnPress = true;
            d->setButtonsEnabled(true);
            showMessage(window(), message
                                      + u"\n少し待ってから「データ移動」のボタンを押すと、"
                                        u"もう一度開きます。"_qs);
            return false;
        }
        showMessage(window(), message);
        return false;
    };
    if (!d->db.open(d->databaseName, d->table, d->columns()))
        return fail(d->db.errorString());
    const int count = d->db.count();
    bool failed = count < 0;
    const auto row
        = failed ? std::nullopt : d->db.fetch(SimDatabase::Step::First, -1, d->columns(), &failed);
    if (failed)
        return fail(u"レコードを読めませんでした。\n"_qs + d->db.errorString());

    d->open = true;
    d->count = count;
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
    return d->open ? d->count : 0;
}

int RecordNavigator::currentIndex() const
{
    return d->index;
}

bool RecordNavigator::storeCurrent()
{
    return d->store(Private::Leave::Explicit);
}

void RecordNavigator::markProgramChanges()
{
    d->takeAsProgramText();
}

bool RecordNavigator::moveToEmptyRecord()
{
    if (!d->open)
        return false;
    bool saved = !d->changes().isEmpty();
    if (!d->store(Private::Leave::Move))
        return false;
    saved = saved && d->changes().isEmpty() && d->db.failure() == SimDatabase::Failure::None;

    const qint64 target = d->db.emptyRecord();
    if (target < 0) {
        showMessage(window(), u"新しいレコードを用意できませんでした。\n"_qs + d->db.errorString());
        return false;
    }
    bool failed = false;
    const auto row = d->db.fetch(SimDatabase::Step::Same, target, d->columns(), &failed);
    const int count = row ? d->db.count() : -1;
    const int index = count >= 0 ? d->db.position(target) : -1;
    if (!row || count < 0 || index < 0) {
        showMessage(window(), u"レコードを読めませんでした。\n"_qs + d->db.errorString());
        return false;
    }
    d->count = count;
    d->index = index;
    d->rowid = row->rowid;
    d->show(*row);
    d->setButtonsEnabled(true);
    emit recordReset(ActionNew, saved ? 1 : 0);
    d->takeAsProgramText();
    return true;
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
    if (watched == d->watchedWindow) {
        if (event->type() == QEvent::Close && !d->store(Private::Leave::Close)) {
            // The user keeps the window open with what was typed.
            event->ignore();
            return true;
        }
        // A window deleted while shown hides from its destructor; a minimised one hides too
        // and is asked when it is closed or left.
        if (event->type() == QEvent::Hide)
            d->store(Private::Leave::Quietly);
    }
    return QWidget::eventFilter(watched, event);
}
