// Money, follow-ups, the home totals and rendered documents: patient_balance,
// transactions, all_transactions, pending_payments, all_tentative, homepage
// and pdf_buffer.
#include "RecordContract.h"
#include "Shapes.h"
#include "dataModels/all_tentative.h"
#include "dataModels/all_transactions.h"
#include "dataModels/homepage.h"
#include "dataModels/patient_balance.h"
#include "dataModels/pdf_buffer.h"
#include "dataModels/pending_payments.h"
#include "dataModels/transactions.h"

#include <gtest/gtest.h>

using namespace contract;
using json::Json;

TEST(PatientBalanceFile, KeyContract)
{
    // The braces fill a FileCase by position: fixture, isList, reader, shapes. isList is false and
    // goes together with oneReader, which wraps the single record in a list of one so that both
    // sorts of parser return the same type.
    checkKeyContract({"patient_balance.json", false, oneReader(&patientBalanceFromMap),
                      {{"", {kept("balance", Kind::Real), kept("eligibleFor", Kind::Record), kept("bookingFee", Kind::Real)}},
                       {"/eligibleFor", {kept("name", Kind::Text), kept("type", Kind::Text), kept("amount", Kind::Real)}}}});
    // The contract run works from key names and kinds; this second read pins actual fixture values
    // to the members they must land in.
    const PatientBalance b = patientBalanceFromMap(fixtureText("patient_balance.json"));
    EXPECT_EQ(b.balance, 450.0);
    EXPECT_EQ(b.eligibleFor.type, "re_consultation");
    EXPECT_EQ(b.eligibleFor.amount, 250.0);
    // Exact comparison of doubles holds here because 100.5, like the whole amounts above, has an
    // exact binary form.
    EXPECT_EQ(b.bookingFee, 100.5);
}

TEST(TransactionsFile, KeyContract)
{
    // Keys marked checked take part in the read checks but are not expected under their name in
    // the result. paymentMethod is OptRecord because a bill comes without one, while its own keys
    // are still described at "/paymentMethod" for the rows that have it.
    checkKeyContract({"transactions.json", true, listReader(&transactionsFromMap),
                      {{"",
                        {kept("_id", Kind::Text), checked("patientId", Kind::Text), kept("transactionDate", Kind::Date),
                         checked("transactionTime", Kind::Whole), kept("amount", Kind::Real), kept("remarks", Kind::Text),
                         kept("type", Kind::Text), checked("source", Kind::Text), kept("paymentMethod", Kind::OptRecord),
                         checked("prescriber", Kind::OptText), kept("calculationFactors", Kind::Records),
                         kept("profileImage", Kind::Text), checked("status", Kind::Whole)}},
                       {"/paymentMethod",
                        {kept("_id", Kind::Text), checked("valueType", Kind::Text), kept("valueName", Kind::Text),
                         checked("remarks", Kind::Text), checked("status", Kind::Whole)}},
                       {"/calculationFactors/0", calculationFactorsKeys()}}});
}

TEST(TransactionsFile, ReadsFixture)
{
    const QList<Transactions> list = transactionsFromMap(fixtureText("transactions.json"));
    // A failed ASSERT leaves the test at once, so the indexing of list[0] and list[1] below is
    // reached only with two rows present.
    ASSERT_EQ(list.size(), 2);
    const Transactions& bill = list[0];
    EXPECT_EQ(bill.type, "DEBIT");
    EXPECT_FALSE(bill.paymentMethod.has_value()); // a bill has no payment method
    // Has to come before the lines that index entries 2 and 1 of this list.
    ASSERT_EQ(bill.calculationFactors.size(), 3);
    EXPECT_EQ(bill.calculationFactors[2].symbol, "MINUS");
    EXPECT_EQ(bill.calculationFactors[1].amount, 300.5);
    const Transactions& paid = list[1];
    // Dereferencing an empty optional is undefined behaviour, so the presence check must stop the
    // test before valueName is read.
    ASSERT_TRUE(paid.paymentMethod.has_value());
    EXPECT_EQ(paid.paymentMethod->valueName, "Cash");
    EXPECT_EQ(paid.amount, 800.0);
    EXPECT_EQ(paid.profileImage, "1717571250000.jpeg");
    EXPECT_EQ(paid.calculationFactors.size(), 1);
}

TEST(AllTransactionsFile, KeyContract)
{
    // Close to the table of transactions.json but not interchangeable with it: here patientId is a
    // kept Record instead of a checked Text, paymentMethod is required, source and prescriber are
    // kept, and type and profileImage are only checked. A key changed in one table therefore needs
    // its own decision in the other.
    checkKeyContract({"all_transactions.json", true, listReader(&allTransactionsFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("patientId", Kind::Record), kept("transactionDate", Kind::Date),
                         checked("transactionTime", Kind::Whole), kept("amount", Kind::Real), kept("remarks", Kind::Text),
                         checked("type", Kind::Text), kept("source", Kind::Text), kept("paymentMethod", Kind::Record),
                         kept("prescriber", Kind::Text), kept("calculationFactors", Kind::Records),
                         checked("profileImage", Kind::Text), checked("status", Kind::Whole)}},
                       {"/patientId",
                        {kept("_id", Kind::Text), kept("regNo", Kind::Text), kept("name", Kind::Text),
                         kept("favourOf", Kind::Text), kept("favourName", Kind::Text), kept("dob", Kind::Date),
                         kept("address", Kind::Text)}},
                       {"/paymentMethod", {kept("_id", Kind::Text), kept("valueName", Kind::Text)}},
                       {"/calculationFactors/1", calculationFactorsKeys()}}});
    const QList<AllTransactions> rows = allTransactionsFromMap(fixtureText("all_transactions.json"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].patientId.regNo, "A-77");
    EXPECT_EQ(rows[1].paymentMethod.valueName, "UPI");
    EXPECT_EQ(rows[1].source, "PAYMENT_DESK");
    // Reads the same row whose patient and payment method are checked above, so nested records and
    // the list are seen to arrive together.
    EXPECT_EQ(rows[1].calculationFactors.size(), 3);
}

TEST(PendingPaymentsFile, KeyContract)
{
    // The vector type is spelled out because a bare braced list cannot be an operand of +.
    // patientShapes("/patientId") supplies the place "/patientId" itself and the ones beneath it,
    // so the first shape only has to name patientId as a Record.
    checkKeyContract({"pending_payments.json", true, listReader(&pendingPaymentsFromMap),
                      std::vector<Shape>{{"",
                                          {checked("totalDebit", Kind::Real), checked("totalCredit", Kind::Real),
                                           kept("balance", Kind::Real), kept("patientId", Kind::Record)}}}
                          + patientShapes("/patientId")});
    const QList<PendingPayments> rows = pendingPaymentsFromMap(fixtureText("pending_payments.json"));
    EXPECT_EQ(rows[1].balance, 1570.5);
    EXPECT_EQ(rows[1].patientId.name, "Asha Verma");
}

TEST(AllTentativeFile, KeyContract)
{
    // Both numbers use contactKeys here, although a full patient's whatsapp also has a status with
    // a default. Using the patient's table instead would demand a field that this record does not
    // offer.
    checkKeyContract({"all_tentative.json", true, listReader(&allTentativeFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("appDate", Kind::Date), kept("medicineDays", Kind::Whole),
                         kept("patientInfo", Kind::Record), kept("tentativeDate", Kind::Date)}},
                       {"/patientInfo",
                        {kept("regNo", Kind::Text), kept("name", Kind::Text), kept("favourOf", Kind::Text),
                         kept("favourName", Kind::Text), kept("contact", Kind::Record), kept("whatsapp", Kind::Record),
                         kept("prescriber", Kind::Text), kept("profileImage", Kind::Text), kept("address", Kind::Text)}},
                       {"/patientInfo/contact", contactKeys()},
                       {"/patientInfo/whatsapp", contactKeys()}}});
}

TEST(AllTentativeFile, TheWhatsappStatusIsNotRead)
{
    const QList<AllTentative> rows = allTentativeFromMap(fixtureText("all_tentative.json"));
    ASSERT_EQ(rows.size(), 2);
    // The second row's WhatsApp object carries a "status"; the first does not.
    EXPECT_EQ(rows[1].patientInfo.whatsapp.number, "9876543210");
    // Looks through the field map that views get, since a member that does not exist could not be
    // named in a test.
    EXPECT_FALSE(rows[1].patientInfo.value(u"whatsapp").toMap().contains("status"));
    EXPECT_EQ(rows[0].medicineDays, 7);
    EXPECT_EQ(rows[0].tentativeDate, DateTime::local(QDate(2024, 6, 13)));
    EXPECT_TRUE(rows[1].value(u"appDate").toDateTime().isValid());
}

TEST(HomePageFile, KeyContract)
{
    // "/visitGraph/2" is the third point of the graph, so the fixture must keep at least three;
    // the size check below expects exactly that many.
    checkKeyContract({"homepage.json", false, oneReader(&homePageFromMap),
                      {{"",
                        {kept("allPatients", Kind::Whole), kept("allPayments", Kind::Real), kept("allWaiting", Kind::Whole),
                         kept("visitGraph", Kind::Records)}},
                       {"/visitGraph/2", {kept("date", Kind::Date), kept("count", Kind::Whole)}}}});
    const HomePage h = homePageFromMap(fixtureText("homepage.json"));
    EXPECT_EQ(h.allPatients, 1842);
    // A total of zero has to come through as a real value; a field that is not there would give an
    // invalid QVariant instead.
    EXPECT_EQ(h.value(u"allPayments"), QVariant(0.0));
    ASSERT_EQ(h.visitGraph.size(), 3);
    // A point with a count of zero stays in the list and is not dropped.
    EXPECT_EQ(h.visitGraph[1].count, 0);
}

TEST(PdfBufferFile, KeyContract)
{
    // data is Wholes: the buffer arrives as a list of whole numbers, one for each byte, and not as
    // encoded text.
    checkKeyContract({"pdf_buffer.json", false, oneReader(&pdfBufferFromJson),
                      {{"", {kept("pdfServerBuffer", Kind::Record)}},
                       {"/pdfServerBuffer", {kept("type", Kind::Text), kept("data", Kind::Wholes)}}}});
}

TEST(PdfBufferFile, WrittenBackWithTheSameTypeAndBytes)
{
    const std::string text = fixtureText("pdf_buffer.json");
    const PdfBuffer pdf = pdfBufferFromJson(text);
    const QList<qint64>& bytes = pdf.pdfServerBuffer.data;
    // The loop below reads indexes 0 to 7, so eight numbers must be there first.
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(QByteArray("%PDF-1.4"), [&] {
        QByteArray head;
        // Narrows each qint64 to one char; 37, 80, 68, 70 become "%PDF", for example. The eight
        // characters together must equal the expected header.
        for (qsizetype i = 0; i < 8; ++i)
            head.append(char(bytes[i]));
        return head;
    }());
    const Json written = pdf.toJson();
    EXPECT_EQ(keysOf(written), std::vector<std::string>{"pdfServerBuffer"});
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the two names would otherwise split the macro's arguments.
    EXPECT_EQ(keysOf(written["pdfServerBuffer"]), (std::vector<std::string>{"type", "data"}));
    // Compared as parsed values, so spacing in the fixture text does not matter; the key order is
    // covered by the two keysOf lines.
    EXPECT_EQ(written, json::parse(text));
    EXPECT_EQ(PdfBuffer::fromJson(written), pdf);
    // The encoder takes the records as they are.
    const Json encoded = pdf;
    // The nested record must convert by itself as well, not only as part of the whole document.
    const Json inner = pdf.pdfServerBuffer;
    EXPECT_EQ(encoded, written);
    EXPECT_EQ(inner, written["pdfServerBuffer"]);
}
