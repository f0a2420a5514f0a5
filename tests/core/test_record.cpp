// The generic record reader/writer on a small record family that uses every
// kind of value, checked-only keys, a default and a special write.
#include "json/Record.h"
#include "json/FirstRowsModel.h"
#include "json/RecordListModel.h"

#include <QSignalSpy>
#include <memory>
#include <gtest/gtest.h>

namespace {

struct Tag {
    QString label;
    qint64 weight = 0;
    QUELVO_RECORD_WRITABLE(Tag)
};

struct Sample {
    QString id;
    std::optional<QString> note;
    qint64 count = 0;
    double amount = 0;
    bool active = false;
    DateTime at;
    std::optional<DateTime> closedAt;
    Tag main;
    std::optional<Tag> extra;
    QList<Tag> tags;
    QStringList words;
    json::Json values;
    json::Json meta;
    json::Json anything;
    QString status;
    DateTime day;
    QUELVO_RECORD_WRITABLE(Sample)
};

json::Json calendarDate(const DateTime& d) { return d.toCalendarDateString(); }

} // namespace

const rec::Schema<Tag>& Tag::schema()
{
    static const rec::Schema<Tag> s{
        rec::field("label", &Tag::label),
        rec::field("weight", &Tag::weight),
    };
    return s;
}

const rec::Schema<Sample>& Sample::schema()
{
    static const rec::Schema<Sample> s{
        rec::field("_id", &Sample::id),
        rec::field("note", &Sample::note),
        rec::field("count", &Sample::count),
        rec::field("amount", &Sample::amount),
        rec::field("active", &Sample::active),
        rec::field("at", &Sample::at),
        rec::field("closedAt", &Sample::closedAt),
        rec::field("main", &Sample::main),
        rec::field("extra", &Sample::extra),
        rec::field("tags", &Sample::tags),
        rec::field("words", &Sample::words),
        rec::values("values", &Sample::values),
        rec::map("meta", &Sample::meta),
        rec::any("anything", &Sample::anything),
        rec::checked<qint64>("__v"),
        rec::withDefault("status", &Sample::status, QStringLiteral("UNVERIFIED")),
        rec::field("day", &Sample::day).writtenAs(calendarDate),
    };
    return s;
}

namespace {

const char* kFull = R"({
  "_id": "65a1", "note": "hello", "count": 3, "amount": 250, "active": true,
  "at": "2024-03-05T10:30:00.000Z", "closedAt": "2024-03-05 10:30:00",
  "main": {"label": "a", "weight": 1}, "extra": null,
  "tags": [{"label": "b", "weight": 2}, {"label": "c", "weight": 3}],
  "words": ["x", "y"], "values": [1, "two", {"three": 3.0}], "meta": {"k": [true]},
  "anything": 7, "__v": 0, "status": "VERIFIED", "day": "2024-03-05T23:00:00-02:00",
  "unlisted": {"whatever": 1}
})";

json::Json full() { return json::parse(std::string_view(kFull)); }

} // namespace

TEST(Record, ReadsEveryKind)
{
    const Sample s = Sample::fromMap(full());
    EXPECT_EQ(s.id, "65a1");
    EXPECT_EQ(s.note, QString("hello"));
    EXPECT_DOUBLE_EQ(s.amount, 250.0);
    EXPECT_TRUE(s.at.isUtc());
    ASSERT_TRUE(s.closedAt.has_value());
    EXPECT_FALSE(s.closedAt->isUtc());
    EXPECT_FALSE(s.extra.has_value());
    ASSERT_EQ(s.tags.size(), 2);
    EXPECT_EQ(s.tags[1].label, "c");
    EXPECT_EQ(s.values[2]["three"].is_number_float(), true);
    EXPECT_EQ(s.status, "VERIFIED");
}

TEST(Record, WritesTableOrderAndReadsBackEqual)
{
    const Sample s = Sample::fromMap(full());
    const std::string text = json::write(s.toMap());
    EXPECT_EQ(text,
              R"({"_id":"65a1","note":"hello","count":3,"amount":250.0,"active":true,)"
              R"("at":"2024-03-05T10:30:00.000Z","closedAt":"2024-03-05T10:30:00.000",)"
              R"("main":{"label":"a","weight":1},"extra":null,)"
              R"("tags":[{"label":"b","weight":2},{"label":"c","weight":3}],"words":["x","y"],)"
              R"("values":[1,"two",{"three":3.0}],"meta":{"k":[true]},"anything":7,"status":"VERIFIED",)"
              R"("day":"2024-03-06"})");
    // The special write of "day" drops the time; a checked key is not written,
    // so it is added again; everything else comes back equal.
    json::Json written = json::parse(std::string_view(text));
    written["__v"] = 0;
    Sample back = Sample::fromMap(written);
    EXPECT_EQ(back.day, DateTime::parseIso("2024-03-06"));
    back.day = s.day;
    EXPECT_EQ(back, s);
}

TEST(Record, OptionalAndDefaultKeys)
{
    json::Json doc = full();
    doc.erase("note");
    doc.erase("closedAt");
    doc.erase("extra");
    doc.erase("anything");
    doc["status"] = nullptr;
    const Sample s = Sample::fromMap(doc);
    EXPECT_FALSE(s.note.has_value());
    EXPECT_FALSE(s.closedAt.has_value());
    EXPECT_TRUE(s.anything.is_null());
    EXPECT_EQ(s.status, "UNVERIFIED");
    const json::Json out = s.toMap();
    EXPECT_TRUE(out.contains("note") && out["note"].is_null());
    EXPECT_EQ(out["status"], "UNVERIFIED");
}

TEST(Record, EveryRequiredKeyMissingOrNullFails)
{
    const json::Json doc = full();
    for (const char* key : {"_id", "count", "amount", "active", "at", "main", "tags", "words", "values", "meta", "__v",
                            "day"}) {
        SCOPED_TRACE(key);
        json::Json missing = doc;
        missing.erase(key);
        EXPECT_THROW(Sample::fromMap(missing), json::ReadError);
        json::Json nulled = doc;
        nulled[key] = nullptr;
        EXPECT_THROW(Sample::fromMap(nulled), json::ReadError);
    }
}

TEST(Record, WrongKindsFail)
{
    struct Bad {
        const char* key;
        json::Json value;
    };
    const std::vector<Bad> cases = {
        {"count", 3.0},           {"amount", "3"},         {"active", 1},
        {"note", 5},              {"at", "05-03-2024"},    {"at", 20240305},
        {"main", json::Json::array()}, {"words", json::Json::array({"a", 1})},
        {"values", json::Json::object()}, {"meta", json::Json::array()}, {"__v", "0"},
        {"status", 2},            {"tags", json::Json::array({{{"label", "x"}}})},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.key);
        json::Json doc = full();
        doc[c.key] = c.value;
        EXPECT_THROW(Sample::fromMap(doc), json::ReadError);
    }
}

TEST(Record, FailureNamesTheNestedKey)
{
    json::Json doc = full();
    doc["tags"][1]["weight"] = "heavy";
    try {
        Sample::fromMap(doc);
        FAIL();
    } catch (const json::ReadError& e) {
        EXPECT_STREQ(e.what(), "tags[1] > \"weight\": expected a whole number, got string");
    }
}

TEST(Record, Parsers)
{
    EXPECT_TRUE(rec::parseList<Tag>("[]").isEmpty());
    EXPECT_EQ(rec::parseList<Tag>(R"([{"label":"a","weight":1},{"label":"b","weight":2}])").size(), 2);
    // One failing element fails the whole list.
    EXPECT_THROW(rec::parseList<Tag>(R"([{"label":"a","weight":1},{"label":"b","weight":2},{"label":"c"}])"),
                 json::ReadError);
    EXPECT_THROW(rec::parseList<Tag>(R"({"label":"a","weight":1})"), json::ReadError);
    EXPECT_THROW(rec::parseList<Tag>("not json"), json::ReadError);
    EXPECT_EQ(rec::parseOne<Tag>(R"({"label":"a","weight":1})").label, "a");
    EXPECT_THROW(rec::parseOne<Tag>(R"([{"label":"a","weight":1}])"), json::ReadError);
}

TEST(Record, ParsersReadADecodedValueAsTheyReadText)
{
    const char* list = R"([{"label":"a","weight":1},{"label":"b","weight":2}])";
    const json::Json decoded = json::parse(std::string_view(list));
    EXPECT_EQ(rec::parseList<Tag>(decoded), rec::parseList<Tag>(list));
    EXPECT_EQ(rec::readList<Tag>(decoded), rec::parseList<Tag>(list));
    EXPECT_EQ(rec::parseOne<Tag>(decoded.at(1)).label, "b");
    // The same failures, with the same messages.
    const char* bad = R"([{"label":"a","weight":1},{"label":"c","weight":"2"}])";
    std::string fromText, fromValue;
    try {
        rec::parseList<Tag>(bad);
    } catch (const json::ReadError& e) {
        fromText = e.what();
    }
    try {
        rec::parseList<Tag>(json::parse(std::string_view(bad)));
    } catch (const json::ReadError& e) {
        fromValue = e.what();
    }
    EXPECT_FALSE(fromText.empty());
    EXPECT_EQ(fromValue, fromText);
    EXPECT_THROW(rec::parseList<Tag>(decoded.at(0)), json::ReadError);
    EXPECT_THROW(rec::parseOne<Tag>(decoded), json::ReadError);
}

TEST(Record, ReadsByFieldName)
{
    const Sample s = Sample::fromMap(full());
    EXPECT_EQ(s.value(u"id").toString(), "65a1");
    EXPECT_EQ(s.value(u"count").toLongLong(), 3);
    EXPECT_EQ(s.value(u"main").toMap().value("label").toString(), "a");
    EXPECT_TRUE(s.value(u"note").isValid());
    EXPECT_FALSE(s.value(u"__v").isValid()); // checked, not kept
    EXPECT_FALSE(s.value(u"_id").isValid());
    EXPECT_FALSE(s.value(u"nope").isValid());
}

namespace {
// At namespace scope so that its field table has a definition in every build type.
struct Login {
    QString staffName;
    QString staffPassword;
    QUELVO_RECORD(Login)
};
const rec::Schema<Login>& Login::schema()
{
    static const rec::Schema<Login> s{rec::field("staffName", &Login::staffName),
                                      rec::field("staffPassword", &Login::staffPassword)};
    return s;
}
} // namespace

TEST(Record, LogFormHidesSecrets)
{
    const auto& schema = Login::schema();
    Login l{QStringLiteral("Ravi"), QStringLiteral("s3cret-pass")};
    const QString log = json::redactedText(schema.write(l));
    EXPECT_FALSE(log.contains("s3cret-pass"));
    EXPECT_TRUE(log.contains("Ravi"));
    // Nor can a view read it by name.
    EXPECT_FALSE(schema.get(l, u"staffPassword").isValid());
    EXPECT_FALSE(schema.toVariantMap(l).contains("staffPassword"));
    EXPECT_EQ(schema.get(l, u"staffName").toString(), "Ravi");
}

TEST(RecordListModel, RolesAreFieldNamesAndAppendKeepsRows)
{
    RecordListModel model;
    model.setRecords(rec::parseList<Tag>(R"([{"label":"a","weight":1}])"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.append(rec::parseList<Tag>(R"([{"label":"b","weight":2},{"label":"c","weight":3}])"));
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    const auto roles = model.roleNames();
    EXPECT_TRUE(roles.values().contains("label"));
    EXPECT_EQ(model.data(model.index(2), roles.key("label")).toString(), "c");
    EXPECT_EQ(model.get(1).value("weight").toLongLong(), 2);
    EXPECT_EQ(model.value(5, "label"), QVariant());
    EXPECT_EQ(model.records<Tag>().size(), 3);
}

// Pages appended one after another: rows in order, one insert signal per page
// with its rows, no reset; the whole list joined back on request.
TEST(RecordListModel, AppendsKeepOrderAndSignals)
{
    RecordListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counted(&model, &RecordListModel::countChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.append(QList<Tag>{{"t0", 0}, {"t1", 1}}); // the first append sets the kind: a reset
    EXPECT_EQ(reset.count(), 1);
    int next = 2;
    for (int page = 0; page < 30; ++page) {
        QList<Tag> rows;
        for (int i = 0; i <= page % 3; ++i, ++next)
            rows.append(Tag{QStringLiteral("t%1").arg(next), next});
        const int before = model.count();
        const QList<Tag> kept = rows; // a list the caller keeps is not changed
        model.append(kept);
        ASSERT_EQ(inserted.count(), page + 1);
        EXPECT_EQ(inserted.last().at(1).toInt(), before);
        EXPECT_EQ(inserted.last().at(2).toInt(), before + int(rows.size()) - 1);
        EXPECT_EQ(kept, rows);
    }
    model.append(QList<Tag>{}); // nothing to add: no signal
    EXPECT_EQ(inserted.count(), 30);
    EXPECT_EQ(counted.count(), 31);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model.count(), next);
    const int labelRole = model.roleNames().key("label");
    // Read out of order, across pages.
    for (int row : {next - 1, 0, 17, 1, 2, 40, 16, next - 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.data(model.index(row), labelRole).toString(), QStringLiteral("t%1").arg(row));
        EXPECT_EQ(model.value(row, "weight").toLongLong(), row);
        // The record itself, read in place.
        const Tag* tag = model.recordAt<Tag>(row);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->weight, row);
    }
    EXPECT_EQ(model.recordAt<Tag>(-1), nullptr);
    EXPECT_EQ(model.recordAt<Tag>(next), nullptr);
    EXPECT_EQ(model.recordAt<Sample>(0), nullptr); // another kind
    const QList<Tag>& all = model.records<Tag>();
    ASSERT_EQ(all.size(), next);
    for (int i = 0; i < next; ++i)
        EXPECT_EQ(all.at(i).weight, i);
    // Still readable, and appendable, after the join.
    model.append(QList<Tag>{{"last", 99}});
    EXPECT_EQ(model.value(next, "label").toString(), "last");
    EXPECT_EQ(model.value(3, "label").toString(), "t3");
    EXPECT_EQ(model.records<Tag>().size(), next + 1);
    // Another kind replaces the rows.
    model.append(rec::parseList<Sample>(std::string("[") + kFull + "]"));
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(reset.count(), 2);
    EXPECT_TRUE(model.records<Tag>().isEmpty());
}

// A list of tens of thousands of rows, cleared or replaced (its rows freed
// on a worker), is empty at once and takes new rows.
TEST(RecordListModel, ALargeListClearedOrReplacedTakesNewRows)
{
    RecordListModel model;
    QList<Tag> many;
    for (int i = 0; i < 20000; ++i)
        many.append(Tag{QStringLiteral("t%1").arg(i), i});
    model.append(QList<Tag>(many));
    model.clear();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.recordAt<Tag>(0), nullptr);
    model.append(QList<Tag>{{"new", 1}});
    EXPECT_EQ(model.value(0, "label").toString(), "new");
    model.append(QList<Tag>(many));
    model.setRecords(QList<Tag>{{"only", 2}});
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.recordAt<Tag>(0)->label, "only");
    EXPECT_EQ(many.size(), 20000); // the caller's copy is untouched
}

// A tab's list knows its roles before its first page and keeps them when
// cleared; room made ahead of pages (reserve) keeps every row readable.
TEST(RecordListModel, AnEmptyListKeepsItsKindAndRoles)
{
    RecordListModel model;
    model.append(QList<Tag>{}); // declared: the kind, no rows
    EXPECT_EQ(model.count(), 0);
    EXPECT_TRUE(model.roleNames().values().contains("label"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int page = 0; page < 40; ++page) {
            model.reserve(page % 7); // any amount, before or after the pages already held
            model.append(QList<Tag>{{QStringLiteral("t%1").arg(page), page}});
        }
        ASSERT_EQ(model.count(), 40);
        for (int row : {0, 39, 17, 16, 18})
            EXPECT_EQ(model.value(row, "weight").toLongLong(), row);
        model.clear();
        EXPECT_EQ(model.count(), 0);
        EXPECT_TRUE(model.roleNames().values().contains("label"));
        EXPECT_TRUE(model.records<Tag>().isEmpty());
    }
    // Per cycle: the first page of the empty list is a reset, the others
    // inserts; the clear is a reset.
    EXPECT_EQ(reset.count(), 4);
    EXPECT_EQ(inserted.count(), 78);
}

// Nested records, lists of records and JSON values read by role and by name
// give the record's own values, the same on every read.
TEST(RecordListModel, NestedRolesReadTheRecordsValues)
{
    const Sample s = Sample::fromMap(full());
    RecordListModel model;
    model.append(QList<Sample>{s});
    model.append(QList<Sample>{s, s});
    const auto roles = model.roleNames();
    for (int row = 0; row < 3; ++row) {
        for (const char* name : {"main", "extra", "tags", "values", "meta", "anything", "id", "day"}) {
            SCOPED_TRACE(std::string(name) + " row " + std::to_string(row));
            const QVariant expected = s.value(QString::fromLatin1(name));
            const QModelIndex at = model.index(row);
            EXPECT_EQ(model.data(at, roles.key(name)), expected);
            EXPECT_EQ(model.data(at, roles.key(name)), expected); // kept value
            EXPECT_EQ(model.value(row, QString::fromLatin1(name)), expected);
        }
        EXPECT_EQ(model.get(row), rec::toVariantMap(s));
    }
    EXPECT_EQ(model.value(1, "main").toMap().value("label").toString(), "a");
    EXPECT_EQ(model.value(2, "tags").toList().at(1).toMap().value("weight").toLongLong(), 3);
    EXPECT_EQ(model.data(model.index(0), Qt::UserRole + 1000), QVariant());
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole), QVariant());
    EXPECT_EQ(model.value(0, "__v"), QVariant());
}

// A long list handed to a view a part at a time: appends come in while there
// is room, the limit brings in the rest, and a changed source shows anew.
TEST(FirstRowsModel, ShowsTheFirstRowsAndFollowsTheSource)
{
    RecordListModel source;
    FirstRowsModel first;
    first.setLimit(3);
    first.setSource(&source);
    EXPECT_EQ(first.count(), 0);
    EXPECT_TRUE(first.complete());

    QSignalSpy inserted(&first, &QAbstractItemModel::rowsInserted);
    source.append(QList<Tag>{{"t0", 0}, {"t1", 1}});
    EXPECT_EQ(first.count(), 2);
    source.append(QList<Tag>{{"t2", 2}, {"t3", 3}, {"t4", 4}});
    EXPECT_EQ(first.count(), 3); // only up to the limit
    EXPECT_FALSE(first.complete());
    const int label = first.roleNames().key("label");
    EXPECT_EQ(first.data(first.index(2), label).toString(), "t2");
    EXPECT_EQ(first.data(first.index(3), label), QVariant()); // not shown yet

    inserted.clear();
    first.setLimit(10);
    ASSERT_EQ(inserted.count(), 1); // the rest in one insert after those shown
    EXPECT_EQ(inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(inserted.first().at(2).toInt(), 4);
    EXPECT_TRUE(first.complete());

    // A next page beyond the limit: nothing more is shown, but the view
    // learns that more is there.
    first.setLimit(5);
    QSignalSpy more(&first, &FirstRowsModel::completeChanged);
    source.append(QList<Tag>{{"t5", 5}});
    EXPECT_EQ(first.count(), 5);
    EXPECT_FALSE(first.complete());
    EXPECT_GE(more.count(), 1);

    first.setLimit(1);
    EXPECT_EQ(first.count(), 1);
    source.setRecords(QList<Tag>{{"n0", 0}, {"n1", 1}});
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(first.data(first.index(0), label).toString(), "n0");
    source.clear();
    EXPECT_EQ(first.count(), 0);

    // A list that goes before the view reading it leaves no rows behind.
    auto gone = std::make_unique<RecordListModel>();
    gone->append(QList<Tag>{{"g0", 0}});
    first.setSource(gone.get());
    EXPECT_EQ(first.count(), 1);
    gone.reset();
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(first.rowCount(), 0);
    EXPECT_EQ(first.source(), nullptr);
}
