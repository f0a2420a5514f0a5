// A page of 2,000 documents through the record list parsers, each beside a
// plain JSON decode of the same text: the difference is the cost of the
// typed records.
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"

#include "sampleDocuments.h"

#include <benchmark/benchmark.h>
#include <string>

using json::Json;

namespace {

constexpr int kPage = 2000;

using benchdocs::patientDocument;
using benchdocs::visitDocument;

// Calls make with 0 to kPage - 1 and writes the results as one JSON array, so documents may differ
// by index but the page is the same on every run.
std::string page(Json (*make)(int))
{
    Json arr = Json::array();
    for (int i = 0; i < kPage; ++i)
        arr.push_back(make(i));
    return json::write(arr);
}

// The text is made on the first call and kept for the whole process; the decode and the typed
// benchmark share it, so their times compare directly.
const std::string& patientPage()
{
    static const std::string text = page(patientDocument);
    return text;
}

const std::string& visitPage()
{
    static const std::string text = page(visitDocument);
    return text;
}

// Called after the timing loop, when iterations() holds the full count: bytes are that count times
// the page size, while "docs" is a plain number and not a rate.
void setBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["docs"] = kPage;
}

void BM_PatientPage_JsonDecodeOnly(benchmark::State& state)
{
    const std::string& text = patientPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    setBytes(state, text);
}

void BM_PatientPage_patientFromMap(benchmark::State& state)
{
    const std::string& text = patientPage();
    for (auto _ : state) {
        QList<Patient> list = patientFromMap(text);
        // A parser that dropped rows would look faster than it is, so a list of the wrong length
        // is reported as an error.
        if (list.size() != kPage)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list);
    }
    setBytes(state, text);
}

void BM_VisitPage_JsonDecodeOnly(benchmark::State& state)
{
    const std::string& text = visitPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    setBytes(state, text);
}

void BM_VisitPage_prescriptionAndPatientFromMap(benchmark::State& state)
{
    const std::string& text = visitPage();
    for (auto _ : state) {
        // The list lives inside the loop body, so freeing its records is part of each measured
        // iteration.
        QList<PrescriptionAndPatient> list = prescriptionAndPatientFromMap(text);
        if (list.size() != kPage)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list);
    }
    setBytes(state, text);
}

} // namespace

// With no fixed iteration count, the library repeats each benchmark until its timing is long
// enough to report.
BENCHMARK(BM_PatientPage_JsonDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientPage_patientFromMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitPage_JsonDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitPage_prescriptionAndPatientFromMap)->Unit(benchmark::kMillisecond);

// The generated main creates no Qt application object, so the parsers run here without one.
BENCHMARK_MAIN();
