// Making a new simulation database file: its four tables with the worked examples, and the
// leftovers of a file that was never finished.
#include "store/simdatabase.h"

#include "store/filefailure.h"
#include "store/programfolder.h"
#include "store/simdatabasesql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>

using namespace SimDatabaseSql;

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
