// What a list screen really runs for one answered page, beside a plain parse
// of the same answer: the answer text decoded (as the REST client decodes it)
// and taken into a tab (PageDataHelper::prepareData: the page read, the
// records read and moved into the tab's list). Pages of 2,000 patients and of
// 2,000 visits; "docs" first in "data" as the service sends it, and last.
//
// Then appends: 500 pages of 20 visits into a list, each append timed alone.
// The slowest append beside the median shows whether a single append grows
// with the list or carries a set-up. Several lists are filled side by side and
// each page's median over them kept, so a one-off pause of the machine is not
// taken for a cost of the list; the slowest of one list alone is reported too.
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"
#include "json/RecordListModel.h"
#include "lockedFiles/pageDataHelper.h"
#include "lockedFiles/tabbedListController.h"

#include <QCoreApplication>
#include "sampleDocuments.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using json::Json;

namespace {

constexpr int kPage = 2000;

using benchdocs::patientDocument;
using benchdocs::visitDocument;

// A list answer as the service sends it: "docs" first in "data", then the
// paging keys; or with "docs" last.
QByteArray answerText(Json (*make)(int), int first, int count, bool docsLast = false)
{
    Json docs = Json::array();
    for (int i = first; i < first + count; ++i)
        docs.push_back(make(i));
    Json paging{{"totalDocs", 24000}, {"limit", count}, {"page", 1}, {"totalPages", 12}, {"pagingCounter", 1},
        {"hasPrevPage", false}, {"hasNextPage", true}, {"prevPage", nullptr}, {"nextPage", 2}};
    Json data = Json::object();
    if (!docsLast)
        data["docs"] = std::move(docs);
    for (auto it = paging.begin(); it != paging.end(); ++it)
        data[it.key()] = it.value();
    if (docsLast)
        data["docs"] = std::move(docs);
    return json::writeBytes(Json{{"message", "Records fetched"}, {"data", std::move(data)}});
}

const QByteArray& patientAnswer(bool docsLast)
{
    static const QByteArray first = answerText(patientDocument, 0, kPage);
    static const QByteArray last = answerText(patientDocument, 0, kPage, true);
    return docsLast ? last : first;
}

const QByteArray& visitAnswer(bool docsLast)
{
    static const QByteArray first = answerText(visitDocument, 0, kPage);
    static const QByteArray last = answerText(visitDocument, 0, kPage, true);
    return docsLast ? last : first;
}

// A list screen with a tab of patients and a tab of visits.
class PageScreen : public TabbedListController {
public:
    PageScreen()
    {
        addTab({.title = QStringLiteral("Patients"),
            .query = listQuery::listTemplate(QStringLiteral("Patient"), "name", kPage, QStringLiteral("Patients")),
            .parser = listParserOf<Patient>(&patientFromMap),
            .path = {},
            .searchFields = {}});
        addTab({.title = QStringLiteral("Visits"),
            .query = listQuery::listTemplate(QStringLiteral("Prescription"), "appDate", kPage, QStringLiteral("Visits")),
            .parser = listParserOf<PrescriptionAndPatient>(&prescriptionAndPatientFromMap),
            .path = {},
            .searchFields = {}});
    }
};

void plainParse(benchmark::State& state, const QByteArray& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text.constBegin(), text.constEnd()));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void pagePath(benchmark::State& state, const QByteArray& text, int tab)
{
    PageScreen screen;
    for (auto _ : state) {
        const Json answer = json::parse(text);
        if (!PageDataHelper::prepareData(&screen, tab, answer) || screen.tabData(tab)->count() != kPage)
            state.SkipWithError("the page was not taken in");
        state.PauseTiming();
        screen.tabData(tab)->clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_PatientAnswer_PlainParse(benchmark::State& s) { plainParse(s, patientAnswer(false)); }
void BM_PatientAnswer_PagePath(benchmark::State& s) { pagePath(s, patientAnswer(false), 0); }
void BM_VisitAnswer_PlainParse(benchmark::State& s) { plainParse(s, visitAnswer(false)); }
void BM_VisitAnswer_PagePath(benchmark::State& s) { pagePath(s, visitAnswer(false), 1); }
void BM_PatientAnswerDocsLast_PlainParse(benchmark::State& s) { plainParse(s, patientAnswer(true)); }
void BM_PatientAnswerDocsLast_PagePath(benchmark::State& s) { pagePath(s, patientAnswer(true), 0); }
void BM_VisitAnswerDocsLast_PlainParse(benchmark::State& s) { plainParse(s, visitAnswer(true)); }
void BM_VisitAnswerDocsLast_PagePath(benchmark::State& s) { pagePath(s, visitAnswer(true), 1); }

// ---- appends ---------------------------------------------------------------------

constexpr int kAppendPages = 500;
constexpr int kAppendRows = 20;
constexpr int kFills = 15;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_VisitAppends_SlowestVsMedian(benchmark::State& state)
{
    const ListParser parser = listParserOf<PrescriptionAndPatient>(&prescriptionAndPatientFromMap);
    std::vector<std::string> docs;
    docs.reserve(kAppendPages);
    for (int p = 0; p < kAppendPages; ++p) {
        Json rows = Json::array();
        for (int i = p * kAppendRows; i < (p + 1) * kAppendRows; ++i)
            rows.push_back(visitDocument(i));
        docs.push_back(json::write(rows));
    }

    // times[page][fill], in microseconds
    std::vector<std::vector<double>> times(kAppendPages);
    for (auto _ : state) {
        // Several tabs' lists, each set up when its tab is declared, filled
        // in turn a page at a time (as tabs loading side by side): every list
        // sees the same conditions at the same page, and each page's time is
        // its median over the lists. No list is torn down in between.
        std::vector<std::unique_ptr<RecordListModel>> lists;
        for (int fill = 0; fill < kFills; ++fill)
            prepareList(parser, *lists.emplace_back(std::make_unique<RecordListModel>()));
        for (int p = 0; p < kAppendPages; ++p) {
            for (auto& model : lists) {
                // As on a screen: a page is requested (its tab makes room
                // for it), read, then appended (only the append is timed).
                model->reserve(1);
                const ParsedPage page = parser(docs[size_t(p)]);
                const auto t0 = std::chrono::steady_clock::now();
                page.appendTo(*model);
                const auto t1 = std::chrono::steady_clock::now();
                times[size_t(p)].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
        }
        for (const auto& model : lists) {
            if (model->count() != kAppendPages * kAppendRows)
                state.SkipWithError("rows lost");
        }
    }
    std::vector<double> perPage;
    std::vector<double> firstList;
    for (const auto& t : times) {
        perPage.push_back(median(t));
        firstList.push_back(t.front());
    }
    const double med = median(perPage);
    const auto slowest = std::max_element(perPage.begin(), perPage.end());
    state.counters["median_us"] = med;
    state.counters["slowest_us"] = *slowest;
    state.counters["slowest_at_row"] = double((slowest - perPage.begin()) * kAppendRows);
    state.counters["slowest_x_median"] = *slowest / med;
    // The first append of a list (a reset of the empty list) and the second
    // (its first insert) beside the median: no set-up is left in them.
    state.counters["first_append_us"] = perPage[0];
    state.counters["second_append_us"] = perPage[1];
    state.counters["last_append_us"] = perPage.back();
    // One list alone, without the median over lists: any pause of the
    // machine shows here.
    state.counters["one_list_slowest_x_median"] =
        *std::max_element(firstList.begin(), firstList.end()) / median(firstList);
}

} // namespace

BENCHMARK(BM_PatientAnswer_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientAnswer_PagePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitAnswer_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitAnswer_PagePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientAnswerDocsLast_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientAnswerDocsLast_PagePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitAnswerDocsLast_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitAnswerDocsLast_PagePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitAppends_SlowestVsMedian)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
