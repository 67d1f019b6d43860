/*
 * Runs SQL directly through SQLite on the connection that a Qt SQLite driver already holds. Calls
 * go in this order: prepare, then bind, then run or next, then value for each row. finish or the
 * destructor finalizes the statement. Each failure goes through fail, which stores SQLite's
 * extended code and message in m_error and returns false.
 */
#include "store/rawstatement.h"

#include <QSqlDriver>

#include <sqlite3.h>

RawStatement::RawStatement(const QSqlDatabase &db)
{
    // The handle is used only when the driver names its type "sqlite3*". Any other driver leaves
    // m_db null, and later calls then fail with SQLITE_MISUSE.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<sqlite3 *const *>(handle.constData());
}

RawStatement::~RawStatement()
{
    finish();
}

bool RawStatement::fail()
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    m_error
        = QSqlError(u"Unable to execute statement"_qs,
                    m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"the database is not open"_qs,
                    QSqlError::StatementError, QString::number(code));
    return false;
}

bool RawStatement::prepare(const QString &sql)
{
    // Preparing again first finalizes the earlier statement and clears any old error, so one
    // object can serve several statements in turn.
    finish();
    m_error = QSqlError();
    if (!m_db)
        return fail();
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr)
        != SQLITE_OK)
        return fail();
    return true;
}

void RawStatement::bind(int index, const QVariant &value)
{
    if (!m_statement)
        return;
    if (value.isNull()) {
        // Parameter indexes start at 0 here but at 1 in SQLite, hence index + 1.
        sqlite3_bind_null(m_statement, index + 1);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_bind_int64(m_statement, index + 1, value.toLongLong());
        return;
    default:
        break;
    }
    // SQLite keeps its own copy of the text, in the file's encoding (UTF-8).
    const QString text = value.toString();
    // The length is given in bytes, two per UTF-16 unit: "abc" is 3 units and 6 bytes.
    sqlite3_bind_text16(m_statement, index + 1, text.utf16(), int(text.size() * 2),
                        SQLITE_TRANSIENT);
}

void RawStatement::bind(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index + 1, value);
}

void RawStatement::bindText(int index, QByteArrayView text)
{
    if (!m_statement)
        return;
    // A null view binds NULL, while an empty non-null view binds empty text. SQLITE_STATIC means
    // the caller's bytes must stay alive until the statement runs or is bound again.
    if (text.isNull())
        sqlite3_bind_null(m_statement, index + 1);
    else
        sqlite3_bind_text64(m_statement, index + 1, text.data(), sqlite3_uint64(text.size()),
                            SQLITE_STATIC, SQLITE_UTF8);
}

bool RawStatement::run()
{
    if (!m_statement)
        return fail();
    const int step = sqlite3_step(m_statement);
    // Resetting straight after the step readies the statement for new values and releases what the
    // step held. Bindings survive the reset.
    sqlite3_reset(m_statement);
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        return fail();
    return true;
}

bool RawStatement::next()
{
    if (!m_statement)
        return fail();
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        fail();
    return false;
}

QVariant RawStatement::value(int index) const
{
    // The same kinds of value the Qt driver gives.
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, index)),
                          sqlite3_column_bytes(m_statement, index));
    default:
        break;
    }
    // Text columns, and any other type, are read as UTF-8. The byte count is taken after the text
    // call, so it measures that UTF-8 form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
}

void RawStatement::finish()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
        // Clearing the pointer lets finish run again safely, as prepare and the destructor both
        // call it.
        m_statement = nullptr;
    }
}
