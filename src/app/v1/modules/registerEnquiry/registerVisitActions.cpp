// The register's visit actions on a member's card: check-ins, appointments,
// the Direct and telephonic consultations and the repeat of a prescription.
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTime>

namespace v1 {

namespace {

// Returns a copy of the record rather than a pointer into the model, so callers can keep using it
// across a co_await even if the list is reloaded meanwhile. A null model or a row outside the list
// gives nullopt; the list's own size is tested as well as count() before it is indexed.
std::optional<MemberInfo> memberOf(const RecordListModel* model, int row)
{
    if (!model || row < 0 || row >= model->count())
        return std::nullopt;
    const QList<MemberInfo>& rows = model->records<MemberInfo>();
    return row < rows.size() ? std::optional<MemberInfo>(rows.at(row)) : std::nullopt;
}

// Wraps the conditions in one "$and", so a record has to meet every element of the array passed
// in.
json::Json appointmentLookup(json::Json conditions)
{
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useMessage"] = "Appointment Info";
    body["useWhere"] = json::Json{{"$and", std::move(conditions)}};
    return body;
}

void errorToast(const char* text)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", text}}, QStringLiteral("error"));
}

} // namespace

// PENDING counts here, unlike in checkedInTodayQuery, so an open appointment for today is enough
// to match. The entryType "en" condition narrows the match further and is absent from the other
// two queries.
json::Json RegisterEnquiryController::inOpdTodayQuery(const QString& memberId, const QString& today)
{
    return appointmentLookup(json::Json::array({json::Json{{"patient", memberId.toStdString()}},
        json::Json{{"appointDate", today.toStdString()}}, json::Json{{"status", 1}}, json::Json{{"entryType", "en"}},
        json::Json{{"$or", json::Json::array({json::Json{{"appStatus", "PENDING"}}, json::Json{{"appStatus", "CHECKIN"}},
                               json::Json{{"appStatus", "CABIN"}}})}}}));
}

json::Json RegisterEnquiryController::checkedInTodayQuery(const QString& memberId, const QString& today)
{
    return appointmentLookup(json::Json::array({json::Json{{"patient", memberId.toStdString()}},
        json::Json{{"appointDate", today.toStdString()}}, json::Json{{"status", 1}},
        json::Json{{"$or", json::Json::array({json::Json{{"appStatus", "CHECKIN"}}, json::Json{{"appStatus", "CABIN"}}})}}}));
}

// Carries no date condition: a checked-out visit of any day matches.
json::Json RegisterEnquiryController::anyPrescriptionQuery(const QString& memberId)
{
    return appointmentLookup(json::Json::array({json::Json{{"patient", memberId.toStdString()}},
        json::Json{{"appStatus", "CHECKOUT"}}, json::Json{{"status", 1}}}));
}

// Gives an empty string when the row holds no member. The file line is added only when the
// business has profileLink set, and a member whose link is missing, empty or the literal text
// "null" is shown as OFFLINE.
QString RegisterEnquiryController::proceedMessage(int row) const
{
    const std::optional<MemberInfo> m = memberOf(tab1Data(), row);
    if (!m)
        return {};
    QString text = QStringLiteral("Proceed for ") + m->memberName;
    const GlobalController* g = gc();
    if (g && g->businessInfo() && g->businessInfo()->profileLink) {
        const bool online = m->profileLink && !m->profileLink->isEmpty() && *m->profileLink != QLatin1String("null");
        text += online ? QStringLiteral(" \n File: ONLINE") : QStringLiteral(" \n File: OFFLINE");
    }
    return text;
}

void RegisterEnquiryController::checkInMember(int row, bool telephonic)
{
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing here waits
    // for the outcome. The same holds for the three methods below.
    auto task = visitAction(row, QStringLiteral("checkIn"), telephonic);
    (void)task;
}

void RegisterEnquiryController::giveAppointment(int row, bool caseAppointment)
{
    auto task = visitAction(row, QStringLiteral("appointment"), caseAppointment);
    (void)task;
}

void RegisterEnquiryController::startConsultation(int row, const QString& entryType)
{
    // Any entry type other than "TOPD" is treated as "Direct".
    auto task = visitAction(row, entryType == QLatin1String("TOPD") ? QStringLiteral("TOPD") : QStringLiteral("Direct"), false);
    (void)task;
}

void RegisterEnquiryController::repeatPrescription(int row)
{
    auto task = visitAction(row, QStringLiteral("repeat"), false);
    (void)task;
}

// Shared body of the four actions above, chosen by the action text; an unknown text does nothing.
// The flag means telephonic for "checkIn" and case appointment for "appointment", and the other
// branches ignore it. The action is taken by value because a reference could dangle once the
// coroutine suspends.
QCoro::Task<> RegisterEnquiryController::visitAction(int row, QString action, bool flag)
{
    const std::optional<MemberInfo> member = memberOf(tab1Data(), row);
    if (!member)
        co_return;
    // Turns null if the controller is destroyed while a lookup is awaited; the consultation and
    // repeat branches test it before they go on.
    QPointer<RegisterEnquiryController> self(this);
    const QString today = DateTimeHandler::todayDate();
    const QString prompt = proceedMessage(row);

    // Filled before the first co_await, so it describes the row as it was when the action began.
    // The lookups use the same day text as a.date, so the two agree even if midnight passes in
    // between.
    RowAction a;
    a.controller = this;
    a.tab = selectedTab();
    a.member = *member;
    a.date = today;
    a.checkInTime = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    a.whatsAppNumber = member->whatsAppCountryCode + member->whatsAppContact;
    a.prompt = prompt;

    if (action == QLatin1String("checkIn")) {
        const auto found = co_await dynamic_utils::fetchAppData(inOpdTodayQuery(member->id, today));
        if (found) {
            errorToast("Already in OPD");
            co_return;
        }
        a.appStatus = QStringLiteral("CHECKIN");
        a.telephonic = flag;
        a.kind = QStringLiteral("checkInAppData");
        a.labelOrVisitId = flag ? QStringLiteral("Telephonic Check-In") : QStringLiteral("Check-In");
        co_await dynamic_utils::whatsAppMissing(std::move(a));
    } else if (action == QLatin1String("appointment")) {
        // No lookup comes first here, so a visit already open today does not stop a new
        // appointment.
        a.appStatus = QStringLiteral("PENDING");
        a.kind = flag ? QStringLiteral("caseAppData") : QStringLiteral("futureAppData");
        co_await dynamic_utils::whatsAppMissing(std::move(a));
    } else if (action == QLatin1String("Direct") || action == QLatin1String("TOPD")) {
        // Only CHECKIN and CABIN block a consultation; a PENDING appointment for today does not.
        const auto found = co_await dynamic_utils::fetchAppData(checkedInTodayQuery(member->id, today));
        if (found) {
            errorToast("Already in OPD");
            co_return;
        }
        if (!self)
            co_return;
        const QVariantMap arguments{{QStringLiteral("callBack"), baseRoute + QStringLiteral("?tab=0")},
            {QStringLiteral("useProfileId"), member->id}, {QStringLiteral("entryType"), action},
            {QStringLiteral("appointId"), QString()}};
        if (AppHost* host = AppHost::current())
            host->router().toNamed(QStringLiteral("/dashboard/prescription"), arguments);
    } else if (action == QLatin1String("repeat")) {
        // The test is the reverse of the others: finding nothing is what ends the action.
        const auto found = co_await dynamic_utils::fetchAppData(anyPrescriptionQuery(member->id));
        if (!found) {
            errorToast("No Previous Prescription");
            co_return;
        }
        if (!self)
            co_return;
        // repeatMedicine() takes no arguments, so the member has to be stored before the call.
        self->m_repeatMember = std::make_shared<MemberInfo>(*member);
        self->repeatMedicine();
    }
}

} // namespace v1
