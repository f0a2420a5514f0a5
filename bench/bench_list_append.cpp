// Appending a page of 100 records to a tab's list: the 50th page costs what the
// first does (the rows already shown are not rebuilt). Each run fills the list
// to the page before, then measures the one append. `appendSeries` pages one
// list through 500 pages as a tab does (a page asked for, then parsed and
// appended) and reports the slowest page against the median page: a page that
// pays for the growth of what came before shows as a spike there. Pages are
// timed by the thread's processor time (which counts its page faults and
// system calls, not the time it waits for a core on a shared machine), and
// by the clock on the wall beside it.
//   ./build/bench/bench_list_append --benchmark_filter=appendSeries
#include "dataModels/single_value.h"
#include "json/RecordListModel.h"
#include "lockedFiles/tabbedListController.h"

#include <QThreadPool>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kPageSize = 100;

std::string pageText(int page)
{
    json::Json docs = json::Json::array();
    for (int i = 0; i < kPageSize; ++i) {
        const std::string n = std::to_string(page * kPageSize + i);
        docs.push_back(json::Json{{"_id", "65e0aa11bb22cc33dd4" + n}, {"valueType", "PATIENT_TAGS"},
            {"valueName", "Tag " + n}, {"remarks", "remark " + n}});
    }
    return json::write(docs);
}

// The append alone, the page already parsed (as PageDataHelper appends it).
void appendPage(benchmark::State& state)
{
    const int page = int(state.range(0));
    const ListParser parser = listParserOf<SingleValue>();
    const std::string text = pageText(page);
    std::unique_ptr<RecordListModel> model;
    for (auto _ : state) {
        state.PauseTiming();
        // The list of the run before goes away outside the measured part.
        model = std::make_unique<RecordListModel>();
        for (int p = 1; p < page; ++p)
            parser(pageText(p)).appendTo(*model);
        const ParsedPage parsed = parser(text);
        state.ResumeTiming();
        parsed.appendTo(*model);
        benchmark::DoNotOptimize(model->count());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rowsBefore"] = double((page - 1) * kPageSize);
}

// Parse and append, as one page of a tab costs after its answer arrived.
void parseAndAppendPage(benchmark::State& state)
{
    const int page = int(state.range(0));
    const ListParser parser = listParserOf<SingleValue>();
    const std::string text = pageText(page);
    std::unique_ptr<RecordListModel> model;
    for (auto _ : state) {
        state.PauseTiming();
        model = std::make_unique<RecordListModel>();
        for (int p = 1; p < page; ++p)
            parser(pageText(p)).appendTo(*model);
        state.ResumeTiming();
        parser(text).appendTo(*model);
        benchmark::DoNotOptimize(model->count());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

// 500 pages into one list, each timed alone from its parse to its append;
// seven series, each reported, then each page's best of the seven: a page
// slow by what the list does stays slow in its best run, a page slowed by
// the machine (a page fault while twenty compilers fight for memory) does
// not.
void appendSeries(benchmark::State& state)
{
    constexpr int kPages = 500;
    constexpr int kSeries = 7;
    const ListParser parser = listParserOf<SingleValue>();
    std::vector<std::string> texts;
    texts.reserve(kPages);
    for (int p = 1; p <= kPages; ++p)
        texts.push_back(pageText(p));
    const auto now = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    };
    // Slowest page over the median page, and the median.
    const auto spread = [](std::vector<double> costs) {
        const double worst = *std::max_element(costs.begin(), costs.end());
        std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
        const double median = costs[costs.size() / 2];
        return std::pair(worst / median, median);
    };
    std::vector<double> best(kPages, 1e18);
    for (auto _ : state) {
        for (int series = 1; series <= kSeries; ++series) {
            std::vector<double> cpu(kPages);
            std::vector<double> wall(kPages);
            // The list before is freed on a worker: the series starts once it
            // is gone, not while that worker shares the allocator with it.
            QThreadPool::globalInstance()->waitForDone();
            // As a tab's list is: its kind declared before the first page.
            RecordListModel model;
            parser(rec::Source(std::string_view("[]"))).appendTo(model);
            for (int p = 0; p < kPages; ++p) {
                model.reserve(1);
                const double c0 = now(CLOCK_THREAD_CPUTIME_ID);
                const double w0 = now(CLOCK_MONOTONIC);
                parser(texts[size_t(p)]).appendTo(model);
                wall[size_t(p)] = now(CLOCK_MONOTONIC) - w0;
                cpu[size_t(p)] = now(CLOCK_THREAD_CPUTIME_ID) - c0;
                best[size_t(p)] = std::min(best[size_t(p)], cpu[size_t(p)]);
            }
            benchmark::DoNotOptimize(model.count());
            const std::string n = std::to_string(series);
            state.counters["s" + n + "_cpu_ratio"] = spread(cpu).first;
            state.counters["s" + n + "_wall_ratio"] = spread(wall).first;
            state.counters["s" + n + "_slowest_page"] = double(std::max_element(cpu.begin(), cpu.end()) - cpu.begin() + 1);
            if (series == 1)
                state.counters["median_page_us"] = spread(cpu).second;
        }
    }
    state.counters["best_of_7_ratio"] = spread(best).first;
    state.counters["best_of_7_slowest_page"] = double(std::max_element(best.begin(), best.end()) - best.begin() + 1);
}

} // namespace

// Each run first fills the list (outside the measured part), so the number of
// runs is fixed rather than grown to a time.
BENCHMARK(appendPage)->Arg(1)->Arg(2)->Arg(50)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(parseAndAppendPage)->Arg(1)->Arg(2)->Arg(50)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(appendSeries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
