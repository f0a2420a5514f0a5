// A libFuzzer target for what reads outside text: every record parser, the
// date-time reader (which must read back what it writes), the decode and
// redaction of answers, the Delta (rich-text) reader, and JSON that arrives
// inside a text field of an answer. Not part of the test run;
// scripts/fuzz-readers.sh builds it with clang and runs it.
//
// The first byte of an input picks the reader, the rest is its text.
#include "dataModels/all_tentative.h"
#include "dataModels/all_transactions.h"
#include "dataModels/appointment_type.h"
#include "dataModels/biz_access_level.h"
#include "dataModels/biz_calendar.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"
#include "dataModels/clipboard.h"
#include "dataModels/complaints.h"
#include "dataModels/homepage.h"
#include "dataModels/master_version.h"
#include "dataModels/media.h"
#include "dataModels/medicine_type.h"
#include "dataModels/patient.h"
#include "dataModels/patient_balance.h"
#include "dataModels/pdf_buffer.h"
#include "dataModels/pending_payments.h"
#include "dataModels/pre_clinic_charges.h"
#include "dataModels/prescription.h"
#include "dataModels/prescription_patient.h"
#include "dataModels/quick_note.h"
#include "dataModels/schedule.h"
#include "dataModels/series.h"
#include "dataModels/single_value.h"
#include "dataModels/slot_chart.h"
#include "dataModels/transactions.h"
#include "v1/dataModels/access_controls.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/chronic_series.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/dataModels/dashboard_data.h"
#include "v1/dataModels/general_notes.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dataModels/member_enquiry.h"
#include "v1/dataModels/member_info.h"
#include "v1/dataModels/member_media.h"
#include "v1/dataModels/member_transaction.h"
#include "v1/dataModels/patient_category.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dataModels/single_staff_info.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dataModels/tentative_follow_up.h"
#include "datetime/DateTime.h"
#include "json/Json.h"
#include "json/Redact.h"
#include "richtext/Delta.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {

using Reader = void (*)(std::string_view);

const Reader kRecordReaders[] = {
    [](std::string_view t) { (void)allTentativeFromMap(t); },
    [](std::string_view t) { (void)allTransactionsFromMap(t); },
    [](std::string_view t) { (void)appointmentTypeFromMap(t); },
    [](std::string_view t) { (void)bizAccessLevelFromMap(t); },
    [](std::string_view t) { (void)bizCalendarFromMap(t); },
    [](std::string_view t) { (void)bizInfoFromMap(t); },
    [](std::string_view t) { (void)bizStaffFromMap(t); },
    [](std::string_view t) { (void)singleBizStaffFromMap(t); },
    [](std::string_view t) { (void)clipboardFromMap(t); },
    [](std::string_view t) { (void)patientComplaintsFromMap(t); },
    [](std::string_view t) { (void)homePageFromMap(t); },
    [](std::string_view t) { (void)masterVersionFromMap(t); },
    [](std::string_view t) { (void)mediaFromMap(t); },
    [](std::string_view t) { (void)medicineTypeFromMap(t); },
    [](std::string_view t) { (void)patientFromMap(t); },
    [](std::string_view t) { (void)singlePatientFromMap(t); },
    [](std::string_view t) { (void)patientBalanceFromMap(t); },
    [](std::string_view t) { (void)pdfBufferFromJson(t); },
    [](std::string_view t) { (void)pendingPaymentsFromMap(t); },
    [](std::string_view t) { (void)preClinicChargesFromMap(t); },
    [](std::string_view t) { (void)prescriptionFromMap(t); },
    [](std::string_view t) { (void)prescriptionAndPatientFromMap(t); },
    [](std::string_view t) { (void)quickNoteFromMap(t); },
    [](std::string_view t) { (void)scheduleFromMap(t); },
    [](std::string_view t) { (void)singleScheduleFromMap(t); },
    [](std::string_view t) { (void)seriesFromMap(t); },
    [](std::string_view t) { (void)singleValueFromMap(t); },
    [](std::string_view t) { (void)slotChartFromMap(t); },
    [](std::string_view t) { (void)transactionsFromMap(t); },
    [](std::string_view t) { (void)v1::accessControlsFromJson(t); },
    [](std::string_view t) { (void)v1::appointmentFromJson(t); },
    [](std::string_view t) { (void)v1::businessInfoFromJson(t); },
    [](std::string_view t) { (void)v1::chronicSeriesFromJson(t); },
    [](std::string_view t) { (void)v1::clinicCalendarFromJson(t); },
    [](std::string_view t) { (void)v1::clipboardManagerFromJson(t); },
    [](std::string_view t) { (void)v1::dashboardDataFromJson(t); },
    [](std::string_view t) { (void)v1::generalNotesFromJson(t); },
    [](std::string_view t) { (void)v1::medicineInfoFromJson(t); },
    [](std::string_view t) { (void)v1::memberEnquiryFromJson(t); },
    [](std::string_view t) { (void)v1::memberInfoFromJson(t); },
    [](std::string_view t) { (void)v1::singlePatientFromMap(t); },
    [](std::string_view t) { (void)v1::memberMediaFromJson(t); },
    [](std::string_view t) { (void)v1::memberTransactionFromJson(t); },
    [](std::string_view t) { (void)v1::patientCategoryFromJson(t); },
    [](std::string_view t) { (void)v1::paymentMethodsFromJson(t); },
    [](std::string_view t) { (void)v1::paymentTransactionFromJson(t); },
    [](std::string_view t) { (void)v1::singleStaffInfoFromJson(t); },
    [](std::string_view t) { (void)v1::staffInfoFromJson(t); },
    [](std::string_view t) { (void)v1::tentativeFollowUpFromMap(t); },
};
constexpr size_t kRecordCount = sizeof kRecordReaders / sizeof kRecordReaders[0];

// What is read must be written and read back as the same value.
void dateTimeRoundTrip(std::string_view text)
{
    const auto read = DateTime::tryParseIso(text);
    if (!read)
        return;
    const std::string written = read->toIsoString();
    const auto again = DateTime::tryParseIso(written);
    if (!again || !(*again == *read)) {
        std::fprintf(stderr, "date-time \"%.*s\" wrote \"%s\", which %s\n", int(text.size()), text.data(),
            written.c_str(), again ? "reads back otherwise" : "is refused");
        std::abort();
    }
}

// As the REST client takes an answer: refused when nested too deep, then
// decoded, redacted and written for a report.
void answerDecode(std::string_view text)
{
    if (json::nestsDeeperThan(text, json::kMaxDepth))
        return;
    const json::Json value = json::parse(text);
    json::RedactLimits limits;
    limits.maxText = 64;
    limits.maxTotal = 512;
    (void)json::write(json::redacted(value, limits));
    (void)json::write(json::redacted(value));
}

// Stored rich text as an editor opens it (Delta, or else plain text):
// what is written reads back as Delta, and a second pass changes nothing.
void deltaRoundTrip(const QString& stored)
{
    QTextDocument opened;
    (void)richtext::load(opened, stored);
    const QString written = richtext::toDelta(opened);
    QTextDocument again;
    richtext::fromDelta(again, written); // throws, and aborts below, when it is not Delta
    if (richtext::toDelta(again) != written) {
        std::fprintf(stderr, "Delta \"%s\" wrote \"%s\", which writes back as \"%s\"\n", qPrintable(stored.left(200)),
            qPrintable(written.left(200)), qPrintable(richtext::toDelta(again).left(200)));
        std::abort();
    }
}

// A text field of an answer that holds JSON (the shared board, notes,
// complaints, templates): the answer is decoded as the REST client does, the
// business record read, and the field opened as the editors open it.
void textFieldJson(std::string_view text)
{
    json::Json record = json::Json::object();
    record["_id"] = "65e0aa11bb22cc33dd44ed00";
    record["sharedBoard"] = std::string(text);
    const json::Json answer{{"message", "Business Info"}, {"data", record}};
    const std::string body = json::write(answer);
    answerDecode(body);
    const json::Json decoded = json::parse(body);
    const json::Json& board = decoded.at("data").at("sharedBoard");
    try {
        (void)json::parse(board.get<std::string>());
    } catch (const json::ReadError&) {
    }
    try {
        (void)bizInfoFromMap(decoded.at("data"));
    } catch (const std::exception&) {
    }
    QTextDocument opened;
    (void)richtext::load(opened, json::toQString(board.get<std::string>()));
    (void)richtext::toDelta(opened);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents take their default font from the application.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t pick = data[0] % (kRecordCount + 4);
    try {
        if (pick < kRecordCount)
            kRecordReaders[pick](text);
        else if (pick == kRecordCount)
            dateTimeRoundTrip(text);
        else if (pick == kRecordCount + 1)
            answerDecode(text);
        else if (pick == kRecordCount + 2)
            deltaRoundTrip(QString::fromUtf8(text.data(), qsizetype(text.size())));
        else
            textFieldJson(text);
    } catch (const richtext::DeltaError& e) {
        std::fprintf(stderr, "Delta written by the client was refused: %s\n", e.what());
        std::abort();
    } catch (const std::exception&) {
        // A refused text is the expected outcome; only crashes count.
    }
    return 0;
}
