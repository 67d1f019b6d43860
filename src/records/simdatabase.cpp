#include "simdatabase.h"

#include "filefailure.h"
#include "programfolder.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>

namespace {

// What the file must hold: the four tables with their stored names, several of which differ
// from the names of the boxes that feed them (tssuuryoupercents, falg3, gannkinn, ...).
const QList<SimDatabase::Table> &allTables()
{
    static const QList<SimDatabase::Table> list = {
        {u"kokunaikabu"_qs,
         {u"kounyuubi"_qs, u"meigaramei"_qs, u"kaine"_qs, u"kabusuu"_qs, u"urine"_qs, u"flag1"_qs,
          u"flag2"_qs, u"flag3"_qs, u"tesuuryoupercent"_qs, u"tesuuryoukingaku"_qs,
          u"tssuuryoupercents"_qs, u"tesuuryoukingakus"_qs, u"torihikizei"_qs},
         {u"kounyuubi"_qs}},
        {u"gaikokukabu"_qs,
         {u"kounyuubi"_qs, u"yokintsuuka"_qs, u"meigaramei"_qs, u"tts"_qs, u"kaine"_qs,
          u"kabusuu"_qs, u"urine"_qs, u"ttb"_qs, u"flag1"_qs, u"tesuuryoupercent"_qs,
          u"tesuuryoukingaku"_qs, u"falg3"_qs, u"tssuuryoupercents"_qs, u"tesuuryoukingakus"_qs},
         {u"kounyuubi"_qs}},
        {u"teikij"_qs,
         {u"meisyo"_qs, u"yonyuubi"_qs, u"gannkinn"_qs, u"risoku"_qs, u"yonyuukikann"_qs,
          u"fukurikikan"_qs},
         {u"yonyuubi"_qs}},
        {u"gaikayokin"_qs,
         {u"meisyo"_qs, u"yonyuubi"_qs, u"yokintsuuka"_qs, u"gankin"_qs, u"tts"_qs, u"riritsu"_qs,
          u"yonyuukikan"_qs, u"fukurikikan"_qs, u"ttb"_qs},
         {u"yonyuubi"_qs}},
    };
    return list;
}

// The worked example in the first row of each table of a new file (besides its date).
QList<std::pair<QString, QString>> example(const QString &table)
{
    if (table == u"kokunaikabu")
        return {{u"kaine"_qs, u"1000"_qs},       {u"kabusuu"_qs, u"1000"_qs},
                {u"urine"_qs, u"1200"_qs},       {u"flag1"_qs, u"1"_qs},
                {u"flag3"_qs, u"1"_qs},          {u"flag2"_qs, u"1"_qs},
                {u"torihikizei"_qs, u"0.001"_qs}};
    if (table == u"gaikokukabu") // both sides on the fixed commission
        return {{u"yokintsuuka"_qs, u"米ドル"_qs},
                {u"tts"_qs, u"110"_qs},
                {u"kaine"_qs, u"10.5"_qs},
                {u"kabusuu"_qs, u"100"_qs},
                {u"urine"_qs, u"12.25"_qs},
                {u"ttb"_qs, u"108"_qs},
                {u"flag1"_qs, u"1"_qs},
                {u"falg3"_qs, u"1"_qs}};
    if (table == u"teikij")
        return {{u"gannkinn"_qs, u"1000000"_qs},
                {u"risoku"_qs, u"0.5"_qs},
                {u"yonyuukikann"_qs, u"12"_qs},
                {u"fukurikikan"_qs, u"0"_qs}};
    if (table == u"gaikayokin")
        return {{u"yokintsuuka"_qs, u"米ドル"_qs},
                {u"gankin"_qs, u"1000000"_qs},
                {u"tts"_qs, u"125"_qs},
                {u"riritsu"_qs, u"4"_qs},
                {u"yonyuukikan"_qs, u"12"_qs},
                {u"fukurikikan"_qs, u"0"_qs},
                {u"ttb"_qs, u"123"_qs}};
    return {};
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(u'"', u"\"\""_qs);
    return u'"' + inner + u'"';
}

QString columnList(const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(quoted(column));
    return quotedColumns.join(u", "_qs);
}

QString newConnectionName()
{
    static QAtomicInt counter;
    return u"kanelogica-records-%1"_qs.arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Said after every complaint about an existing file, so the user knows nothing was lost.
QString untouched()
{
    return u"ファイルは変更していません。このウィンドウではレコードの表示と保存ができません。"_qs;
}

// SQLite's primary result code of a failure, or -1 when it gives none.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok)
        return code & 0xff; // an extended code carries the primary one in its low byte
    // A failure reported by the driver itself (a commit, say) carries only SQLite's text.
    const QString text = error.databaseText();
    if (text.contains(u"is locked"_qs))
        return 5;
    if (text.contains(u"readonly database"_qs))
        return 8;
    if (text.contains(u"disk is full"_qs))
        return 13;
    return -1;
}

// The journal SQLite keeps beside the file while a store is under way.
QString journalOf(const QString &path)
{
    return path + u"-journal"_qs;
}

// Runs `statements` and the inserts of a new file in one transaction on `db`.
bool fillNewFile(QSqlDatabase &db, int rows, const QDate &today, QString *error)
{
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    for (const SimDatabase::Table &table : allTables()) {
        QStringList definitions;
        for (const QString &column : table.columns)
            definitions.append(quoted(column)
                               + (table.dateColumns.contains(column) ? u" DATE"_qs : u" TEXT"_qs));
        if (!query.exec(
                u"CREATE TABLE %1 (%2)"_qs.arg(quoted(table.name), definitions.join(u", "_qs)))) {
            *error = query.lastError().text();
            db.rollback();
            return false;
        }
        if (rows <= 0)
            continue;

        QStringList columns;
        QList<QVariant> values;
        for (const QString &column : table.dateColumns) {
            columns.append(column);
            values.append(today.toString(Qt::ISODate));
        }
        for (const auto &[column, value] : example(table.name)) {
            columns.append(column);
            values.append(value);
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(u"?"_qs);
        query.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_qs.arg(
            quoted(table.name), columnList(columns), marks.join(u", "_qs)));
        for (const QVariant &value : values)
            query.addBindValue(value);
        bool ok = query.exec();
        if (ok) {
            ok = query.prepare(u"INSERT INTO %1 DEFAULT VALUES"_qs.arg(quoted(table.name)));
            for (int row = 1; ok && row < rows; ++row)
                ok = query.exec();
        }
        if (!ok) {
            *error = query.lastError().text();
            query.finish();
            db.rollback();
            return false;
        }
    }
    query.finish();
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

QString SimDatabase::programFile()
{
    return ProgramFolder::databaseFile();
}

const QList<SimDatabase::Table> &SimDatabase::tables()
{
    return allTables();
}

const SimDatabase::Table *SimDatabase::table(const QString &name)
{
    for (const Table &table : allTables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

bool SimDatabase::create(const QString &path, QString *error, int rows, const QDate &today)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = u"データベース ファイル「%1」を作成できません。%2。"_qs.arg(shown(path), why);
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(u"同じ名前のファイルがすでにあります"_qs);
    removeLeftovers(path);

    // The tables are made in a file of another name, which becomes the database only when it
    // is complete: a failure never leaves half a database in the program folder.
    // The name is reserved and let go at once, so that SQLite makes the file itself with the
    // permissions any new file of the user's gets.
    const QFileInfo target(path);
    QString scratchPath;
    {
        QTemporaryFile reserve(
            target.absoluteDir().filePath(target.fileName() + u".making-XXXXXX"_qs));
        errno = 0;
        if (!reserve.open())
            return fail(FileFailure::reason(path, FileFailure::Access::Write, errno,
                                            reserve.errorString()));
        scratchPath = reserve.fileName();
    }
    const auto removeScratch = [&scratchPath] {
        QFile::remove(scratchPath);
        QFile::remove(journalOf(scratchPath));
    };

    QString why;
    bool ok = false;
    {
        const QString name = newConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
            db.setDatabaseName(scratchPath);
            if (!db.open())
                why = db.lastError().text();
            else
                ok = fillNewFile(db, rows, today, &why);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!ok) {
        removeScratch();
        return fail(why);
    }
    if (!QFile::rename(scratchPath, path)) {
        removeScratch();
        return fail(u"ファイル名を付けられません"_qs);
    }
    return true;
}

int SimDatabase::removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString name = QRegularExpression::escape(target.fileName());
    // A make's scratch file: the file's name, ".making-" and six letters or digits (create()).
    const QRegularExpression marked(u"^%1\\.making-[A-Za-z0-9]{6}(-journal)?$"_qs.arg(name));
    // The scratch name without the mark, which earlier builds used, could also be a copy the
    // user keeps ("kanelogica.db.backup"): it is taken only where it cannot be a whole
    // database: empty, a journal, or beside its journal.
    const QRegularExpression unmarked(u"^%1\\.[A-Za-z0-9]{6}(-journal)?$"_qs.arg(name));

    int removed = 0;
    const QStringList names = folder.entryList({target.fileName() + u".*"_qs},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : names) {
        bool leftover = marked.match(entry).hasMatch();
        if (!leftover && unmarked.match(entry).hasMatch()) {
            const QString file = folder.filePath(entry);
            leftover = entry.endsWith(u"-journal"_qs) || QFileInfo(file).size() == 0
                       || QFileInfo::exists(journalOf(file));
        }
        if (leftover && QFile::remove(folder.filePath(entry)))
            ++removed;
    }
    return removed;
}

SimDatabase::SimDatabase()
    : m_connection(newConnectionName())
{}

SimDatabase::~SimDatabase()
{
    close();
}

bool SimDatabase::open(const QString &path, const QString &table, const QStringList &extraColumns)
{
    close();
    m_error.clear();
    m_failure = Failure::None;
    m_path = path;
    m_table = table;

    if (path.isEmpty()) {
        m_error = u"データベース ファイルが指定されていません。"_qs;
        return false;
    }
    removeLeftovers(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        if (!create(path, &m_error))
            return false;
    }

    QStringList columns;
    if (const Table *known = SimDatabase::table(table))
        columns = known->columns;
    for (const QString &column : extraColumns) {
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns.append(column);
    }
    if (!check(path, table, columns))
        return false;

    if (!openConnection(path, false)) {
        noteFailure(m_db.lastError());
        m_error = u"データベース ファイル「%1」を開けません（%2）。"_qs.arg(shown(path), m_error);
        closeConnection();
        return false;
    }
    return true;
}

// Looks at an existing file without writing to it: read-only, so that not even SQLite's own
// files appear beside it, and before the file is ever opened for writing.
bool SimDatabase::check(const QString &path, const QString &table, const QStringList &columns)
{
    const QString file = shown(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        m_error = u"「%1」はフォルダーで、データベース ファイルではありません。"_qs.arg(file)
                  + untouched();
        return false;
    }
    QFile raw(path);
    errno = 0;
    if (!raw.open(QIODevice::ReadOnly)) {
        m_error = u"データベース ファイル「%1」を読めません。%2。"_qs.arg(
                      file, FileFailure::reason(path, FileFailure::Access::Read, errno,
                                                raw.errorString()))
                  + untouched();
        return false;
    }
    const QByteArray header = raw.read(16);
    raw.close();
    if (header != QByteArray("SQLite format 3\0", 16)) {
        m_error
            = u"「%1」は SQLite のデータベース ファイルではありません。"_qs.arg(file) + untouched();
        return false;
    }

    const auto inspect = [&] {
        if (!openConnection(path, true)) {
            noteFailure(m_db.lastError());
            const QString why = m_error;
            closeConnection();
            return u"を読めません（%1）。"_qs.arg(why);
        }
        const QString problem = checkTable(table, columns);
        closeConnection();
        return problem;
    };
    m_failure = Failure::None;
    QString problem = inspect();
    // A store cut off in the middle (the program killed, the power gone) leaves its journal
    // beside the file. A connection that may not write cannot put the file back as it was
    // before that store, and says the database is read-only; a connection that may write does
    // it as it first reads, as it would at any later use of the file.
    if (!problem.isEmpty() && m_failure == Failure::ReadOnly
        && QFileInfo::exists(journalOf(path))) {
        if (rollBackHotJournal(path))
            problem = inspect();
        else
            problem
                = u"を読めません。前回の保存が途中で終わったままで、元に戻せません（%1）。"_qs.arg(
                    m_error);
    }
    if (problem.isEmpty()) {
        m_failure = Failure::None;
        return true;
    }
    if (m_failure == Failure::Locked) {
        m_error = u"データベース ファイル「%1」はほかのプログラムが使用中のため、今は開けません。"
                  u"ファイルは変更していません。"_qs.arg(file);
        return false;
    }
    m_error = u"データベース ファイル「%1」"_qs.arg(file) + problem + untouched();
    return false;
}

// Opens the file for writing and reads from it, which makes SQLite roll back the store that a
// journal beside the file records. False, with m_error, when that cannot be done.
bool SimDatabase::rollBackHotJournal(const QString &path)
{
    bool ok = openConnection(path, false);
    if (ok) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        ok = query.exec(u"SELECT count(*) FROM sqlite_master"_qs) && query.next();
        if (!ok) {
            noteFailure(query.lastError());
            m_error = query.lastError().text();
        }
        query.finish();
    } else {
        noteFailure(m_db.lastError());
    }
    closeConnection();
    return ok;
}

// What is wrong with `table` in the open file, or nothing.
QString SimDatabase::checkTable(const QString &table, const QStringList &columns)
{
    const auto broken = [this](const QSqlQuery &query) {
        noteFailure(query.lastError());
        return u"は壊れているか読めません（%1）。"_qs.arg(query.lastError().text());
    };
    QStringList present;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT name FROM pragma_table_info(?)"_qs))
            return broken(query);
        query.addBindValue(table);
        if (!query.exec())
            return broken(query);
        while (query.next())
            present.append(query.value(0).toString());
        if (query.lastError().isValid())
            return broken(query);
    }
    if (present.isEmpty())
        return u"に表 %1 がありません。"_qs.arg(table);
    QStringList missing;
    for (const QString &column : columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            missing.append(column);
    }
    if (!missing.isEmpty())
        return u"の表 %1 に列 %2 がありません。"_qs.arg(table, missing.join(u"、"_qs));

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT rowid FROM %1 LIMIT 1"_qs.arg(quoted(table))))
        return broken(query);
    query.next();
    if (query.lastError().isValid())
        return broken(query);
    query.finish();
    return {};
}

bool SimDatabase::openConnection(const QString &path, bool readOnly)
{
    closeConnection();
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, m_connection);
    m_db.setDatabaseName(path);
    // Another program may hold the file for a moment; wait a little for it, but not so long
    // that the window seems to hang before it says the file is in use.
    const QString timeout = u"QSQLITE_BUSY_TIMEOUT=%1"_qs.arg(busyTimeoutMs);
    m_db.setConnectOptions(readOnly ? u"QSQLITE_OPEN_READONLY;"_qs + timeout : timeout);
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    return true;
}

void SimDatabase::closeConnection()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void SimDatabase::close()
{
    closeConnection();
}

bool SimDatabase::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void SimDatabase::noteFailure(const QSqlError &error)
{
    switch (sqliteCode(error)) {
    case 5: // busy
    case 6: // locked
        m_failure = Failure::Locked;
        break;
    case 8: // read-only, which is also what a write says once the file was moved or deleted
        m_failure = QFileInfo::exists(m_path) ? Failure::ReadOnly : Failure::Missing;
        break;
    case 13:
        m_failure = Failure::Full;
        break;
    case 10: // input or output
    case 14: // cannot open (the journal, say)
        m_failure = QFileInfo::exists(m_path) ? Failure::Other : Failure::Missing;
        break;
    default:
        m_failure = Failure::Other;
        break;
    }
}

void SimDatabase::noteError(const QSqlError &error)
{
    noteFailure(error);
    m_error = sqlError(error);
}

bool SimDatabase::refuseClosed()
{
    m_failure = Failure::Other;
    m_error = sqlError(u"ファイルが開かれていません"_qs);
    return false;
}

// The failure noted last, in the user's words; SQLite's own text where there are none.
QString SimDatabase::sqlError(const QSqlError &error) const
{
    QString why;
    switch (m_failure) {
    case Failure::Locked:
        why = u"ほかのプログラムがファイルを使用中です"_qs;
        break;
    case Failure::ReadOnly:
        why = u"ファイルが読み取り専用です"_qs;
        break;
    case Failure::Full:
        why = u"ディスクの空きが足りません"_qs;
        break;
    case Failure::Missing:
        why = u"ファイルが移動されたか削除されました"_qs;
        break;
    case Failure::None:
    case Failure::Other:
        why = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        break;
    }
    return sqlError(why);
}

QString SimDatabase::sqlError(const QString &why) const
{
    return u"データベース ファイル「%1」の表 %2: %3"_qs.arg(shown(m_path), m_table, why);
}

int SimDatabase::count()
{
    if (!isOpen())
        return -1;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT count(*) FROM %1"_qs.arg(quoted(m_table))) || !query.next()) {
        noteError(query.lastError());
        return -1;
    }
    const int n = query.value(0).toInt();
    query.finish();
    return n;
}

std::optional<SimDatabase::Row> SimDatabase::fetch(Step step, qint64 from,
                                                   const QStringList &columns, bool *failed)
{
    if (failed)
        *failed = false;
    if (!isOpen()) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    QString where;
    QString order = u" ORDER BY rowid"_qs;
    switch (step) {
    case Step::First:
        break;
    case Step::Last:
        order = u" ORDER BY rowid DESC"_qs;
        break;
    case Step::Next:
        where = u" WHERE rowid > ?"_qs;
        break;
    case Step::Previous:
        where = u" WHERE rowid < ?"_qs;
        order = u" ORDER BY rowid DESC"_qs;
        break;
    case Step::Same:
        where = u" WHERE rowid = ?"_qs;
        order.clear();
        break;
    }
    QString select = u"SELECT rowid"_qs;
    if (!columns.isEmpty())
        select += u", "_qs + columnList(columns);

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const auto fail = [&] {
        noteError(query.lastError());
        query.finish();
        if (failed)
            *failed = true;
        return std::nullopt;
    };
    if (!query.prepare(select + u" FROM "_qs + quoted(m_table) + where + order + u" LIMIT 1"_qs))
        return fail();
    if (!where.isEmpty())
        query.addBindValue(from);
    if (!query.exec())
        return fail();
    if (!query.next()) {
        if (query.lastError().isValid())
            return fail();
        return std::nullopt;
    }
    Row row;
    row.rowid = query.value(0).toLongLong();
    row.values.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.values.append(query.value(int(i + 1)));
    // Done with the statement at once, so that no read lock keeps another window from writing.
    query.finish();
    return row;
}

bool SimDatabase::update(qint64 rowid, const QList<std::pair<QString, QVariant>> &values)
{
    m_failure = Failure::None;
    if (values.isEmpty())
        return true;
    if (!isOpen())
        return refuseClosed();
    QStringList assignments;
    for (const auto &[column, value] : values)
        assignments.append(quoted(column) + u" = ?"_qs);

    // The transaction is run by statements of its own, so that every failure, the commit's
    // included, comes with SQLite's code.
    QSqlQuery query(m_db);
    const auto fail = [&] {
        noteError(query.lastError());
        return false;
    };
    bool ok = query.exec(u"BEGIN IMMEDIATE"_qs);
    if (!ok)
        return fail();
    ok = query.prepare(
        u"UPDATE %1 SET %2 WHERE rowid = ?"_qs.arg(quoted(m_table), assignments.join(u", "_qs)));
    if (ok) {
        for (const auto &[column, value] : values)
            query.addBindValue(value);
        query.addBindValue(rowid);
        ok = query.exec();
    }
    if (!ok) {
        fail();
    } else if (query.numRowsAffected() != 1) {
        m_failure = Failure::Other;
        m_error = sqlError(u"レコードが見つかりません"_qs);
        ok = false;
    }
    query.finish();
    if (ok && !query.exec(u"COMMIT"_qs))
        ok = fail();
    if (!ok) {
        // Nothing of it stays; SQLite may have rolled back already, which is no fault.
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
    }
    return ok;
}

bool SimDatabase::readAll(const QStringList &columns,
                          const std::function<bool(const QList<QVariant> &values)> &each)
{
    if (!isOpen())
        return refuseClosed();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(
            u"SELECT %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(columns), quoted(m_table)))) {
        noteError(query.lastError());
        return false;
    }
    QList<QVariant> values(columns.size());
    while (query.next()) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            values[i] = query.value(int(i));
        if (!each(values)) {
            query.finish();
            return true;
        }
    }
    const bool failed = query.lastError().isValid();
    if (failed) {
        noteError(query.lastError());
    }
    query.finish();
    return !failed;
}

bool SimDatabase::isEmptyRecord(const QList<QVariant> &values)
{
    for (const QVariant &value : values) {
        if (!value.isNull() && !value.toString().isEmpty())
            return false;
    }
    return true;
}

bool SimDatabase::importRows(const QStringList &columns, const QList<QList<QVariant>> &rows,
                             Placement placement, int *filled, int *appended,
                             const std::function<bool(int done, int total)> &progress,
                             bool *cancelled)
{
    m_failure = Failure::None;
    if (cancelled)
        *cancelled = false;
    if (filled)
        *filled = 0;
    if (appended)
        *appended = 0;
    if (!isOpen())
        return refuseClosed();
    if (rows.isEmpty())
        return true;

    QSqlQuery query(m_db);
    const auto fail = [&] {
        noteError(query.lastError());
        query.finish();
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
        return false;
    };
    // Taking the write lock at once keeps another window from writing between the look for
    // empty records and the writes into them.
    if (!query.exec(u"BEGIN IMMEDIATE"_qs))
        return fail();

    QList<qint64> empty;
    if (placement == Placement::EmptyRecordsFirst) {
        const Table *known = table(m_table);
        const QStringList all = known ? known->columns : columns;
        query.setForwardOnly(true);
        if (!query.exec(u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(all),
                                                                          quoted(m_table))))
            return fail();
        QList<QVariant> values(all.size());
        while (query.next() && empty.size() < rows.size()) {
            for (qsizetype i = 0; i < all.size(); ++i)
                values[i] = query.value(int(i + 1));
            if (isEmptyRecord(values))
                empty.append(query.value(0).toLongLong());
        }
        if (query.lastError().isValid())
            return fail();
        query.finish();
    }

    QStringList assignments;
    QStringList marks;
    for (const QString &column : columns) {
        assignments.append(quoted(column) + u" = ?"_qs);
        marks.append(u"?"_qs);
    }
    QSqlQuery update(m_db);
    QSqlQuery insert(m_db);
    const auto failWith = [&](QSqlQuery &failed) {
        noteError(failed.lastError());
        update.finish();
        insert.finish();
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
        return false;
    };
    if (!empty.isEmpty()
        && !update.prepare(u"UPDATE %1 SET %2 WHERE rowid = ?"_qs.arg(quoted(m_table),
                                                                      assignments.join(u", "_qs))))
        return failWith(update);
    if (rows.size() > empty.size()
        && !insert.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_qs.arg(
            quoted(m_table), columnList(columns), marks.join(u", "_qs))))
        return failWith(insert);

    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<QVariant> &row = rows[r];
        QSqlQuery &statement = r < empty.size() ? update : insert;
        for (qsizetype i = 0; i < columns.size(); ++i)
            statement.bindValue(int(i), i < row.size() ? row[i] : QVariant());
        if (r < empty.size())
            statement.bindValue(int(columns.size()), empty[r]);
        if (!statement.exec())
            return failWith(statement);
        if (progress && (r + 1) % 1000 == 0 && !progress(int(r + 1), int(rows.size()))) {
            update.finish();
            insert.finish();
            QSqlQuery rollback(m_db);
            rollback.exec(u"ROLLBACK"_qs);
            if (cancelled)
                *cancelled = true;
            return false;
        }
    }
    update.finish();
    insert.finish();
    if (!query.exec(u"COMMIT"_qs))
        return fail();
    if (filled)
        *filled = int(empty.size());
    if (appended)
        *appended = int(rows.size() - empty.size());
    return true;
}
