// The table of the user's trades in the simulation database: adding it to a file, and reading
// and writing its rows.
#include "ledger/tradestore.h"

#include "ledger/traderow.h"
#include "store/filefailure.h"
#include "store/simdatabase.h"
#include "store/simdatabasesql.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

using namespace SimDatabaseSql;

namespace {

// Every how many rows a long write tells its progress.
constexpr int progressEvery = 500;

// What a failed statement means for the user, in the words the calculator windows use: from
// SQLite's primary result code and the system's error behind it, else SQLite's own text.
QString reasonOf(int code, const QString &text, const QString &path, int systemError)
{
    switch (code) {
    case 5: // busy
    case 6: // locked
        return u"ほかのプログラムがファイルを使用中です"_qs;
    case 8: // read-only, which is also what a write says once the file was moved or deleted
        return QFileInfo::exists(path) ? u"ファイルが読み取り専用です"_qs
                                       : u"ファイルが移動されたか削除されました"_qs;
    case 13:
        return u"ディスクの空きが足りません"_qs;
    case 10: // input or output
    case 14: // cannot open (the journal, say)
        if (!QFileInfo::exists(path))
            return u"ファイルが移動されたか削除されました"_qs;
        // The system's error behind it says more: a full disk, a refused journal.
        switch (const auto cause = FileFailure::causeOfDatabase(path, FileFailure::Access::Write,
                                                                code, systemError)) {
        case FileFailure::Cause::DiskFull:
            return u"ディスクの空きが足りません"_qs;
        case FileFailure::Cause::Other:
            break;
        default:
            return u"%1（%2）"_qs.arg(FileFailure::causeText(cause), text);
        }
        break;
    default:
        break;
    }
    return text;
}

QString reasonOf(const QSqlError &error, const QString &path, const QSqlDatabase &db)
{
    return reasonOf(sqliteCode(error),
                    error.databaseText().isEmpty() ? error.text() : error.databaseText(), path,
                    systemErrno(db));
}

// The connection's own SQLite handle, or none when the driver is not SQLite's.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A statement finalized when it goes.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

QVariant amountOrNull(const std::optional<Decimal> &amount)
{
    return amount ? QVariant(amount->toString()) : QVariant();
}

QList<QVariant> valuesOf(const Trade &trade)
{
    return {dateOrNull(trade.tradeDate),
            dateOrNull(trade.settlementDate),
            trade.broker,
            AccountKinds::caption(trade.account),
            trade.code,
            trade.name,
            TradeSides::caption(trade.side),
            trade.quantity.toString(),
            trade.unitPrice.toString(),
            trade.currency,
            amountOrNull(trade.rate),
            trade.fee.toString(),
            amountOrNull(trade.withheldTax),
            trade.memo};
}

} // namespace

const QString TradeStore::tableName = u"torihiki"_qs;

const QStringList &TradeStore::columns()
{
    static const QStringList list = {
        u"yakujoubi"_qs,   u"ukewatashibi"_qs, u"shoukengaisha"_qs, u"kouzakubun"_qs,
        u"meigaracode"_qs, u"meigaramei"_qs,   u"baibai"_qs,        u"suuryou"_qs,
        u"tanka"_qs,       u"tsuuka"_qs,       u"kawaserate"_qs,    u"tesuuryou"_qs,
        u"zeigaku"_qs,     u"memo"_qs,
    };
    return list;
}

struct TradeStore::Private
{
    QString connection = newConnectionName();
    QString path;
    QString error;
    QSqlDatabase db;
};

TradeStore::TradeStore()
    : d(std::make_unique<Private>())
{}

TradeStore::~TradeStore()
{
    close();
}

bool TradeStore::open(const QString &path)
{
    close();
    d->error.clear();
    d->path = path;
    // The file is made, checked and put back after a store cut off in the middle just as the
    // calculator windows have it done; then the table of trades is added where it is missing.
    {
        SimDatabase file;
        if (!file.open(path, SimDatabase::tables().constFirst().name)) {
            d->error = file.errorString();
            return false;
        }
    }

    d->db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, d->connection);
    d->db.setDatabaseName(path);
    d->db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_qs.arg(SimDatabase::busyTimeoutMs));
    if (!d->db.open()) {
        d->error = u"データベース ファイル「%1」を開けません（%2）。"_qs.arg(
            shown(path), reasonOf(d->db.lastError(), path, d->db));
        close();
        return false;
    }
    if (!addTable()) {
        close();
        return false;
    }
    return true;
}

// Makes the table when the file has none, in a transaction of its own so that the file either
// gains the whole table or stays as it was; a table there already must have every column, and
// is only read, so a read-only file that has it still opens.
bool TradeStore::addTable()
{
    QSqlQuery query(d->db);
    query.setForwardOnly(true);
    QStringList present;
    if (!query.prepare(u"SELECT name FROM pragma_table_info(?)"_qs))
        return failOpen(query.lastError());
    query.addBindValue(tableName);
    if (!query.exec())
        return failOpen(query.lastError());
    while (query.next())
        present.append(query.value(0).toString());
    if (query.lastError().isValid())
        return failOpen(query.lastError());
    query.finish();
    if (!present.isEmpty()) {
        QStringList missing;
        for (const QString &column : columns()) {
            if (!present.contains(column, Qt::CaseInsensitive))
                missing.append(column);
        }
        if (missing.isEmpty())
            return true;
        d->error = u"データベース ファイル「%1」の表 %2 に列 %3 がありません。"_qs.arg(
                       shown(d->path), tableName, missing.join(u"、"_qs))
                   + u"ファイルは変更していません。"_qs;
        return false;
    }

    const auto fail = [&] {
        const QSqlError error = query.lastError();
        query.finish();
        QSqlQuery rollback(d->db);
        rollback.exec(u"ROLLBACK"_qs);
        d->error = u"データベース ファイル「%1」に表 %2 を追加できません（%3）。"_qs.arg(
                       shown(d->path), tableName, reasonOf(error, d->path, d->db))
                   + u"ファイルは変更していません。"_qs;
        return false;
    };
    QStringList definitions;
    for (const QString &column : columns())
        definitions.append(quoted(column) + u" TEXT"_qs);
    if (!query.exec(u"BEGIN IMMEDIATE"_qs)
        || !query.exec(u"CREATE TABLE IF NOT EXISTS %1 (%2)"_qs.arg(quoted(tableName),
                                                                    definitions.join(u", "_qs)))
        || !query.exec(u"COMMIT"_qs))
        return fail();
    return true;
}

bool TradeStore::failOpen(const QSqlError &error)
{
    d->error = u"データベース ファイル「%1」を読めません（%2）。"_qs.arg(
                   shown(d->path), reasonOf(error, d->path, d->db))
               + u"ファイルは変更していません。"_qs;
    return false;
}

void TradeStore::close()
{
    if (!d->db.isValid())
        return;
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->connection);
}

bool TradeStore::isOpen() const
{
    return d->db.isValid() && d->db.isOpen();
}

QString TradeStore::errorString() const
{
    return d->error;
}

bool TradeStore::fail(const QSqlError &error)
{
    return fail(reasonOf(error, d->path, d->db));
}

bool TradeStore::fail(const QString &why)
{
    d->error = u"データベース ファイル「%1」の表 %2: %3"_qs.arg(shown(d->path), tableName, why);
    return false;
}

int TradeStore::count()
{
    if (!isOpen()) {
        fail(u"ファイルが開かれていません"_qs);
        return -1;
    }
    QSqlQuery query(d->db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT count(*) FROM %1"_qs.arg(quoted(tableName))) || !query.next()) {
        fail(query.lastError());
        return -1;
    }
    return query.value(0).toInt();
}

bool TradeStore::readAll(QList<Trade> *trades)
{
    trades->clear();
    if (!isOpen())
        return fail(u"ファイルが開かれていません"_qs);
    const QString select = u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(
        columnList(columns()), quoted(tableName));
    const qsizetype width = columns().size();
    QList<Trade> read;
    TradeRow rows;
    QList<TradeRow::Cell> cells(width);
    const auto take = [&](qint64 rowid) {
        QString badColumn;
        auto trade = rows.read(rowid, cells.constData(), &badColumn);
        if (!trade) {
            return fail(u"%1 番の取引の %2「%3」を読めません"_qs.arg(
                QString::number(rowid), badColumn,
                cells.at(columns().indexOf(columnOf(badColumn))).text()));
        }
        read.append(std::move(*trade));
        return true;
    };

    // A long history is read through SQLite itself, one prepared statement whose cells are read
    // in place: the driver would make a string of every cell.
    if (sqlite3 *db = handleOf(d->db)) {
        const QByteArray sql = select.toUtf8();
        Statement statement;
        const auto failed = [&] {
            return fail(reasonOf(sqlite3_errcode(db) & 0xff,
                                 QString::fromUtf8(sqlite3_errmsg(db)), d->path,
                                 sqlite3_system_errno(db)));
        };
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.stmt, nullptr)
            != SQLITE_OK)
            return failed();
        // The list is made as long as the table at once: a trade is moved only when it is read.
        const int rows = count();
        if (rows < 0)
            return false;
        read.reserve(rows);
        QList<QByteArray> converted(width);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.stmt)) == SQLITE_ROW) {
            for (int i = 0; i < int(width); ++i) {
                TradeRow::Cell &cell = cells[i];
                const int type = sqlite3_column_type(statement.stmt, i + 1);
                cell.null = type == SQLITE_NULL;
                if (type == SQLITE_FLOAT) {
                    // A number a foreign program stored as such reads as the driver gives it.
                    converted[i]
                        = QVariant(sqlite3_column_double(statement.stmt, i + 1)).toString().toUtf8();
                    cell.data = converted[i].constData();
                    cell.size = converted[i].size();
                    continue;
                }
                cell.data = reinterpret_cast<const char *>(
                    sqlite3_column_text(statement.stmt, i + 1));
                cell.size = sqlite3_column_bytes(statement.stmt, i + 1);
            }
            if (!take(sqlite3_column_int64(statement.stmt, 0)))
                return false;
        }
        if (step != SQLITE_DONE)
            return failed();
        *trades = std::move(read);
        return true;
    }

    QSqlQuery query(d->db);
    query.setForwardOnly(true);
    if (!query.prepare(select) || !query.exec())
        return fail(query.lastError());
    QList<QByteArray> texts(width);
    while (query.next()) {
        for (qsizetype i = 0; i < width; ++i) {
            const QVariant value = query.value(int(i + 1));
            texts[i] = value.toString().toUtf8();
            cells[i] = {texts[i].constData(), texts[i].size(), value.isNull()};
        }
        if (!take(query.value(0).toLongLong())) {
            query.finish();
            return false;
        }
    }
    if (query.lastError().isValid())
        return fail(query.lastError());
    query.finish();
    *trades = std::move(read);
    return true;
}

QString TradeStore::columnOf(const QString &caption)
{
    static const QStringList captions = {
        u"約定日"_qs,     u"受渡日"_qs, u"証券会社"_qs, u"口座区分"_qs, u"銘柄コード"_qs,
        u"銘柄名"_qs,     u"売買"_qs,   u"数量"_qs,     u"単価"_qs,     u"通貨"_qs,
        u"為替レート"_qs, u"手数料"_qs, u"税額"_qs,     u"メモ"_qs,
    };
    const qsizetype i = captions.indexOf(caption);
    return i < 0 ? QString() : columns().value(i);
}

// What keeps a trade out of the table, or nothing: a trade has its date, by which the ledger
// orders it.
QString TradeStore::problemOf(const Trade &trade)
{
    if (!trade.tradeDate.isValid())
        return u"約定日がありません"_qs;
    return {};
}

bool TradeStore::insert(Trade &trade)
{
    QList<Trade> one{trade};
    if (!insertAll(one))
        return false;
    trade.id = one.constFirst().id;
    return true;
}

bool TradeStore::update(const Trade &trade)
{
    if (!isOpen())
        return fail(u"ファイルが開かれていません"_qs);
    if (const QString problem = problemOf(trade); !problem.isEmpty())
        return fail(problem);
    QStringList assignments;
    for (const QString &column : columns())
        assignments.append(quoted(column) + u" = ?"_qs);
    QSqlQuery query(d->db);
    if (!query.prepare(u"UPDATE %1 SET %2 WHERE rowid = ?"_qs.arg(quoted(tableName),
                                                                  assignments.join(u", "_qs))))
        return fail(query.lastError());
    for (const QVariant &value : valuesOf(trade))
        query.addBindValue(value);
    query.addBindValue(trade.id);
    if (!query.exec())
        return fail(query.lastError());
    if (query.numRowsAffected() != 1)
        return fail(u"取引が見つかりません"_qs);
    return true;
}

bool TradeStore::remove(qint64 id)
{
    if (!isOpen())
        return fail(u"ファイルが開かれていません"_qs);
    QSqlQuery query(d->db);
    if (!query.prepare(u"DELETE FROM %1 WHERE rowid = ?"_qs.arg(quoted(tableName))))
        return fail(query.lastError());
    query.addBindValue(id);
    if (!query.exec())
        return fail(query.lastError());
    if (query.numRowsAffected() != 1)
        return fail(u"取引が見つかりません"_qs);
    return true;
}

bool TradeStore::insertAll(QList<Trade> &trades,
                           const std::function<bool(int done, int total)> &progress,
                           bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!isOpen())
        return fail(u"ファイルが開かれていません"_qs);
    if (trades.isEmpty())
        return true;
    const int total = int(trades.size());
    for (int r = 0; r < total; ++r) {
        if (const QString problem = problemOf(trades[r]); !problem.isEmpty())
            return fail(u"%1 件目の取引に%2。何も書き込んでいません"_qs.arg(r + 1).arg(problem));
    }

    // One transaction: a failure, a cancel or the program stopped half way leaves the table as
    // it was.
    QSqlQuery query(d->db);
    QSqlQuery insert(d->db);
    const auto rollBack = [&] {
        query.finish();
        insert.finish();
        QSqlQuery rollback(d->db);
        rollback.exec(u"ROLLBACK"_qs);
    };
    const auto failWith = [&](const QSqlError &error, const QString &row = {}) {
        const QString why = reasonOf(error, d->path, d->db);
        rollBack();
        return fail(row.isEmpty() ? why : row + why);
    };
    if (!query.exec(u"BEGIN IMMEDIATE"_qs))
        return failWith(query.lastError());
    QStringList marks;
    for (qsizetype i = 0; i < columns().size(); ++i)
        marks.append(u"?"_qs);
    if (!insert.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_qs.arg(
            quoted(tableName), columnList(columns()), marks.join(u", "_qs))))
        return failWith(insert.lastError());

    QList<qint64> ids;
    ids.reserve(total);
    for (int r = 0; r < total; ++r) {
        const QList<QVariant> values = valuesOf(trades[r]);
        for (qsizetype i = 0; i < values.size(); ++i)
            insert.bindValue(int(i), values[i]);
        if (!insert.exec())
            return failWith(insert.lastError(), u"%1 件目の取引: "_qs.arg(r + 1));
        ids.append(insert.lastInsertId().toLongLong());
        if (progress && ((r + 1) % progressEvery == 0 || r + 1 == total)
            && !progress(r + 1, total)) {
            rollBack();
            if (cancelled)
                *cancelled = true;
            d->error.clear();
            return false;
        }
    }
    insert.finish();
    if (!query.exec(u"COMMIT"_qs))
        return failWith(query.lastError());
    for (int r = 0; r < total; ++r)
        trades[r].id = ids[r];
    return true;
}
