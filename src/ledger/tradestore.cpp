// The table of the user's trades in the simulation database: adding it to a file, and reading
// and writing its rows.
#include "ledger/tradestore.h"

#include "store/filefailure.h"
#include "store/simdatabase.h"
#include "store/simdatabasesql.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using namespace SimDatabaseSql;

namespace {

// Every how many rows a long write tells its progress.
constexpr int progressEvery = 500;

// What a failed statement means for the user, in the words the calculator windows use.
QString reasonOf(const QSqlError &error, const QString &path, const QSqlDatabase &db)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (sqliteCode(error)) {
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
        switch (const auto cause = FileFailure::causeOfDatabase(
                    path, FileFailure::Access::Write, sqliteCode(error), systemErrno(db))) {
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

// The trade a row holds, or the caption of the first column that holds no such value.
std::optional<Trade> tradeOf(qint64 rowid, const QList<QVariant> &values, QString *badColumn)
{
    const auto text = [&](int i) {
        return values.value(i).toString();
    };
    const auto date = [&](int i, QDate *out) {
        if (values.value(i).isNull() || text(i).isEmpty()) {
            *out = QDate();
            return true;
        }
        *out = QDate::fromString(text(i), Qt::ISODate);
        return out->isValid();
    };
    const auto amount = [&](int i, Decimal *out) {
        const auto read = Decimal::parse(text(i));
        if (read)
            *out = *read;
        return read.has_value();
    };
    const auto optionalAmount = [&](int i, std::optional<Decimal> *out) {
        if (values.value(i).isNull() || text(i).trimmed().isEmpty()) {
            out->reset();
            return true;
        }
        *out = Decimal::parse(text(i));
        return out->has_value();
    };

    Trade trade;
    trade.id = rowid;
    const auto bad = [&](const QString &caption) {
        *badColumn = caption;
        return std::nullopt;
    };
    if (!date(0, &trade.tradeDate))
        return bad(u"約定日"_qs);
    if (!date(1, &trade.settlementDate))
        return bad(u"受渡日"_qs);
    trade.broker = text(2);
    const auto account = AccountKinds::fromCaption(text(3));
    if (!account)
        return bad(u"口座区分"_qs);
    trade.account = *account;
    trade.code = text(4);
    trade.name = text(5);
    const auto side = TradeSides::fromCaption(text(6));
    if (!side)
        return bad(u"売買"_qs);
    trade.side = *side;
    if (!amount(7, &trade.quantity))
        return bad(u"数量"_qs);
    if (!amount(8, &trade.unitPrice))
        return bad(u"単価"_qs);
    trade.currency = text(9);
    if (!optionalAmount(10, &trade.rate))
        return bad(u"為替レート"_qs);
    if (!amount(11, &trade.fee))
        return bad(u"手数料"_qs);
    if (!optionalAmount(12, &trade.withheldTax))
        return bad(u"税額"_qs);
    trade.memo = text(13);
    return trade;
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
    QSqlQuery query(d->db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(columns()),
                                                                      quoted(tableName))))
        return fail(query.lastError());
    const qsizetype width = columns().size();
    QList<QVariant> values(width);
    QList<Trade> read;
    while (query.next()) {
        const qint64 rowid = query.value(0).toLongLong();
        for (qsizetype i = 0; i < width; ++i)
            values[i] = query.value(int(i + 1));
        QString badColumn;
        const auto trade = tradeOf(rowid, values, &badColumn);
        if (!trade) {
            query.finish();
            return fail(u"%1 番の取引の %2「%3」を読めません"_qs.arg(
                QString::number(rowid), badColumn,
                values.value(columns().indexOf(columnOf(badColumn))).toString()));
        }
        read.append(*trade);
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
