// The save bodies of the professional bills as tables: the charge and the
// payment that both the payment desk and the repeat prescription book, the
// desk's payment body and the repeat's body, each written out whole.
#include "dataModels/prescription_patient.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/paymentDeskRows.h"
#include "lockedFiles/repeatBill.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using json::Json;

// A fixed date and time, so the bodies can be compared as whole texts. The time is hours, minutes
// and seconds without separators.
const billCore::TransactionStamp stamp{QStringLiteral("2026-12-15"), QStringLiteral("090507")};

// The first line has no remark and the second has one, which covers both ways a remark can be
// written to JSON.
QList<paymentDesk::CalculationFactors> twoLines()
{
    return {{QStringLiteral("Consultation Charges"), 250.0, QStringLiteral("PLUS"), std::nullopt},
        {QStringLiteral("Additional Charges"), 40.0, QStringLiteral("PLUS"), QStringLiteral("Courier")}};
}

// The comparisons below are made on dumped text, so the order of keys and the form of numbers
// count: 250 has to appear as 250.0. A line without a remark is sent with an empty string, not
// null and not without the key.
const char* twoLinesJson = R"([{"title":"Consultation Charges","amount":250.0,"symbol":"PLUS","remarks":""},)"
                           R"({"title":"Additional Charges","amount":40.0,"symbol":"PLUS","remarks":"Courier"}])";

// Gives a missing object a text of its own, so that a table can expect "none" in the same column
// as a body.
std::string dumped(const std::optional<Json>& j)
{
    return j ? j->dump() : std::string("none");
}

// A finished visit with two medicines, used by the desk tests and the repeat tests. The staff ids
// differ between prescriber and bookedFor, so swapping the two would show in the repeat body.
// prescribedBy is left to the caller, because an absent one has to be sent as null.
PrescriptionAndPatient visitOf(std::optional<QString> prescribedBy)
{
    PrescriptionAndPatient v;
    v.id = QStringLiteral("visit1");
    v.patientId.id = QStringLiteral("pat1");
    v.patientId.name = QStringLiteral("Harpreet Kaur");
    v.prescriber = QStringLiteral("staff1");
    v.bookedFor = QStringLiteral("staff2");
    v.prescribedBy = std::move(prescribedBy);
    v.medicineNote = QStringLiteral("after food");
    Medicine a;
    a.typeId = QStringLiteral("t1");
    a.typeName = QStringLiteral("Pills");
    a.dosageDisplay = QStringLiteral("Pills");
    a.medicine = QStringLiteral("Arnica 30");
    a.dosage = QStringLiteral("4");
    a.posology = QStringLiteral("TDS");
    // The second medicine starts as a copy and keeps the dosageDisplay of the first. That is why
    // the expected JSON has "Pills" there beside the type name "Drops".
    Medicine b = a;
    b.typeId = QStringLiteral("t2");
    b.typeName = QStringLiteral("Drops");
    b.medicine = QStringLiteral("Nux Vomica 200");
    b.dosage = QStringLiteral("2");
    b.posology = QStringLiteral("OD");
    v.medicines = {a, b};
    return v;
}

// The charge is built whatever was paid, and its text is the same in each case. The payment exists
// only for an amount above zero: 0 and -5 give nothing, 0.5 gives a CREDIT.
TEST(BillTransactions, debitAlwaysCreditOnlyWhenPaid)
{
    struct Case {
        const char* name;
        double paid;
        // Only the payment carries this. When it is absent the key stays, with the value null.
        std::optional<QString> prescriber;
        // The payment's JSON, or "none" when there should be no payment. The word LINES in it is
        // replaced with twoLinesJson before the comparison.
        const char* credit;
    };
    const Case cases[] = {
        {"nothing paid: no payment", 0, QStringLiteral("staff1"), "none"},
        {"a negative amount is no payment", -5, QStringLiteral("staff1"), "none"},
        {"paid, with the prescriber", 500, QStringLiteral("staff1"),
            R"({"patientId":"pat1","transactionDate":"2026-12-15","transactionTime":"090507","amount":500.0,)"
            R"("remarks":"PAID AMOUNT FOR PHARMACY TOTAL","type":"CREDIT","source":"PAYMENT","paymentMethod":"cash1",)"
            R"("prescriber":"staff1","calculationFactors":LINES})"},
        {"paid, no prescriber: null", 0.5, std::nullopt,
            R"({"patientId":"pat1","transactionDate":"2026-12-15","transactionTime":"090507","amount":0.5,)"
            R"("remarks":"PAID AMOUNT FOR PHARMACY TOTAL","type":"CREDIT","source":"PAYMENT","paymentMethod":"cash1",)"
            R"("prescriber":null,"calculationFactors":LINES})"},
    };
    // The charge takes its amount from total, 290.5, and not from what was paid. It names no
    // payment method and no prescriber.
    const std::string debit = std::string(R"({"patientId":"pat1","transactionDate":"2026-12-15","transactionTime":"090507",)")
        + R"("amount":290.5,"remarks":"PHARMACY TOTAL","type":"DEBIT","source":"PRESCRIPTION","calculationFactors":)"
        + twoLinesJson + "}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        billCore::Transactions t;
        t.patientId = QStringLiteral("pat1");
        t.stamp = stamp;
        // The remark goes on the charge as it stands and on the payment after "PAID AMOUNT FOR ".
        // The source below is used for the charge alone; the payment has the source PAYMENT.
        t.remarks = QStringLiteral("PHARMACY TOTAL");
        t.source = QStringLiteral("PRESCRIPTION");
        t.total = 290.5;
        t.paid = c.paid;
        t.paymentMethod = QStringLiteral("cash1");
        t.prescriber = c.prescriber;
        t.lines = twoLines();
        EXPECT_EQ(billCore::debitData(t).dump(), debit);
        std::string credit = c.credit;
        // The 5 is the length of "LINES". Texts without that word, such as "none", stay as they
        // are.
        if (const auto at = credit.find("LINES"); at != std::string::npos)
            credit.replace(at, 5, twoLinesJson);
        EXPECT_EQ(dumped(billCore::creditData(t)), credit);
    }
}

// saveBody either returns a body or refuses with a message for the user. Each case changes a few
// form values of the same visit, which shows what each value adds to the body.
TEST(DeskSaveBody, bodiesAndRefusals)
{
    struct Case {
        const char* name;
        // Form values by field name. Medicine fields end in the position of the medicine in the
        // visit, counted from 0.
        QVariantMap values;
        // Whether the medicine rows are open for editing. It decides if the Medicine, Dosage and
        // Posology values are read at all.
        bool editing;
        const char* expected; // the body, or the refusal's text
    };
    // The medicine values equal those of visitOf, so with nothing else changed there is no edit to
    // send. Numbers are text, as typed in the form, and the cost per day is sent on in that very
    // form, "300.0".
    const QVariantMap base{{QStringLiteral("medicineDays"), QStringLiteral("30")},
        {QStringLiteral("costPerDay"), QStringLiteral("300.0")}, {QStringLiteral("paidAmount"), QStringLiteral("0")},
        {QStringLiteral("paymentMethod"), QString()}, {QStringLiteral("whatsAppOnBalanceUpdate"), false},
        {QStringLiteral("Medicine_0"), QStringLiteral("Arnica 30")}, {QStringLiteral("Dosage_0"), QStringLiteral("4")},
        {QStringLiteral("Posology_0"), QStringLiteral("TDS")}, {QStringLiteral("Medicine_1"), QStringLiteral("Nux Vomica 200")},
        {QStringLiteral("Dosage_1"), QStringLiteral("2")}, {QStringLiteral("Posology_1"), QStringLiteral("OD")}};
    // Works on a copy, so one case cannot affect the next. insert replaces the value of a name
    // that is already in the map.
    const auto with = [&base](std::initializer_list<std::pair<const char*, QVariant>> changes) {
        QVariantMap v = base;
        for (const auto& [name, value] : changes)
            v.insert(QString::fromLatin1(name), value);
        return v;
    };
    // The body is cut in two here because the WhatsApp number, when it is sent, stands between the
    // patient's name and the net balance.
    const std::string head = R"({"patientId":"pat1","patientName":"Harpreet Kaur",)";
    const std::string tail = R"("nowNetBalance":790.0,"appointId":"visit1","skipMiddleWare":true,)"
                             R"("patientInfo":{"billing.dayPrice":"300.0"},"appointmentData":)";
    // The amount is context.total, 290, while nowNetBalance in the tail is context.netBalance,
    // 790. The two different figures show if one is used in place of the other.
    const std::string debit = std::string(R"("debitData":{"patientId":"pat1","transactionDate":"2026-12-15",)")
        + R"("transactionTime":"090507","amount":290.0,"remarks":"PHARMACY TOTAL","type":"DEBIT","source":"PRESCRIPTION",)"
        + R"("calculationFactors":)" + twoLinesJson + "}";
    const std::string credit = std::string(R"("creditData":{"patientId":"pat1","transactionDate":"2026-12-15",)")
        + R"("transactionTime":"090507","amount":500.0,"remarks":"PAID AMOUNT FOR PHARMACY TOTAL","type":"CREDIT",)"
        + R"("source":"PAYMENT","paymentMethod":"cash1","prescriber":"staff1","calculationFactors":)" + twoLinesJson + "}";
    const std::string unmodified = R"({"medicineDays":"30","isPaymentDone":true},)";
    // One changed dosage sends the complete medicines list, not only the changed row, together
    // with the flag isMedicineModifiedAtPayment. The type fields come from the visit, since the
    // form has no values for them.
    const std::string modified =
        R"({"medicineDays":"30","medicines":[)"
        R"({"typeId":"t1","typeName":"Pills","dosageDisplay":"Pills","medicine":"Arnica 30","dosage":"6","posology":"TDS"},)"
        R"({"typeId":"t2","typeName":"Drops","dosageDisplay":"Pills","medicine":"Nux Vomica 200","dosage":"2","posology":"OD"}],)"
        R"("isMedicineModifiedAtPayment":true,"isPaymentDone":true},)";
    // The cases hold pointers into these four strings, so the strings must stay alive and
    // unchanged until the loop below has ended.
    const std::string bill = head + tail + unmodified + debit + "}";
    const std::string paidBill = head + tail + unmodified + debit + "," + credit + "}";
    const std::string informed = head + R"("whatsAppNumber":"919815012345",)" + tail + unmodified + debit + "}";
    const std::string edited = head + tail + modified + debit + "}";

    // Three rules are easy to break here. Text that differs only in upper or lower case is no
    // edit, so "ARNICA 30" sends no medicines. A medicine of blanks alone counts as empty. When
    // both the method and a medicine are missing, the message about the method is the one given.
    const Case cases[] = {
        {"nothing paid: the charge only", base, false, bill.c_str()},
        {"paid with a method: charge and payment",
            with({{"paidAmount", QStringLiteral("500")}, {"paymentMethod", QStringLiteral("cash1")}}), false, paidBill.c_str()},
        {"paid without a method", with({{"paidAmount", QStringLiteral("500")}}), false, "Payment Method Required"},
        {"WhatsApp ticked: the number goes", with({{"whatsAppOnBalanceUpdate", true}}), false, informed.c_str()},
        {"editing, nothing changed but case: no medicines",
            with({{"Medicine_0", QStringLiteral("ARNICA 30")}, {"Posology_1", QStringLiteral("od")}}), true, bill.c_str()},
        {"editing, a dosage changed: all medicines as typed", with({{"Dosage_0", QStringLiteral("6")}}), true, edited.c_str()},
        {"editing, a medicine emptied", with({{"Medicine_1", QStringLiteral("  ")}}), true, "Medicine fields cannot be empty"},
        {"not editing: an emptied row is not read", with({{"Medicine_1", QString()}}), false, bill.c_str()},
        {"the method is checked before the medicines",
            with({{"paidAmount", QStringLiteral("5")}, {"Medicine_1", QString()}}), true, "Payment Method Required"},
    };
    // The context holds what the form values do not: the number, the calculated amounts, the bill
    // lines and the stamp. It is built anew for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paymentDesk::SaveContext context;
        context.whatsAppNumber = QStringLiteral("919815012345");
        context.netBalance = 790;
        context.total = 290;
        context.medicineEditing = c.editing;
        context.lines = twoLines();
        context.stamp = stamp;
        const billCore::SaveOutcome out = paymentDesk::saveBody(visitOf(QStringLiteral("staff1")), c.values, context);
        // The body is compared when there is one, otherwise the refusal. An unexpected refusal
        // therefore shows its message in the failure instead of just a missing body.
        EXPECT_EQ(out.body ? out.body->dump() : out.refusal.toStdString(), std::string(c.expected));
    }
    // No WhatsApp number: nothing to inform, ticked or not.
    paymentDesk::SaveContext context;
    context.netBalance = 790;
    context.total = 290;
    context.lines = twoLines();
    context.stamp = stamp;
    // The context here has no whatsAppNumber, and the result has to equal the plain bill: the key
    // is left out and the save is not refused.
    EXPECT_EQ(dumped(paymentDesk::saveBody(visitOf(QStringLiteral("staff1")), with({{"whatsAppOnBalanceUpdate", true}}), context).body),
        bill);
}

// A repeat books a new visit copied from an old one, so its body holds a whole prescription next
// to the charge. Unlike the desk it sends the medicines even when nothing was changed.
TEST(RepeatSaveBody, bodiesAndRefusals)
{
    struct Case {
        const char* name;
        QVariantMap values;
        std::optional<QString> prescribedBy;
        const char* medicines; // the "medicines" sent, or the refusal's text
        // Whether a payment should follow the charge in the expected body. It has no effect on
        // cases that expect a refusal.
        bool credit;
    };
    // A method is already chosen although nothing is paid, so the cases without a payment show
    // that the amount alone decides, not the method.
    const QVariantMap base{{QStringLiteral("medicineDays"), QStringLiteral("30")}, {QStringLiteral("paidAmount"), QStringLiteral("0")},
        {QStringLiteral("paymentMethod"), QStringLiteral("cash1")}};
    // Adding medicine values is what makes the form count as having medicine rows; base has none.
    // The values differ from the visit in the first medicine's name and the second one's dosage.
    QVariantMap rows = base;
    rows.insert(QStringLiteral("Medicine_0"), QStringLiteral("Rhus Tox 1M"));
    rows.insert(QStringLiteral("Dosage_0"), QStringLiteral("4"));
    rows.insert(QStringLiteral("Posology_0"), QStringLiteral("TDS"));
    rows.insert(QStringLiteral("Medicine_1"), QStringLiteral("Nux Vomica 200"));
    rows.insert(QStringLiteral("Dosage_1"), QStringLiteral("3"));
    rows.insert(QStringLiteral("Posology_1"), QStringLiteral("OD"));
    // A single blank in the first row is enough for a refusal, while the second row stays filled
    // in.
    QVariantMap emptied = rows;
    emptied.insert(QStringLiteral("Medicine_0"), QStringLiteral(" "));
    QVariantMap paid = base;
    paid.insert(QStringLiteral("paidAmount"), QStringLiteral("500"));
    // A method made only of blanks is treated like none at all, so the paid amount of 500 is
    // refused.
    QVariantMap paidNoMethod = paid;
    paidNoMethod.insert(QStringLiteral("paymentMethod"), QStringLiteral("  "));

    const char* asSaved =
        R"([{"typeId":"t1","typeName":"Pills","dosageDisplay":"Pills","medicine":"Arnica 30","dosage":"4","posology":"TDS"},)"
        R"({"typeId":"t2","typeName":"Drops","dosageDisplay":"Pills","medicine":"Nux Vomica 200","dosage":"2","posology":"OD"}])";
    // The medicine, dosage and posology come from the form, the type fields from the visit's
    // medicine at the same position.
    const char* asTyped =
        R"([{"typeId":"t1","typeName":"Pills","dosageDisplay":"Pills","medicine":"Rhus Tox 1M","dosage":"4","posology":"TDS"},)"
        R"({"typeId":"t2","typeName":"Drops","dosageDisplay":"Pills","medicine":"Nux Vomica 200","dosage":"3","posology":"OD"}])";
    const Case cases[] = {
        {"no medicine rows on the form: the visit's medicines", base, QStringLiteral("staff1"), asSaved, false},
        {"medicine rows: as typed", rows, QStringLiteral("staff1"), asTyped, false},
        {"a medicine emptied", emptied, QStringLiteral("staff1"), "Medicine fields cannot be empty", false},
        {"paid: the payment too, prescriber null when none", paid, std::nullopt, asSaved, true},
        {"paid with a blank method", paidNoMethod, QStringLiteral("staff1"), "Payment Method Required", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repeatBill::SaveContext context;
        // The person booking the repeat is given by the context and not by the visit, so staff9
        // occurs nowhere in visitOf.
        context.bookedById = QStringLiteral("staff9");
        context.total = 290;
        context.lines = twoLines();
        context.stamp = stamp;
        const billCore::SaveOutcome out = repeatBill::saveBody(visitOf(c.prescribedBy), c.values, context);
        // After a refusal there is no body to compare. The medicines column then holds the
        // message, and the loop goes on to the next case.
        if (!out.body) {
            EXPECT_EQ(out.refusal.toStdString(), std::string(c.medicines));
            continue;
        }
        // Used twice: as prescribedBy in the prescription and as prescriber in the payment. The
        // prescription's own prescriber is a different field of the visit and remains staff1 even
        // when this is null.
        const std::string prescribedBy = c.prescribedBy ? "\"staff1\"" : "null";
        // The three visit times come from the stamp, with the seconds cut off: 090507 becomes
        // 09:05. The same stamp gives appDate and the transaction date, so the visit and its
        // charge fall on one day.
        std::string expected = std::string(R"({"skipMiddleWare":true,"repeatPrescription":{"patientId":"pat1",)")
            + R"("prescriber":"staff1","bookedById":"staff9","bookedFor":"staff2","appDate":"2026-12-15","entryType":"REPEAT",)"
            + R"("appStatus":"CHECKOUT","slotId":"00_00","checkIn":"09:05","cabinIn":"09:05","cabinOut":"09:05",)"
            + R"("isPaymentDone":true,"prescribedBy":)" + prescribedBy + R"(,"medicines":)" + c.medicines
            + R"(,"medicineDays":"30","medicineNote":"after food"},)"
            + R"("debitData":{"patientId":"pat1","transactionDate":"2026-12-15","transactionTime":"090507","amount":290.0,)"
            + R"("remarks":"REPEAT PHARMACY TOTAL","type":"DEBIT","source":"REPEAT_PRESCRIPTION","calculationFactors":)"
            + twoLinesJson + "}";
        // Added after the charge, since the order of keys counts in the text comparison. Its
        // remark is the repeat's own, "REPEAT PHARMACY TOTAL", after the same "PAID AMOUNT FOR "
        // as at the desk.
        if (c.credit)
            expected += std::string(R"(,"creditData":{"patientId":"pat1","transactionDate":"2026-12-15","transactionTime":"090507",)")
                + R"("amount":500.0,"remarks":"PAID AMOUNT FOR REPEAT PHARMACY TOTAL","type":"CREDIT","source":"PAYMENT",)"
                + R"("paymentMethod":"cash1","prescriber":)" + prescribedBy + R"(,"calculationFactors":)" + twoLinesJson + "}";
        expected += "}";
        EXPECT_EQ(out.body->dump(), expected);
    }
}

} // namespace

// The desk and the repeat build one set of bill fields; where they differ is
// the look alone: what an empty amount is told, the hint, the cells and
// whether the days may be changed.
TEST(BillFields, deskAndRepeatLooks)
{
    struct Case {
        const char* edition;
        // Makes the repeat turn down an empty additional charge, which the desk accepts, and
        // changes the message for the other two empty amounts.
        bool emptyFails;
        const char* hint;
        const char* paymentCell;
        bool editDays;
        // An empty string in these three columns means that no error is expected for that field.
        const char* emptyDays;   // the message for each amount left empty
        const char* emptyCharge;
        const char* emptyPaid;
    };
    const char* required = "This field cannot be empty.";
    const char* numeric = "Value must be numeric.";
    // At the desk the days and the paid amount are required, but an additional charge may stay
    // empty. In the repeat an empty amount gets the message for text that is not a number.
    const Case cases[] = {
        {"desk", false, "", "FourPart", false, required, "", required},
        {"repeat", true, "-", "TwoPart", true, numeric, numeric, numeric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // A new form for each edition, so values and errors of the first cannot show up in the
        // second.
        FormModel form;
        paymentDesk::BillFieldsLook look;
        // The day unit reaches three places: the label of the days, the label of the cost and the
        // check for multiples further down.
        look.dayUnit = 5;
        look.medicineDays = QStringLiteral("15");
        look.dayPrice = 12.5;
        look.editDays = c.editDays;
        look.editCost = false;
        look.emptyFails = c.emptyFails;
        look.hint = QString::fromUtf8(c.hint);
        look.paymentCell = QString::fromUtf8(c.paymentCell);
        look.methods = {{QStringLiteral("m1"), QStringLiteral("Cash")}, {QStringLiteral("m2"), QStringLiteral("UPI")}};
        // The second method is the default, so a form that simply took the first one would fail
        // the check below.
        look.defaultMethod = QStringLiteral("m2");
        // The fields are added before the summary, and the names checked next have to appear in
        // that order, with calculationSummary last.
        paymentDesk::addBillFields(form, look);
        paymentDesk::addBillSummary(form, &form);

        EXPECT_EQ(form.names(), (QStringList{"medicineDays", "costPerDay", "additionalCharges", "additionalRemarks",
                                    "paidAmount", "paymentMethod", "calculationSummary"}));
        EXPECT_EQ(form.label(QStringLiteral("medicineDays")), QStringLiteral("Medicine Days (Multiples of 5)"));
        EXPECT_EQ(form.label(QStringLiteral("costPerDay")), QStringLiteral("Cost for 5 Day(s)"));
        EXPECT_EQ(form.value(QStringLiteral("costPerDay")).toString(), QStringLiteral("12.5"));
        EXPECT_EQ(form.isEnabled(QStringLiteral("medicineDays")), c.editDays);
        // The cost is locked in both editions because editCost is false for both, whereas the days
        // follow the edition.
        EXPECT_FALSE(form.isEnabled(QStringLiteral("costPerDay")));
        EXPECT_EQ(form.hint(QStringLiteral("paidAmount")), QString::fromUtf8(c.hint));
        // The look's hint belongs to the amount only. In the repeat the paid amount shows "-"
        // while the method beside it shows none.
        EXPECT_EQ(form.hint(QStringLiteral("paymentMethod")), QString());
        for (const char* name : {"paidAmount", "paymentMethod"}) {
            // The cell is read through the model's data with its role, by way of the row that
            // indexOf finds for the field name.
            const QModelIndex at = form.index(form.indexOf(QString::fromUtf8(name)));
            EXPECT_EQ(form.data(at, FormModel::CellRole).toString(), QString::fromUtf8(c.paymentCell));
        }
        EXPECT_EQ(form.value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("m2"));
        EXPECT_EQ(form.options(QStringLiteral("paymentMethod")).size(), 2);
        EXPECT_EQ(form.extra(QStringLiteral("paidAmount"), QStringLiteral("actionTip")).toString(), QStringLiteral("Fill Balance"));
        EXPECT_EQ(form.component(QStringLiteral("calculationSummary")), QStringLiteral("qrc:/Quelvo/PaymentSummary.qml"));

        // Days not in the unit's multiples are refused in both.
        form.setValue(QStringLiteral("medicineDays"), QStringLiteral("7"));
        EXPECT_FALSE(form.validate());
        EXPECT_FALSE(form.error(QStringLiteral("medicineDays")).isEmpty());

        // The three amounts are emptied together and checked once. The result of validate is not
        // looked at, as the messages tell more: they show which field was refused and why. The
        // days' message must now be the one for an empty field, not the one left from 7.
        for (const char* name : {"medicineDays", "additionalCharges", "paidAmount"})
            form.setValue(QString::fromUtf8(name), QString());
        form.validate();
        EXPECT_EQ(form.error(QStringLiteral("medicineDays")), QString::fromUtf8(c.emptyDays));
        EXPECT_EQ(form.error(QStringLiteral("additionalCharges")), QString::fromUtf8(c.emptyCharge));
        EXPECT_EQ(form.error(QStringLiteral("paidAmount")), QString::fromUtf8(c.emptyPaid));
    }
}
