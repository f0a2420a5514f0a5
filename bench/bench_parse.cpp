// Typed record reading beside a plain JSON parse of the same text: the ratio
// of the two is the overhead of the generic reader on a page of 2,000 rows.
#include "json/Record.h"

#include <benchmark/benchmark.h>

namespace {

// Nested record: each Row carries a list of these, so the typed reader is also measured on records
// inside a record.
struct Charge {
    QString head;
    double amount = 0;
    QUELVO_RECORD(Charge)
};

// One member for each kind of value makePage writes: text, optional text, numbers, a flag, times,
// a list of strings, a list of records and free JSON.
struct Row {
    QString id;
    QString regNo;
    QString name;
    std::optional<QString> note;
    qint64 status = 0;
    double balance = 0;
    bool active = false;
    DateTime createdAt;
    DateTime updatedAt;
    QStringList tags;
    QList<Charge> charges;
    json::Json extra;
    QUELVO_RECORD(Row)
};

std::string makePage(int n)
{
    json::Json arr = json::Json::array();
    for (int i = 0; i < n; ++i) {
        json::Json d;
        // Eighteen fixed characters plus six digits make a 24-character id; 100000 + i keeps six
        // digits while i stays below 900000.
        d["_id"] = "65a1c0ffee00000000" + std::to_string(100000 + i);
        d["regNo"] = "REG-" + std::to_string(i);
        d["name"] = "Patient number " + std::to_string(i);
        // Rows 0, 3, 6 and so on get null, 667 of the 2,000, so the optional field is read both
        // empty and filled.
        d["note"] = i % 3 ? json::Json("follow up in a week") : json::Json(nullptr);
        d["status"] = 1;
        d["balance"] = 1250.5 + i;
        d["active"] = true;
        d["createdAt"] = "2024-03-05T10:30:00.000Z";
        d["updatedAt"] = "2024-03-06T11:45:10.250Z";
        // A braced list becomes an object only when each element is a pair starting with a string;
        // so tags is an array of strings, charges an array of two objects, and extra one object.
        d["tags"] = {"chronic", "nri"};
        d["charges"] = {{{"head", "consultation"}, {"amount", 500}}, {{"head", "medicine"}, {"amount", 320.75}}};
        d["extra"] = {{"city", "Pune"}, {"visits", 4}};
        d["__v"] = 0;
        arr.push_back(std::move(d));
    }
    return json::write(arr);
}

// Built once, on the first call. Both benchmarks call it ahead of their loops, which keeps the
// building out of the timings and gives them identical text.
const std::string& page()
{
    static const std::string text = makePage(2000);
    return text;
}

} // namespace

const rec::Schema<Charge>& Charge::schema()
{
    static const rec::Schema<Charge> s{rec::field("head", &Charge::head), rec::field("amount", &Charge::amount)};
    return s;
}

// Pairs each JSON key with its member, in the order makePage sets the keys. "__v" is given a type
// but no member, since Row keeps no value for it.
const rec::Schema<Row>& Row::schema()
{
    static const rec::Schema<Row> s{
        rec::field("_id", &Row::id),           rec::field("regNo", &Row::regNo),
        rec::field("name", &Row::name),        rec::field("note", &Row::note),
        rec::field("status", &Row::status),    rec::field("balance", &Row::balance),
        rec::field("active", &Row::active),    rec::field("createdAt", &Row::createdAt),
        rec::field("updatedAt", &Row::updatedAt), rec::field("tags", &Row::tags),
        rec::field("charges", &Row::charges),  rec::map("extra", &Row::extra),
        rec::checked<qint64>("__v"),
    };
    return s;
}

static void PlainOrderedJsonParse(benchmark::State& state)
{
    const std::string& text = page();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::Json::parse(text));
    // The 2000 must match the count passed to makePage, or the reported items per second are
    // wrong.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(PlainOrderedJsonParse)->Unit(benchmark::kMillisecond);

static void TypedRecordListParse(benchmark::State& state)
{
    const std::string& text = page();
    // The returned records are a temporary, so each iteration also pays for destroying them, as
    // the plain parse does for its JSON tree.
    for (auto _ : state)
        benchmark::DoNotOptimize(rec::parseList<Row>(text));
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(TypedRecordListParse)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
