// The pure rules behind the check-in actions, the clinic OPD queue, the OPD
// register and the repeat bill: tables of cases, no service.
#include "lockedFiles/repeatBill.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/modules/clinicOpd/ClinicOpdController.h"
#include "v1/modules/opdRegister/OpdRegisterController.h"

#include <gtest/gtest.h>

using json::Json;

namespace {

// Turns a query or body into its written JSON text, so one string comparison covers the key order,
// the nesting and the difference between 0 and "0" as well as the values. Reordering keys in a
// builder therefore fails these tests even when the meaning is unchanged.
std::string where(const Json& w)
{
    return json::write(w);
}

} // namespace

// Each row runs one bill through repeatBill::calculate. Medicine is cost times days divided by the
// unit, the charge takes off the discount and adds the extra charges, and the balance is previous
// plus charge minus paid. First row: 100 * 15 / 15 = 100, less 10% is 90, plus the previous 50
// gives 140.
TEST(V1OpdRules, repeatBillTable)
{
    struct Case {
        double cost;
        qint64 days, unit;
        double discount, additional;
        // The remark replaces the words "Additional Charges" in the description. When it is empty
        // the default words are used, and with no extra charge that part is left out altogether.
        const char* remarks;
        // A negative previous balance is a credit that lowers what is owed: -20 + 325.5 - 100 =
        // 205.5 in the Courier row.
        double previous, paid;
        double medicine, charge, balance;
        const char* label;
        const char* description;
    };
    const Case cases[] = {
        {100, 15, 15, 10, 0, "", 50, 0, 100, 90, 140, "Medicine Total with 10.0% Discount @ 10.0",
            "REPEAT PHARMACY TOTAL [Medicine Charges : 100.0 - Discount Amount : 10.0]"},
        {30, 10, 1, 0, 0, "", 0, 0, 300, 300, 300, "Medicine Total", "REPEAT PHARMACY TOTAL [Medicine Charges : 300.0]"},
        {30, 10, 1, 0, 50, "", 0, 350, 300, 350, 0, "Medicine Total",
            "REPEAT PHARMACY TOTAL [Medicine Charges : 300.0 + Additional Charges : 50.0]"},
        {30, 10, 1, 0, 25.5, "Courier", -20, 100, 300, 325.5, 205.5, "Medicine Total",
            "REPEAT PHARMACY TOTAL [Medicine Charges : 300.0 + Courier : 25.5]"},
        // A unit below 1 counts as 1; days not a multiple bill by real division.
        {70, 10, 7, 0, 0, "", 0, 0, 100, 100, 100, "Medicine Total", "REPEAT PHARMACY TOTAL [Medicine Charges : 100.0]"},
        {25, 3, 0, 12.5, 0, "", 0, 0, 75, 65.62, 65.62, "Medicine Total with 12.5% Discount @ 9.38",
            "REPEAT PHARMACY TOTAL [Medicine Charges : 75.0 - Discount Amount : 9.38]"},
    };
    for (const Case& c : cases) {
        repeatBill::Input in;
        in.costPerDay = c.cost;
        in.medicineDays = c.days;
        in.daysUnit = c.unit;
        in.discountPercent = c.discount;
        in.additionalCharges = c.additional;
        in.additionalRemarks = QString::fromUtf8(c.remarks);
        in.previousBalance = c.previous;
        in.paidAmount = c.paid;
        const repeatBill::Result r = repeatBill::calculate(in);
        // Names the failing row in the test output, since all rows share the same assertions.
        SCOPED_TRACE(c.description);
        EXPECT_DOUBLE_EQ(r.medicineCharges, c.medicine);
        // The tolerance matters for the last row: 12.5% of 75 is 9.375, so an unrounded charge is
        // 65.625 while the table says 65.62. Half a paisa of difference passes here, but the
        // balance below is compared as an exact double and has to come out as 65.62.
        EXPECT_NEAR(r.repeatCharge, c.charge, 0.006);
        EXPECT_DOUBLE_EQ(r.currentBalance, c.balance);
        EXPECT_EQ(r.medicineTotalLabel.toStdString(), c.label);
        EXPECT_EQ(r.description.toStdString(), c.description);
    }
}

// Checks the toggle between waiting and checked in: PENDING and CHECKIN lead to each other, and
// the other two states refuse the action.
TEST(V1OpdRules, clinicOpdSwitchByState)
{
    struct Case {
        const char* state;
        bool allowed;
        const char* ok;
        // Stays empty when the switch is refused, so allowed has to be looked at before this is
        // used as a status; the label is still "Check-In" in those rows.
        const char* next;
        // True only on the way into CHECKIN. Going back to PENDING takes no new number.
        bool token;
    };
    const Case cases[] = {
        {"PENDING", true, "Check-In", "CHECKIN", true},
        {"CHECKIN", true, "Remove-Check-In", "PENDING", false},
        // A visit with the doctor is never sent back to the queue with token 0.
        {"CABIN", false, "Check-In", "", false},
        {"CHECKOUT", false, "Check-In", "", false},
    };
    for (const Case& c : cases) {
        const v1::OpdSwitch s = v1::dynamic_utils::clinicOpdSwitch(QString::fromLatin1(c.state));
        SCOPED_TRACE(c.state);
        EXPECT_EQ(s.allowed, c.allowed);
        EXPECT_EQ(s.okLabel.toStdString(), c.ok);
        EXPECT_EQ(s.newStatus.toStdString(), c.next);
        EXPECT_EQ(s.takesToken, c.token);
    }
    // Undoing a check-in writes token 0 along with the status, which puts the visit back among
    // those without a number. The visit id travels in useUpdateWhere, while useWhere stays empty.
    const Json body = v1::dynamic_utils::opdSwitchBody(QStringLiteral("v1"), QStringLiteral("PENDING"), 0);
    EXPECT_EQ(json::write(body),
        R"({"useModel":"Appointment","useWhere":{},"useMessage":"Appointment Info","useData":{"appStatus":"PENDING","checkInNumber":0},"useUpdateWhere":"v1","skipMiddleWare":true})");
}

// Token 0 stands for "no number yet", so the next token is the last one plus 1 and starts at 1. No
// earlier visit, a stored 0 and a record lacking the field all give 1, and a last token of 7 gives
// 8.
TEST(V1OpdRules, nextTokenNeverZero)
{
    EXPECT_EQ(v1::dynamic_utils::nextToken(std::nullopt), 1);
    EXPECT_EQ(v1::dynamic_utils::nextToken(Json{{"checkInNumber", 0}}), 1);
    EXPECT_EQ(v1::dynamic_utils::nextToken(Json{{"checkInNumber", 7}}), 8);
    EXPECT_EQ(v1::dynamic_utils::nextToken(Json{{"_id", "x"}}), 1);
    // The descending sort puts the day's highest token first, which is the record nextToken needs.
    EXPECT_EQ(where(v1::dynamic_utils::lastTokenQuery(QStringLiteral("2026-12-14"))),
        R"({"useModel":"Appointment","useWhere":{"$and":[{"appointDate":"2026-12-14"},{"status":1}]},"useSort":{"checkInNumber":-1}})");
    // Looks for another active visit on the same day holding token 5. The $ne clause leaves out
    // the visit itself, which would otherwise be reported as its own clash.
    EXPECT_EQ(where(v1::dynamic_utils::tokenClashQuery(QStringLiteral("2026-12-14"), 5, QStringLiteral("b"))),
        R"({"useModel":"Appointment","useWhere":{"$and":[{"appointDate":"2026-12-14"},{"status":1},{"checkInNumber":5},{"_id":{"$ne":"b"}}]},"useSort":{"_id":1}})");
}

TEST(V1OpdRules, appointmentLookupsAndChronicChoices)
{
    // With the flag false the lookup wants entry type "en" and also requires that payment and
    // pharmacy are both still open.
    EXPECT_EQ(where(v1::dynamic_utils::pendingAppointmentQuery(QStringLiteral("m1"), QStringLiteral("2026-12-14"), false)),
        R"({"useModel":"Appointment","useSort":{"appointDate":-1},"useMessage":"Appointment Info","useWhere":{"$and":[{"patient":"m1"},{"appointDate":{"$gte":"2026-12-14"}},{"isPaymentDone":false},{"isPharmacyDone":false},{"status":1},{"entryType":"en"},{"appStatus":"PENDING"}]}})");
    // With the flag true the entry type becomes "case" and the two "done" conditions disappear;
    // the patient, date and status conditions stay the same.
    EXPECT_EQ(where(v1::dynamic_utils::pendingAppointmentQuery(QStringLiteral("m1"), QStringLiteral("2026-12-14"), true)),
        R"({"useModel":"Appointment","useSort":{"appointDate":-1},"useMessage":"Appointment Info","useWhere":{"$and":[{"patient":"m1"},{"appointDate":{"$gte":"2026-12-14"}},{"status":1},{"entryType":"case"},{"appStatus":"PENDING"}]}})");
    // The flag adds the BASIC PANEL choice in front of the usual three, so every later choice
    // moves down by one. Its 1,000 price comes from neither argument; 2500 and 5000 price the
    // basic and advance chronic choices.
    const auto panel = v1::dynamic_utils::makeChronicOptions(true, 2500, 5000);
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(panel.size(), 4);
    EXPECT_EQ(panel[0].first.toStdString(), "BASIC PANEL");
    EXPECT_EQ(panel[0].second.toStdString(), "YES - BASIC PANEL - ₹1,000");
    EXPECT_EQ(panel[2].second.toStdString(), "YES - ADVANCE CHRONIC - ₹5,000");
    const auto plain = v1::dynamic_utils::makeChronicOptions(false, 2500, 5000);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0].second.toStdString(), "YES - BASIC CHRONIC - ₹2,500");
    EXPECT_EQ(plain[2].first.toStdString(), "NO");
}

// The body is compared as text, so its key order is part of the check. The full-day or half-day
// flag picks both the limit and the start time from the patient's category.
TEST(V1OpdRules, checkInBodyKeepsItsOrder)
{
    v1::MemberInfo m;
    m.id = QStringLiteral("m1");
    m.cabin = QStringLiteral("s1");
    m.patientCategory.id = QStringLiteral("c1");
    m.patientCategory.categoryName = QStringLiteral("General");
    m.patientCategory.fullDayLimit = 40;
    m.patientCategory.fullDayStart = QStringLiteral("09:00");
    m.patientCategory.halfDayLimit = 20;
    m.patientCategory.halfDayStart = QStringLiteral("09:30");
    // appointTime is the category's 09:00 start, whereas the 10:05 passed in goes to checkIn.
    EXPECT_EQ(where(v1::dynamic_utils::patientCheckInBody(m, false, QStringLiteral("2026-12-14"), QStringLiteral("CHECKIN"),
                  QStringLiteral("10:05"), true, false, QStringLiteral("919876512345"))),
        R"({"skipMiddleWare":true,"memberId":"m1","patientCategory":"c1","patientCategoryName":"General","useDayLimit":40,"patientCabin":"s1","appointDate":"2026-12-14","appointTime":"09:00","checkIn":"10:05","appStatus":"CHECKIN","isTCheckIn":true,"sendWhatsApp":false,"whatsAppNumber":"919876512345"})");
    // The half-day call for a pending visit: the limit and time switch to 20 and 09:30, and
    // checkIn is sent as an empty string although 10:05 was passed.
    const Json half = v1::dynamic_utils::patientCheckInBody(m, true, QStringLiteral("2026-12-19"), QStringLiteral("PENDING"),
        QStringLiteral("10:05"), false, true, QString());
    EXPECT_EQ(half.at("useDayLimit"), 20);
    EXPECT_EQ(half.at("appointTime"), "09:30");
    EXPECT_EQ(half.at("checkIn"), "");
}

// Visits with a token come before those without, and each group keeps its incoming order. Amit
// with token 3 stays ahead of Sunita with token 1, so this step does not sort by number.
TEST(V1OpdRules, queueOrderAndSearch)
{
    auto visit = [](const char* name, const char* favour, const char* regNo, qint64 token) {
        v1::Appointment a;
        a.patient.memberName = QString::fromLatin1(name);
        a.patient.memberFavourName = QString::fromLatin1(favour);
        a.patient.regNo = QString::fromLatin1(regNo);
        a.checkInNumber = token;
        return a;
    };
    const QList<v1::Appointment> visits{visit("Rina", "Baldev", "A-1", 0), visit("Amit", "Suresh", "A-2", 3),
        visit("Neha", "Rohit", "A-3", 0), visit("Sunita", "Ram", "A-4", 1)};
    auto names = [](const QList<v1::Appointment>& list) {
        QStringList out;
        for (const auto& a : list)
            out << a.patient.memberName;
        return out.join(u',').toStdString();
    };
    // An empty search keeps every visit.
    EXPECT_EQ(names(v1::ClinicOpdController::arrangeQueue(visits, {})), "Amit,Sunita,Rina,Neha");
    // The three texts are joined without separators: "ab" spans name and favour.
    EXPECT_EQ(names(v1::ClinicOpdController::arrangeQueue(visits, QStringLiteral("AB"))), "Rina");
    // Matches all four through the registration number, ignoring case, and the token grouping
    // still applies to the matches.
    EXPECT_EQ(names(v1::ClinicOpdController::arrangeQueue(visits, QStringLiteral("a-"))), "Amit,Sunita,Rina,Neha");
    EXPECT_EQ(names(v1::ClinicOpdController::arrangeQueue(visits, QStringLiteral("zz"))), "");
    // The same day at both ends still produces both bounds.
    EXPECT_EQ(where(v1::ClinicOpdController::queueWhere(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), QStringLiteral("s1"))),
        R"({"$and":[{"$and":[{"appointDate":{"$gte":"2026-12-14"}},{"appointDate":{"$lte":"2026-12-14"}}]},{"cabin":"s1"},{"$or":[{"appStatus":"PENDING"},{"appStatus":"CHECKIN"},{"appStatus":"CABIN"}]},{"status":1}]})");
    // Without a start date the whole date clause is dropped, even though an end date is given, and
    // an empty cabin drops its clause too.
    EXPECT_EQ(where(v1::ClinicOpdController::queueWhere({}, QStringLiteral("2026-12-14"), {})),
        R"({"$and":[{"$or":[{"appStatus":"PENDING"},{"appStatus":"CHECKIN"},{"appStatus":"CABIN"}]},{"status":1}]})");
}

// Each filter adds its clause only when filled. Shift "160000" means times from 0 up to that value
// and "160001" means from that value to 235959, so the two shifts meet without overlapping. An
// empty start date removes both date bounds but leaves the shift in force.
TEST(V1OpdRules, registerWhereByFilters)
{
    struct Case {
        const char* from;
        const char* to;
        const char* cabin;
        const char* shift;
        const char* where;
    };
    const Case cases[] = {
        {"2026-12-01", "2026-12-14", "", "",
            R"({"$and":[{"$and":[{"transDate":{"$gte":"2026-12-01"}},{"transDate":{"$lte":"2026-12-14"}}]},{"transType":"Credit"},{"status":1}]})"},
        {"2026-12-01", "2026-12-14", "s1", "160000",
            R"({"$and":[{"$and":[{"transDate":{"$gte":"2026-12-01"}},{"transDate":{"$lte":"2026-12-14"}},{"transTime":{"$gte":0}},{"transTime":{"$lte":160000}}]},{"paySortId":"s1"},{"transType":"Credit"},{"status":1}]})"},
        {"2026-12-01", "2026-12-14", "", "160001",
            R"({"$and":[{"$and":[{"transDate":{"$gte":"2026-12-01"}},{"transDate":{"$lte":"2026-12-14"}},{"transTime":{"$gte":160001}},{"transTime":{"$lte":235959}}]},{"transType":"Credit"},{"status":1}]})"},
        {"", "2026-12-14", "", "160001",
            R"({"$and":[{"$and":[{"transTime":{"$gte":160001}},{"transTime":{"$lte":235959}}]},{"transType":"Credit"},{"status":1}]})"},
        {"", "", "", "", R"({"$and":[{"transType":"Credit"},{"status":1}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(where(v1::OpdRegisterController::registerWhere(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                      QString::fromLatin1(c.cabin), QString::fromLatin1(c.shift))),
            c.where);
    // Spaces become underscores and the "@" is dropped, so the two spaces around it leave a double
    // underscore.
    EXPECT_EQ(v1::OpdRegisterController::exportName(QStringLiteral("OPD Register @ All"), QStringLiteral("2026-12-13"),
                  QStringLiteral("2026-12-13"))
                  .toStdString(),
        "OPD_Register__All_13-Dec-2026_to_13-Dec-2026");
}

TEST(V1OpdRules, spreadsheetRowsAndTotals)
{
    v1::PaymentMethods cash;
    cash.id = QStringLiteral("p1");
    cash.methodName = QStringLiteral("Cash");
    v1::PaymentMethods upi;
    upi.id = QStringLiteral("p2");
    upi.methodName = QStringLiteral("UPI");
    // Builds one payment; every entry shares the same member details apart from the name, so the
    // expected rows differ only in day, amount, method and name.
    auto entry = [&](const char* day, double amount, const v1::PaymentMethods& method, const char* name) {
        v1::PaymentTransaction e;
        e.transDate = DateTime::utc(QDate::fromString(QString::fromLatin1(day), Qt::ISODate));
        e.transAmount = amount;
        e.transPaymentMethod = method;
        v1::MemberId m;
        m.memberName = QString::fromLatin1(name);
        m.memberFavourOf = QStringLiteral("S/O");
        m.memberFavourName = QStringLiteral("Ram Lal");
        m.regNo = QStringLiteral("A-1");
        m.memberTehsil = QStringLiteral("Khanna");
        m.memberDistrict = QStringLiteral("Ludhiana");
        m.memberDob = DateTime::utc(QDate(1990, 12, 20));
        e.memberId = m;
        return e;
    };
    // Today is passed in so that ages do not depend on the clock. Born on 20 December 1990, the
    // member has not yet had the 2026 birthday on the 14th and is 35, not 36.
    const QDate today(2026, 12, 14);
    // An empty register: title, header, separator, TOTAL 0 and one row per method.
    const auto empty = v1::OpdRegisterController::buildSheet({}, QStringLiteral("OPD Register @ All"), QStringLiteral("2026-12-14"),
        QStringLiteral("2026-12-14"), {cash, upi}, today);
    ASSERT_EQ(empty.rows.size(), 6);
    // The " @ " of the title is shown as " - " in the sheet.
    EXPECT_EQ(empty.rows[0], (QVariantList{QString(), QString(), QStringLiteral("OPD Register - All")}));
    EXPECT_EQ(empty.rows[1].value(2).toString().toStdString(), "14-Dec-2026 to 14-Dec-2026");
    EXPECT_EQ(empty.rows[3].value(1).toString().toStdString(), "TOTAL");
    EXPECT_EQ(empty.rows[3].value(5).toDouble(), 0.0);
    EXPECT_EQ(empty.rows[4].value(2).toString().toStdString(), "Cash");
    EXPECT_EQ(empty.count, 0);

    // Two days: numbers start again at 1 each day; an entry outside the range
    // counts only in its method's total.
    const QList<v1::PaymentTransaction> entries{entry("2026-12-13", 500, cash, "Amit"), entry("2026-12-13", 250.5, upi, "Neha"),
        entry("2026-12-14", 1000, cash, "Rina"), entry("2026-12-20", 99, upi, "Later")};
    const auto s = v1::OpdRegisterController::buildSheet(entries, QStringLiteral("OPD Register @ Dr. Anil Mehra"),
        QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14"), {cash, upi}, today);
    // The 20 December entry is outside the range, so the count is 3 and the grand total is 500 +
    // 250.5 + 1000 = 1750.5. The UPI row still includes its 99 (250.5 + 99 = 349.5), so the method
    // rows add up to more than the grand total.
    EXPECT_EQ(s.count, 3);
    EXPECT_DOUBLE_EQ(s.grandTotal, 1750.5);
    // Flattens the sheet to text for one comparison. Cells holding a double get a "d" suffix, so
    // an amount written as text instead of a number would fail.
    QStringList flat;
    for (const QVariantList& row : s.rows) {
        QStringList cells;
        for (const QVariant& c : row)
            cells << (c.typeId() == QMetaType::Double ? QStringLiteral("%1d").arg(c.toDouble()) : c.toString());
        flat << cells.join(u'|');
    }
    const QStringList expected{
        QStringLiteral("||OPD Register - Dr. Anil Mehra"),
        QStringLiteral("||13-Dec-2026 to 14-Dec-2026|Age|Tehsil - District|Payment|Mode"),
        QStringLiteral("|13-Dec-2026|||||"),
        QStringLiteral("1|A-1|Amit S/O Ram Lal|35 Yrs|Khanna | Ludhiana|500d|Cash"),
        QStringLiteral("2|A-1|Neha S/O Ram Lal|35 Yrs|Khanna | Ludhiana|250.5d|UPI"),
        QStringLiteral("||DAY TOTAL|||750.5d|"),
        QStringLiteral("|14-Dec-2026|||||"),
        QStringLiteral("1|A-1|Rina S/O Ram Lal|35 Yrs|Khanna | Ludhiana|1000d|Cash"),
        QStringLiteral("||DAY TOTAL|||1000d|"),
        QStringLiteral("||||||"),
        QStringLiteral("|TOTAL||||1750.5d|"),
        QStringLiteral("||Cash|1500d|||"),
        QStringLiteral("||UPI|349.5d|||"),
    };
    EXPECT_EQ(flat.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // The serial number needs its own type check, because the flattened text shows "1" for a
    // number and for a string alike. Row 3 is the first entry, after the title, the header and the
    // day row.
    EXPECT_EQ(s.rows[3].value(0).typeId(), QMetaType::LongLong);
}
