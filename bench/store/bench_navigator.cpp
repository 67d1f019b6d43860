// Times the record navigator's moves near the first and near the last of 100,000 records, and a
// store, on a file made for the run in a temporary folder. Prints the figures; checks nothing.
#include "store/recordnavigator.h"
#include "store/simdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The row count given to SimDatabase::create and the last row that `at` walks to; the table
// header's "row 100k" matches only this value.
constexpr int records = 100000;
constexpr int repeats = 300;
constexpr int storeRepeats = 40; // a store waits for the disk, so fewer of them

struct Figure
{
    double median = 0; // microseconds
    // The sum of all runs divided by their count, so a few slow runs raise it while the median
    // stays put.
    double mean = 0;
};

// Runs `prepare` (not timed) and then `measured` (timed), `repeats` times.
Figure timeIt(const std::function<void()> &prepare, const std::function<void()> &measured,
              int repeats = ::repeats)
{
    // Sorted after the runs so that the median is times[size / 2]: with 300 runs that is index
    // 150, the upper of the two middle values, not their average.
    std::vector<double> times;
    times.reserve(repeats);
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        timer.start();
        measured();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    return {times[times.size() / 2], sum / double(times.size())};
}

// The ratio is the near-end median over the near-start median: 30 µs against 10 µs prints 3.00.
void print(const char *what, const Figure &nearStart, const Figure &nearEnd)
{
    std::printf("%-10s %12.1f %12.1f %14.1f %12.1f %8.2f\n", what, nearStart.median, nearStart.mean,
                nearEnd.median, nearEnd.mean, nearEnd.median / nearStart.median);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"kanelogica.db"_qs);
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!SimDatabase::create(path, &error, records)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double createSeconds = double(timer.elapsed()) / 1000.0;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *navigator = new RecordNavigator(&window);
    // Ends up as the first box bound, the "meisyo" one, which changeName writes into before the
    // timed stores.
    QLineEdit *name = nullptr;
    for (const QString &column :
         {u"meisyo"_qs, u"gannkinn"_qs, u"risoku"_qs, u"yonyuukikann"_qs, u"fukurikikan"_qs}) {
        auto *box = new QLineEdit(&window);
        layout->addWidget(box);
        navigator->bind(box, column);
        if (!name)
            name = box;
    }
    layout->addWidget(navigator);
    navigator->setDatabaseName(path);
    navigator->setRecordSource(u"teikij"_qs);
    timer.start();
    if (!navigator->open()) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    window.show();

    // For example, at(2) is moveFirst and one moveNext; at(records - 1) is moveLast and one
    // movePrevious; at(records) is moveLast alone.
    const auto at = [&](int row) { // 1-based; reached from the nearer end, not timed
        if (row <= records / 2) {
            navigator->moveFirst();
            for (int i = 1; i < row; ++i)
                navigator->moveNext();
        } else {
            navigator->moveLast();
            for (int i = records; i > row; --i)
                navigator->movePrevious();
        }
    };
    // Builds the untimed `prepare` step for timeIt, so each repeat starts from the same row.
    const auto from = [&](int row) {
        return [&at, row] {
            at(row);
        };
    };

    std::printf("bench_navigator: table teikij, %d records, %d runs of each move and %d of each "
                "store, times in microseconds\n",
                navigator->recordCount(), repeats, storeRepeats);
    std::printf("making the file (4 tables x %d rows): %.2f s; opening it: %.2f ms\n", records,
                createSeconds, openMs);
    std::printf("%-10s %12s %12s %14s %12s %8s\n", "move", "row 1 median", "mean",
                "row 100k median", "mean", "ratio");
    // Each move starts one step from its target or at the far end: "first" runs from row 2 and
    // from the last row, and "next" from rows 1 and records - 1, so it lands on row 2 or on the
    // last row.
    print("first", timeIt(from(2), [&] { navigator->moveFirst(); }),
          timeIt(from(records), [&] { navigator->moveFirst(); }));
    print("next", timeIt(from(1), [&] { navigator->moveNext(); }),
          timeIt(from(records - 1), [&] { navigator->moveNext(); }));
    print("previous", timeIt(from(2), [&] { navigator->movePrevious(); }),
          timeIt(from(records), [&] { navigator->movePrevious(); }));
    print("last", timeIt(from(1), [&] { navigator->moveLast(); }),
          timeIt(from(records - 1), [&] { navigator->moveLast(); }));

    // Incremented on each call, so the texts run "position 1", "position 2", and so on, and no two
    // are the same.
    int counter = 0;
    const auto changeName = [&] {
        name->setText(u"position %1"_qs.arg(++counter));
    };
    // Positions the navigator once, not on each repeat, so all 40 timed stores fall on the same
    // record, each after an untimed change of the name.
    const auto storeAt = [&](int row) {
        at(row);
        return timeIt(
            changeName, [&] { navigator->storeCurrent(); }, storeRepeats);
    };
    const Figure storeStart = storeAt(1);
    const Figure storeEnd = storeAt(records);
    print("store", storeStart, storeEnd);
    // Unlike storeAt, this re-positions on every repeat, and the timed moveNext starts from a
    // record whose name box was just changed.
    const auto moveWithStore = [&](int row) {
        return timeIt(
            [&] {
                at(row);
                changeName();
            },
            [&] { navigator->moveNext(); }, storeRepeats);
    };
    const Figure nextStoringStart = moveWithStore(1);
    const Figure nextStoringEnd = moveWithStore(records - 1);
    print("next+store", nextStoringStart, nextStoringEnd);
    return 0;
}
