// Appending a page of 100 records to a tab's list: the 50th page costs what the
// first does (the rows already shown are not rebuilt). Each run fills the list
// to the page before, then measures the one append.
#include "dataModels/single_value.h"
#include "json/RecordListModel.h"
#include "lockedFiles/tabbedListController.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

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

} // namespace

// Each run first fills the list (outside the measured part), so the number of
// runs is fixed rather than grown to a time.
BENCHMARK(appendPage)->Arg(1)->Arg(2)->Arg(50)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(parseAndAppendPage)->Arg(1)->Arg(2)->Arg(50)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
