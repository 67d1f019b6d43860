/*
 * Times SQLite's own CSV export and import for the benches, by the sqlite3 shell when one is found
 * and otherwise by the same work done through the C API. shell() makes that choice once, and
 * name(), importFile() and exportFile() all consult it, so every figure of a run comes from one
 * route. Each route returns the seconds taken or -1 on failure. Shell figures include starting the
 * process; C API figures include opening the database and reading or writing the file.
 */
#include "sqliteanchor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The shell, unless KANELOGICA_BENCH_NO_SHELL asks for the C API (to time that too).
QString shell()
{
    // Looked up once per process, so every later call takes the same route. An empty path means
    // the C API is used.
    static const QString path = qEnvironmentVariableIsSet("KANELOGICA_BENCH_NO_SHELL")
                                    ? QString()
                                    : QStandardPaths::findExecutable(u"sqlite3"_qs);
    return path;
}

double runShell(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(shell(), arguments);
    // waitForFinished(-1) waits with no time limit; a process that fails to run or exits with any
    // nonzero status gives -1.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

// A field as the shell's CSV mode writes it: quoted when it holds a comma, a quote, a line
// break or a space at either end.
void writeField(std::FILE *out, const unsigned char *text, int size)
{
    // A space at either end forces quoting on its own and is checked first, so the loop below
    // stops as soon as quoting is settled; an empty field is written as nothing.
    bool quote = size > 0 && (text[0] == ' ' || text[size - 1] == ' ');
    for (int i = 0; i < size && !quote; ++i)
        quote = text[i] == ',' || text[i] == '"' || text[i] == '\n' || text[i] == '\r';
    if (!quote) {
        std::fwrite(text, 1, size_t(size), out);
        return;
    }
    std::fputc('"', out);
    // Inside the quotes each quote is doubled: a"b is written as "a""b".
    for (int i = 0; i < size; ++i) {
        if (text[i] == '"')
            std::fputc('"', out);
        std::fputc(text[i], out);
    }
    std::fputc('"', out);
}

double exportByApi(const QString &database, const QString &table, const QString &csv)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // The handle is closed even when the open fails, since the open can still return one to
        // release. The database is opened read-only, so the export cannot change it.
        sqlite3_close(db);
        return -1;
    }
    std::FILE *out = std::fopen(QFile::encodeName(csv).constData(), "wb");
    sqlite3_stmt *select = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
    // A failed fopen or prepare leaves ok false, and the cleanup below still runs; finalizing a
    // null statement does nothing.
    bool ok = out && sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) == SQLITE_OK;
    if (ok) {
        const int columns = sqlite3_column_count(select);
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                std::fputc(',', out);
            const char *name = sqlite3_column_name(select, c);
            writeField(out, reinterpret_cast<const unsigned char *>(name), int(std::strlen(name)));
        }
        std::fputs("\r\n", out);
        int step;
        while ((step = sqlite3_step(select)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    std::fputc(',', out);
                // A NULL column gives a null pointer and zero bytes, so it is written as an empty
                // field.
                writeField(out, sqlite3_column_text(select, c), sqlite3_column_bytes(select, c));
            }
            std::fputs("\r\n", out);
        }
        // Any step result other than SQLITE_DONE fails the whole export.
        ok = step == SQLITE_DONE;
    }
    sqlite3_finalize(select);
    // fclose can report a buffered write error, so its result counts too.
    if (out && std::fclose(out) != 0)
        ok = false;
    sqlite3_close(db);
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

// Splits the CSV `data` into rows of fields as the shell's import does: quoted fields with
// doubled quotes, rows ended by LF or CR LF.
template<typename Each>
void eachRow(const QByteArray &data, Each each)
{
    std::vector<std::string> fields;
    std::string field;
    // A leading UTF-8 byte order mark is skipped so it does not join the first header name.
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = data.size();
    while (i < size) {
        field.clear();
        // Inside quotes, commas and line breaks stay in the field; an unclosed quote runs to the
        // end of the data.
        if (data[i] == '"') {
            for (++i; i < size; ++i) {
                if (data[i] == '"') {
                    if (i + 1 < size && data[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += data[i];
            }
        } else {
            const qsizetype start = i;
            while (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n')
                ++i;
            field.assign(data.constData() + start, size_t(i - start));
        }
        fields.push_back(field);
        if (i < size && data[i] == ',') {
            ++i;
            continue;
        }
        // CR LF, a lone CR or a lone LF ends the row. Example: a,b CR LF c gives rows {a,b} and
        // {c}; the last row is delivered without a line break, and a trailing break adds no empty
        // row.
        if (i < size && data[i] == '\r')
            ++i;
        if (i < size && data[i] == '\n')
            ++i;
        each(fields);
        fields.clear();
    }
}

double importByApi(const QString &database, const QString &table, const QString &csv)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(database).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    // All rows go into one transaction, committed at the end or rolled back if any row fails.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    bool ok = true;
    bool header = true;
    eachRow(data, [&](const std::vector<std::string> &fields) {
        if (!ok)
            return;
        // The header only sets the number of placeholders, one per field: six names give VALUES
        // (?,?,?,?,?,?). The names themselves are not used.
        if (header) {
            header = false;
            QByteArray sql = "INSERT INTO \"" + table.toUtf8() + "\" VALUES (";
            for (size_t c = 0; c < fields.size(); ++c)
                sql += c == 0 ? "?" : ",?";
            sql += ")";
            ok = sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr) == SQLITE_OK;
            return;
        }
        // Every field is bound as text; SQLITE_STATIC works because the strings stay alive through
        // the step that uses them.
        for (size_t c = 0; c < fields.size(); ++c)
            sqlite3_bind_text(insert, int(c + 1), fields[c].data(), int(fields[c].size()),
                              SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    // A failed COMMIT also makes the result -1.
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

} // namespace

namespace SqliteAnchor {

QString name()
{
    return shell().isEmpty() ? u"SQLite C API"_qs : u"sqlite3 shell"_qs;
}

double importFile(const QString &database, const QString &table, const QString &csv)
{
    if (shell().isEmpty())
        return importByApi(database, table, csv);
    // --skip 1 leaves out the header row, since the table already exists.
    return runShell({database, u".import --csv --skip 1 %1 %2"_qs.arg(csv, table)});
}

double exportFile(const QString &database, const QString &table, const QString &csv)
{
    if (shell().isEmpty())
        return exportByApi(database, table, csv);
    // Each argument after the database is run as its own shell command in order; .once sends only
    // the next output, the query's, to `csv`.
    return runShell({database, u".headers on"_qs, u".mode csv"_qs, u".once %1"_qs.arg(csv),
                     u"SELECT * FROM \"%1\" ORDER BY rowid"_qs.arg(table)});
}

} // namespace SqliteAnchor
