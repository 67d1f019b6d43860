#pragma once

#include "rules/ruleset.h"

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class SimDatabase;

// The records of one calculator table as comma-separated values: a header of the column
// names, then every record in the order the record navigator shows them, with its stored
// values as they are and, after them, the rule set the results follow, the results the
// calculator's compute button gives for the record under that rule set with their Japanese
// labels, and a remark saying why a record has none.
class CsvExport
{
public:
    // Called now and then with the records written and the records in all; returns false to
    // stop the export.
    using Progress = std::function<bool(int done, int total)>;

    // The header row of `table`.
    static QStringList header(const QString &table);

    // A result as a spreadsheet sums it: the number the box shows ("-¥35,650"), without its yen
    // sign and grouping ("-35650"), as BoxText::numberToText gives it; an empty cell for a box
    // left empty.
    static QString resultCell(const QString &shown);

    // Writes the whole file (byte-order mark and every row) for the table `database` has open
    // to `out`, the results computed under `rules`. False with `error` when the database cannot be
    // read or `out` written, or `cancelled` when `progress` stopped it. `records` (when given)
    // receives how many records were written.
    static bool write(SimDatabase &database, RuleSet rules, QIODevice *out,
                      const Progress &progress, QString *error, bool *cancelled = nullptr,
                      int *records = nullptr);

    // What writes a file's content to `out`: false when it failed (with `why` when `out` is not
    // to blame) or when the user stopped it (then `stopped`).
    using Body = std::function<bool(QIODevice *out, QString *why, bool *stopped)>;

    // The two steps every CSV file the program writes goes through. acceptsTarget: false with
    // `error` when `target` is the database file itself. saveFile: writes `target` through a
    // temporary file in its folder that takes the name only when `body` has written it all; on
    // failure `error` says why in the user's words and an earlier file stays as it was; on a
    // stop `cancelled` is set.
    static bool acceptsTarget(const QString &databasePath, const QString &target, QString *error);
    static bool saveFile(const QString &target, const Body &body, QString *error, bool *cancelled);

    // Exports `table` of the database file `databasePath` to the file `target`, which takes
    // its new content in one step at the end: on failure or cancel an earlier file of that
    // name stays as it was. `records` (when given) receives how many records were written.
    static bool exportFile(const QString &databasePath, const QString &table, RuleSet rules,
                           const QString &target, const Progress &progress, QString *error,
                           bool *cancelled = nullptr, int *records = nullptr);
};
