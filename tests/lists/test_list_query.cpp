// The list query grammar, the form page arguments, the form container and
// the record helpers: pure logic, no service.
#include "crash/CrashReporter.h"
#include "dataModels/single_value.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/tabbedListController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using json::Json;
using namespace listQuery;

namespace {
// The tests compare this text instead of the Json values, so a change in key order fails them as
// well as a change in content.
std::string text(const Json& j)
{
    return json::write(j);
}
} // namespace

TEST(ListQuery, TemplateAndBodyKeepTheirKeysInOrder)
{
    const Json t = listTemplate("SingleValue", "valueName", 30, "Patient Tags");
    EXPECT_EQ(text(t),
        R"({"useModel":"SingleValue","useWhere":{},"useSort":"valueName","useLimit":30,"useMessage":"Patient Tags"})");

    // listBody() fills the template's empty "useWhere" and puts "usePage" between the limit and
    // the message.
    const Json b = listBody(t, Where().active().build(), 30, 2);
    EXPECT_EQ(text(b),
        R"({"useModel":"SingleValue","useWhere":{"status":1},"useSort":"valueName","useLimit":30,"usePage":2,"useMessage":"Patient Tags"})");

    // A later body built from the last one sent (the template after a request).
    const Json again = listBody(b, Where().active().build(), 30, 3);
    // The input already held page 2. The new number replaces it, and the sort carries over, so a
    // sent body can serve as the template for the next one.
    EXPECT_EQ(again["usePage"], 3);
    EXPECT_EQ(again["useSort"], "valueName");
}

TEST(ListQuery, FiltersOnDifferentFieldsStandSideBySide)
{
    // Each condition becomes its own key in call order, and active() contributes "status":1. No
    // "$and" is needed while the keys differ.
    const Json w = Where()
                       .equals("valueType", "PATIENT_TAGS")
                       .equals("prescribedBy", "staff-1")
                       .active()
                       .build();
    EXPECT_EQ(text(w), R"({"valueType":"PATIENT_TAGS","prescribedBy":"staff-1","status":1})");
}

TEST(ListQuery, AndJoinsOnlyFiltersBuiltFromSeveralParts)
{
    // One search over several fields: its "$or" stands in the object itself.
    const Json one = Where().all(searchAny({"name", "regNo"}, "ram")).active().build();
    EXPECT_EQ(text(one),
        R"({"$or":[{"name":{"$regex":"ram","$options":"i"}},{"regNo":{"$regex":"ram","$options":"i"}}],"status":1})");

    // Two such searches are joined with "$and".
    const Json two = Where()
                         .all(searchAny({"name", "regNo"}, "ram"))
                         .all(searchAny({"contact.number", "whatsapp.number"}, "98"))
                         .active()
                         .build();
    // One object can't hold two "$or" keys, so both searches move into the "$and" array, while the
    // status condition stays beside it at the top level.
    ASSERT_TRUE(two.contains("$and"));
    EXPECT_EQ(two["$and"].size(), 2u);
    EXPECT_FALSE(two.contains("$or"));
    EXPECT_EQ(two["status"], 1);

    // A blank search adds nothing.
    EXPECT_EQ(text(Where().all(searchAny({"name"}, "   ")).active().build()), R"({"status":1})");
    // One field: a plain field filter.
    EXPECT_EQ(text(searchAny({"valueName"}, " Dia ")), R"({"valueName":{"$regex":"Dia","$options":"i"}})");
}

// What the user types goes into a "$regex" filter, so characters with a meaning in patterns must
// be escaped. Otherwise ".*" would match every record and an open bracket would be an invalid
// pattern.
TEST(ListQuery, SearchTextMatchesLiterally)
{
    struct Case {
        const char* typed;
        const char* sent;
    };
    // Spaces and letters outside ASCII pass through unchanged: "(91) 98+" gets backslashes before
    // the brackets and the plus, but not before the space.
    const Case cases[] = {
        {"a.b", R"(a\.b)"},
        {".*", R"(\.\*)"},
        {"(91) 98+", R"(\(91\) 98\+)"},
        {"$where^", R"(\$where\^)"},
        {"[x]{2}|y?", R"(\[x\]\{2\}\|y\?)"},
        {R"(back\slash)", R"(back\\slash)"},
        {"राम", "राम"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containsText(QString::fromUtf8(c.typed))["$regex"], c.sent) << c.typed;
    EXPECT_EQ(containsText("x")["$options"], "i");
}

TEST(ListQuery, DateRangeAndOperators)
{
    // The end date is stretched to the last millisecond of its day, so records from 31 March are
    // still inside the range. The calendar dates are written with "Z" as they stand, with no shift
    // from local time.
    EXPECT_EQ(text(dateRange(QDate(2024, 3, 1), QDate(2024, 3, 31))),
        R"({"$gte":"2024-03-01T00:00:00.000Z","$lte":"2024-03-31T23:59:59.999Z"})");
    EXPECT_EQ(text(inList(Json::array({"CHECKIN", "CABIN"}))), R"({"$in":["CHECKIN","CABIN"]})");
    // null and 0 are kept as distinct operands; neither is dropped as an empty value.
    EXPECT_EQ(text(notEqual(nullptr)), R"({"$ne":null})");
    EXPECT_EQ(text(notEqual(0)), R"({"$ne":0})");
}

TEST(ListQuery, SaveAndDeleteRequests)
{
    // The requests start from a list body that was already filled in, page and filter included,
    // and take the model and the message from it.
    const Json t = listBody(listTemplate("SingleValue", "valueName", 30, "Patient Tags"),
        Where().active().build(), 30, 1);

    // The reference "0" selects an insert, which sends POST and has no "useUpdateWhere". Another
    // reference, such as "abc" below, selects an update of that record.
    const Request insert = saveRequest(Edition::V2, t, Json{{"valueType", "PATIENT_TAGS"}, {"valueName", "X"}}, "0");
    EXPECT_EQ(insert.path, "general/insertOne");
    EXPECT_EQ(insert.method, "POST");
    EXPECT_EQ(insert.body["useModel"], "SingleValue");
    EXPECT_EQ(text(insert.body["useData"]), R"({"valueType":"PATIENT_TAGS","valueName":"X"})");
    EXPECT_FALSE(insert.body.contains("useUpdateWhere"));

    // The edition decides the first part of the path: "common/" for V1 here, "general/" for V2
    // above and below.
    const Request update = saveRequest(Edition::V1, t, Json::object(), "abc");
    EXPECT_EQ(update.path, "common/updateOne");
    EXPECT_EQ(update.method, "PUT");
    EXPECT_EQ(update.body["useUpdateWhere"], "abc");

    // Deleting is an update that sets "status" to 0. The record then no longer matches the
    // "status":1 condition that active() puts into list filters.
    const Request del = deleteRequest(Edition::V2, t, "abc");
    EXPECT_EQ(del.path, "general/updateOne");
    EXPECT_EQ(del.method, "PUT");
    EXPECT_EQ(text(del.body["useData"]), R"({"status":0})");
    EXPECT_EQ(del.body["useUpdateWhere"], "abc");
    EXPECT_EQ(del.body["skipMiddleWare"], true);
    EXPECT_EQ(del.body["isDelete"], true);
    EXPECT_EQ(del.body["useMessage"], "Patient Tags");
}

TEST(ListQuery, ReadPageIsStrict)
{
    // docs is reached through a pointer, so the answer is kept in a named variable while it is
    // read. The page `last` below comes from a temporary, and just its paging values are looked
    // at.
    const Json answer = Json::parse(R"({"message":"m","data":{"docs":[{"a":1}],"hasNextPage":true,"nextPage":3}})");
    const Page p = readPage(answer);
    ASSERT_NE(p.docs, nullptr);
    EXPECT_EQ(p.docs->size(), 1u);
    EXPECT_TRUE(p.hasNextPage);
    EXPECT_EQ(p.nextPage, 3);

    const Page last = readPage(Json::parse(R"({"data":{"docs":[],"hasNextPage":false}})"));
    EXPECT_FALSE(last.hasNextPage);
    EXPECT_FALSE(last.nextPage);

    // In order: no "data", "data" as an array, no "docs", "docs" as an object, the flag as text, a
    // promised next page without its number, and that number as 2.0 instead of an integer. Each
    // must throw; reading it as an empty last page would hide a broken answer.
    for (const char* bad : {
             R"({"message":"no data"})",
             R"({"data":[]})",
             R"({"data":{"hasNextPage":false}})",
             R"({"data":{"docs":{},"hasNextPage":false}})",
             R"({"data":{"docs":[],"hasNextPage":"yes"}})",
             R"({"data":{"docs":[],"hasNextPage":true}})",
             R"({"data":{"docs":[],"hasNextPage":true,"nextPage":2.0}})",
         })
        EXPECT_THROW(readPage(Json::parse(bad)), json::ReadError) << bad;

    // The message is read leniently, unlike the page: a number becomes its text and a missing
    // message becomes an empty string.
    EXPECT_EQ(answerMessage(Json::parse(R"({"message":"Saved"})")), "Saved");
    EXPECT_EQ(answerMessage(Json::parse(R"({"message":12})")), "12");
    EXPECT_EQ(answerMessage(Json::object()), "");
}

TEST(FormPageArguments, ReturnsAsCallBackSays)
{
    // Without "parentCallback": to the part before "?", with the tab as text.
    auto a = FormPageArguments::fromRouteArguments(
        {{"callBack", "/dashboard/general-notes?tab=0"}, {"formTitle", "Note Info"}, {"formMode", "EDIT"}});
    ASSERT_TRUE(a);
    // The callback is split at "?": the route loses its query, and "tab=0" comes back as the
    // argument tab with the text "0", not the number 0.
    EXPECT_EQ(a->returnRoute(), "/dashboard/general-notes");
    EXPECT_EQ(a->returnArguments(), (QVariantMap{{"tab", "0"}}));
    EXPECT_EQ(a->pageTitle(), "Edit Note Info");

    // With it: the route as given and those arguments.
    const QVariantMap parent{{"parentBase", "/v2-dashboard/all-patients"}, {"parentTab", 1}};
    auto b = FormPageArguments::fromRouteArguments(
        {{"callBack", "/v2-dashboard/all-patients/patient-media"}, {"parentCallback", parent}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->returnRoute(), "/v2-dashboard/all-patients/patient-media");
    // The parent's arguments come back unchanged, so parentTab is still the integer 1 and not
    // text.
    EXPECT_EQ(b->returnArguments(), parent);

    // No arguments at all: the page goes home.
    EXPECT_FALSE(FormPageArguments::fromRouteArguments({}));
}

TEST(FormPageArguments, DefaultsAndDeleteButton)
{
    auto a = FormPageArguments::fromRouteArguments({{"callBack", "/x?tab=1"}, {"showDelete", true}});
    ASSERT_TRUE(a);
    // With no "formTitle" the title is just the mode's prefix, trailing space included.
    EXPECT_EQ(a->pageTitle(), "New ");
    EXPECT_EQ(a->formMode, "NEW");
    EXPECT_EQ(a->formEditReference, "0");
    EXPECT_FALSE(a->autoHideMenu);
    EXPECT_FALSE(a->showsDelete()); // a flag set in "NEW" mode shows none

    // showsDelete() works from the current mode on each call, so changing formMode is enough to
    // make the flag set above count.
    a->formMode = "EDIT";
    EXPECT_TRUE(a->showsDelete());
}

TEST(FormPageArguments, RoundTripKeepsTheTemplateAndTheObjects)
{
    FormModel form;
    FormAction action([] {});
    FormPageArguments a;
    // formCallBack() appends the tab as a query, giving "...?tab=2", the same form that
    // returnArguments() takes apart at the end of this test.
    a.callBack = formCallBack("/v2-dashboard/master-medicine-tags", 2);
    a.formTitle = "Patient Tags";
    a.formMode = "EDIT";
    a.formFields = &form;
    a.saveButtonTrigger = &action;
    a.showDelete = true;
    a.fetchTab = listTemplate("SingleValue", Json{{"appointDate", -1}}, 30, "Patient Tags");
    a.formEditReference = "id7";

    const auto b = FormPageArguments::fromRouteArguments(a.toRouteArguments());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->callBack, "/v2-dashboard/master-medicine-tags?tab=2");
    // The arguments carry pointers to the form and the action, not copies, so the page that reads
    // them works on the caller's own objects.
    EXPECT_EQ(b->formFields.data(), &form);
    EXPECT_EQ(b->saveButtonTrigger.data(), &action);
    // The nested sort object and its negative number must survive the trip through the variant
    // map, since later requests are built from this template.
    EXPECT_EQ(b->fetchTab["useSort"]["appointDate"], -1);
    EXPECT_EQ(b->fetchTab["useLimit"], 30);
    EXPECT_EQ(b->formEditReference, "id7");
    EXPECT_EQ(b->returnArguments(), (QVariantMap{{"tab", "2"}}));
}

TEST(FormModel, ValidatesSavesAndReadsByName)
{
    FormModel form;
    QSignalSpy invalid(&form, &FormModel::invalidField);
    form.add({.name = "valueName", .value = QString(), .validators = {FormModel::required("Required")}});
    form.add({.name = "code",
        .value = "ab",
        .validators = {FormModel::minLength(3, "Too short"), FormModel::maxLength(5, "Too long")}});
    form.add({.name = "active", .kind = "switch", .value = true});
    form.add({.name = "kind", .kind = "radio", .value = "A", .options = {{"A", "First"}, {"B", "Second"}}});

    // Both text fields fail, "valueName" for being empty and "code" because "ab" has 2 of the 3
    // characters needed. Both get an error text, but the signal is sent once, for the first of
    // them.
    EXPECT_FALSE(form.validate(true));
    ASSERT_EQ(invalid.size(), 1);
    EXPECT_EQ(invalid.at(0).at(0).toString(), "valueName"); // the first invalid field
    EXPECT_TRUE(invalid.at(0).at(1).toBool());
    EXPECT_EQ(form.error("valueName"), "Required");
    EXPECT_EQ(form.error("code"), "Too short");

    // A shown error is checked again as the value changes.
    form.setValue("code", "abcdef");
    // No validate() call is needed here: setValue() alone replaces "Too short", because "abcdef"
    // has 6 characters and the limit is 5.
    EXPECT_EQ(form.error("code"), "Too long");
    form.setValue("code", "abcd");
    EXPECT_EQ(form.error("code"), "");
    form.setValue("valueName", "  ");
    // A value of blanks counts as empty for required().
    EXPECT_EQ(form.error("valueName"), "Required");
    form.setValue("valueName", "Diabetic");
    EXPECT_TRUE(form.validate());

    // Values are read after save, in field order.
    EXPECT_EQ(form.jsonValues(), Json::object());
    // save() takes a snapshot. jsonValues() and savedValue() read that snapshot, which is why the
    // result was an empty object before it and keeps "Diabetic" after the later change, while
    // value() gives the current input.
    form.save();
    form.setValue("valueName", "changed after save");
    EXPECT_EQ(text(form.jsonValues()), R"({"valueName":"Diabetic","code":"abcd","active":true,"kind":"A"})");
    EXPECT_EQ(form.savedValue("active"), QVariant(true));
    EXPECT_EQ(form.value("valueName"), QVariant("changed after save"));
    // A name that belongs to no field is reported by the return value.
    EXPECT_FALSE(form.setValue("unknown", 1));

    // The form is found by its key while it lives.
    EXPECT_EQ(FormModel::byKey(form.formKey()), &form);
    QString key;
    {
        // The key is copied out before the form is destroyed at the closing brace. The lookup must
        // then give null, not a pointer to the dead form.
        FormModel gone;
        key = gone.formKey();
    }
    EXPECT_EQ(FormModel::byKey(key), nullptr);
}

TEST(FormModel, NumericReadsFiniteNumbersAndLeavesEmptyToItsChoice)
{
    const QString message = "Value must be numeric.";
    // A validator returns an empty string when the value passes and its message when it doesn't.
    // The two variants differ just in how they treat empty input.
    const auto passes = FormModel::numeric(FormModel::EmptyPasses);
    const auto fails = FormModel::numeric(FormModel::EmptyFails);
    struct Case {
        const char* text;
        bool withEmptyPassing;
        bool withEmptyFailing;
    };
    // Blanks alone count as empty, and blanks around a number are ignored. Trailing letters as in
    // "12a" fail the whole text instead of yielding 12.
    const Case cases[] = {
        {"", true, false},
        {"  ", true, false},
        {"12", true, true},
        {" 12.5 ", true, true},
        {"-3", true, true},
        {"1e3", true, true},
        {"abc", false, false},
        {"12a", false, false},
        // Read as numbers by the conversion, but no amount is either.
        {"inf", false, false},
        {"-inf", false, false},
        {"nan", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(passes(QString(c.text)), c.withEmptyPassing ? QString() : message);
        EXPECT_EQ(fails(QString(c.text)), c.withEmptyFailing ? QString() : message);
    }
    // An unset variant follows the same choice as empty text, and a variant that already holds a
    // number passes without being typed as text.
    EXPECT_EQ(passes(QVariant()), QString());
    EXPECT_EQ(fails(QVariant()), message);
    EXPECT_EQ(fails(QVariant(250.5)), QString());
    EXPECT_EQ(FormModel::numeric(FormModel::EmptyFails, "Amount?")("x"), "Amount?");
}

TEST(RecordHelpers, ParseFailuresAreReportedAndGiveNothing)
{
    // The reporter is shared, so it may already hold reports from elsewhere; the test compares
    // against this count instead of expecting an absolute number.
    const auto before = crash::reporter().lastReports().size();
    const Json good = Json::parse(
        R"({"data":{"docs":[{"_id":"a","valueType":"T","valueName":"n","remarks":""}],"hasNextPage":false}})");
    const auto list = commonUtils::apiJsonHelper(&singleValueFromMap, good);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0).valueName, "n");

    // A record with a value of the wrong kind, a missing "docs", a missing "data".
    const Json wrongKind = Json::parse(R"({"data":{"docs":[{"_id":"a","valueType":"T","valueName":3,"remarks":""}]}})");
    // One bad record rejects the whole list; the caller gets nothing instead of a shortened list.
    EXPECT_FALSE(commonUtils::apiJsonHelper(&singleValueFromMap, wrongKind));
    EXPECT_FALSE(commonUtils::apiJsonHelper(&singleValueFromMap, Json::parse(R"({"data":{}})")));
    EXPECT_FALSE(commonUtils::apiSingleJsonHelper(&rec::parseOne<SingleValue>, Json::parse(R"({"message":"x"})")));
    // Three failed reads make three reports, which also shows that the successful read at the top
    // added none.
    EXPECT_EQ(crash::reporter().lastReports().size(), before + 3);

    const auto one = commonUtils::apiSingleJsonHelper(&rec::parseOne<SingleValue>,
        Json::parse(R"({"data":{"_id":"b","valueType":"T","valueName":"m","remarks":"r"}})"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->id, "b");

    // This helper takes the bare array of records, whereas the two helpers above take the whole
    // answer and look inside "data" themselves.
    const auto multi = commonUtils::apiMultiJsonHelper(listParserOf<SingleValue>(), good["data"]["docs"]);
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->size, 1);
}
