// Kills a program that edits records and moves between them, or makes the database file, again
// and again at random moments, and after each kill checks what a user starting the program
// next would find: the file opens on its records with no message, SQLite finds it whole, no
// record that was reported stored has gone back, and no scratch file of a make is left.
// Prints the figures; it is a bench run by hand, not a test.
//
//   bench_killloop [kills] [folder]     (300 kills in a temporary folder by default)
//
// The same program plays the killed one when started with --edit or --make.
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

const QStringList tables = {u"teikij"_qs, u"gaikayokin"_qs};

// Every message the program would show goes to standard error, so the killer can count them.
class PrintedDialogs : public Dialogs
{
public:
    void message(QWidget *, const QString &text, const QString &) override
    {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        std::fflush(stderr);
    }
    QMessageBox::StandardButton question(QWidget *, const QString &text, const QString &,
                                         QMessageBox::StandardButtons) override
    {
        ++shown;
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        std::fflush(stderr);
        return QMessageBox::No;
    }
    int shown = 0;
};

// A window of one table: the name and principal boxes bound, the navigator at the foot.
struct Window
{
    explicit Window(const QString &path, const QString &table)
    {
        auto *layout = new QVBoxLayout(&widget);
        name = new QLineEdit(&widget);
        principal = new QLineEdit(&widget);
        layout->addWidget(name);
        layout->addWidget(principal);
        navigator = new RecordNavigator;
        navigator->bind(name, u"meisyo"_qs);
        navigator->bind(principal, table == u"teikij" ? u"gannkinn"_qs : u"gankin"_qs);
        navigator->setDatabaseName(path);
        navigator->setRecordSource(table);
        layout->addWidget(navigator);
        opened = navigator->open();
    }
    QWidget widget;
    QLineEdit *name = nullptr;
    QLineEdit *principal = nullptr;
    RecordNavigator *navigator = nullptr;
    bool opened = false;
};

// The killed program, editing: types a new value into the record on screen of one of two
// windows and moves on, for ever; after each move it reports the value the record left holds.
int edit(const QString &folder, quint64 counter)
{
    PrintedDialogs dialogs;
    Dialogs::install(&dialogs);
    const QString path = QDir(folder).filePath(u"kanelogica.db"_qs);
    std::vector<std::unique_ptr<Window>> windows;
    for (const QString &table : tables) {
        windows.push_back(std::make_unique<Window>(path, table));
        if (!windows.back()->opened)
            return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    auto *random = QRandomGenerator::global();
    for (;;) {
        const int which = int(random->bounded(2));
        Window &window = *windows[size_t(which)];
        const int index = window.navigator->currentIndex();
        ++counter;
        window.name->setText(u"v%1"_qs.arg(counter));
        window.principal->setText(QString::number(counter));
        const int before = dialogs.shown;
        switch (random->bounded(4)) {
        case 0:
            window.navigator->moveFirst();
            break;
        case 1:
            window.navigator->movePrevious();
            break;
        case 2:
            window.navigator->moveNext();
            break;
        default:
            window.navigator->moveLast();
            break;
        }
        if (dialogs.shown == before) {
            std::printf("stored %d %d %llu\n", which, index,
                        static_cast<unsigned long long>(counter));
            std::fflush(stdout);
        }
    }
}

// The killed program, making: deletes the file and makes it again, for ever.
int make(const QString &folder)
{
    const QString path = QDir(folder).filePath(u"kanelogica.db"_qs);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        QFile::remove(path);
        QString error;
        if (!SimDatabase::create(path, &error)) {
            std::fprintf(stderr, "message: %s\n", qPrintable(error));
            return 3;
        }
    }
}

QString integrity(const QString &path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"integrity"_qs);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            result = query.exec(u"PRAGMA integrity_check"_qs) && query.next()
                         ? query.value(0).toString()
                         : query.lastError().text();
        } else {
            result = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(u"integrity"_qs);
    return result;
}

// The counter a record holds, from its name "v<counter>"; 0 for none.
quint64 heldCounter(const QString &path, const QString &table, int index)
{
    quint64 value = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"probe"_qs);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(u"SELECT meisyo FROM %1 ORDER BY rowid LIMIT 1 OFFSET %2"_qs.arg(
                table, QString::number(index)));
            if (query.next())
                value = query.value(0).toString().mid(1).toULongLong();
        }
    }
    QSqlDatabase::removeDatabase(u"probe"_qs);
    return value;
}

QStringList scratchFiles(const QString &folder)
{
    return QDir(folder).entryList({u"kanelogica.db.*"_qs}, QDir::Files | QDir::Hidden);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == u"--edit")
        return edit(arguments.value(2), arguments.value(3).toULongLong());
    if (arguments.value(1) == u"--make")
        return make(arguments.value(2));

    const int kills = arguments.size() > 1 ? arguments.at(1).toInt() : 300;
    QTemporaryDir temporary;
    const QString folder = arguments.size() > 2 ? arguments.at(2) : temporary.path();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"kanelogica.db"_qs);
    QFile::remove(path);
    QFile::remove(path + u"-journal"_qs);

    PrintedDialogs dialogs; // what the next start would show
    Dialogs::install(&dialogs);
    auto *random = QRandomGenerator::global();

    // Reported stored, per window and record: the counter the record must hold at least.
    QHash<QPair<int, int>, quint64> reported;
    quint64 counter = 0;
    int editKills = 0, makeKills = 0, hotJournals = 0, scratchLeft = 0, scratchAfterOpen = 0;
    int failedOpens = 0, integrityFailures = 0, lostRecords = 0, messages = 0, childFailures = 0;
    qint64 storesReported = 0;
    QElapsedTimer clock;
    clock.start();

    for (int kill = 0; kill < kills; ++kill) {
        // One kill in five while the file is being made, the rest during edits and moves.
        const bool making = kill % 5 == 4;
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    making ? QStringList{u"--make"_qs, folder}
                           : QStringList{u"--edit"_qs, folder, QString::number(counter)});
        if (!child.waitForReadyRead(20000)) {
            ++childFailures;
            child.kill();
            child.waitForFinished();
            continue;
        }
        QThread::usleep(random->bounded(1000, making ? 40000 : 120000));
        child.kill();
        child.waitForFinished();
        (making ? makeKills : editKills) += 1;

        const QStringList stored = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        if (errors.contains(u"message:"_qs) || errors.contains(u"question:"_qs)) {
            ++childFailures;
            std::fprintf(stderr, "kill %d: the killed program said: %s\n", kill,
                         qPrintable(errors.left(400)));
        }
        if (making) {
            reported.clear(); // a new file holds none of the earlier values
        } else {
            for (const QString &line : stored) {
                const QStringList parts = line.split(u' ');
                if (parts.size() != 4 || parts.at(0) != u"stored")
                    continue;
                const quint64 value = parts.at(3).toULongLong();
                reported[{parts.at(1).toInt(), parts.at(2).toInt()}] = value;
                counter = std::max(counter, value);
                ++storesReported;
            }
            counter += 1000; // the values written but not reported are below this
        }

        if (QFileInfo(path + u"-journal"_qs).size() > 0)
            ++hotJournals;
        scratchLeft += int(scratchFiles(folder).size());

        // The next start: both windows open with their records and say nothing.
        const int before = dialogs.shown;
        for (const QString &table : tables) {
            Window window(path, table);
            if (!window.opened || window.navigator->recordCount() != SimDatabase::newFileRows)
                ++failedOpens;
        }
        messages += dialogs.shown - before;
        scratchAfterOpen += int(scratchFiles(folder).size());
        if (integrity(path) != u"ok")
            ++integrityFailures;
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            const quint64 held = heldCounter(path, tables.at(it.key().first), it.key().second);
            if (held < it.value()) {
                ++lostRecords;
                std::fprintf(stderr, "kill %d: %s record %d holds v%llu, v%llu was stored\n", kill,
                             qPrintable(tables.at(it.key().first)), it.key().second + 1,
                             static_cast<unsigned long long>(held),
                             static_cast<unsigned long long>(it.value()));
            }
        }
    }

    std::printf("bench_killloop: %d kills (%d during edits and moves, %d while making the file) "
                "in %.1f s\n",
                editKills + makeKills, editKills, makeKills, double(clock.elapsed()) / 1000.0);
    std::printf("stores reported by the killed program:     %lld\n", storesReported);
    std::printf("kills that left a hot journal:             %d\n", hotJournals);
    std::printf("scratch files left by kills:               %d\n", scratchLeft);
    std::printf("scratch files left after the next open:    %d\n", scratchAfterOpen);
    std::printf("next starts that did not open the records: %d\n", failedOpens);
    std::printf("messages at the next starts:               %d\n", messages);
    std::printf("integrity failures:                        %d\n", integrityFailures);
    std::printf("records lost:                              %d\n", lostRecords);
    std::printf("killed program failures:                   %d\n", childFailures);

    // How long a window's opening waits for a file that another program holds before it says so.
    double lockedOpenMs = 0;
    bool lockedSaid = false;
    {
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"holder"_qs);
            holder.setDatabaseName(path);
            holder.open();
            QSqlQuery(holder).exec(u"BEGIN EXCLUSIVE"_qs);
            const int before = dialogs.shown;
            QElapsedTimer timer;
            timer.start();
            Window window(path, tables.first());
            lockedOpenMs = double(timer.nsecsElapsed()) / 1e6;
            lockedSaid = !window.opened && dialogs.shown == before + 1;
            QSqlQuery(holder).exec(u"ROLLBACK"_qs);
        }
        QSqlDatabase::removeDatabase(u"holder"_qs);
    }
    std::printf("opening a file another program holds: said so after %.0f ms%s\n", lockedOpenMs,
                lockedSaid ? "" : " (NOT SAID)");

    const bool sound = lockedSaid && failedOpens == 0 && messages == 0 && integrityFailures == 0
                       && lostRecords == 0 && scratchAfterOpen == 0 && childFailures == 0;
    return sound ? 0 : 1;
}
