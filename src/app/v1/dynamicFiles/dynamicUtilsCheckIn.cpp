// The row actions of the v1 patient lists: check-ins at the desk or by
// telephone, appointments and case appointments, and the clinic OPD's switch
// between waiting and checked in with the day's token number.
#include "v1/dynamicFiles/dynamic_utils.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "crash/CrashReporter.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/tabbedListController.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/dynamicFiles/globalController.h"

#include <QCoro/QCoroSignal>
#include <QQmlApplicationEngine>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace v1 {

namespace {

// The one QML layout behind each DialogSession; the form, heading, message and button text handed
// over on creation are what make one dialog differ from another.
const QUrl formDialogUrl(QStringLiteral("qrc:/Quelvo/V1/V1FormDialog.qml"));

// How many times a clashing token is taken anew before the clash is shown.
constexpr int tokenAttempts = 3;

// Null when no app host is running or the controller is not found there. It is looked up on each
// call, so callers test the result and fall back to plain defaults, such as a zero WhatsApp
// balance or an empty BusinessInfo.
GlobalController* gc()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

// Wraps the text in the same {"message": ...} shape as a server answer, because the banner takes
// JSON.
void errorToast(const QString& text)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", text.toStdString()}}, QStringLiteral("error"));
}

// The controller is a QPointer because its list can be destroyed while a request is awaited; the
// refresh is then skipped and the rest of the action still finishes.
void reload(const QPointer<TabbedListController>& controller, int tab)
{
    if (controller)
        commonUtils::resetThenFetchNewData(controller, tab);
}

// Suspends the calling coroutine without blocking the event loop. The timer lives in the coroutine
// frame, so it stays alive until it has fired.
QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The calendar entry of a day: its status ("OFF", "HALF", ...), or nothing.
std::optional<QString> calendarStatusOf(const QString& day)
{
    // A missing controller, a missing list and an empty list all give the same result as a day
    // without an entry, so openDayStatus refuses the day in each case.
    GlobalController* g = gc();
    if (!g || !g->calendarList() || g->calendarList()->count() == 0)
        return std::nullopt;
    // Entry dates may carry a time part, so only the first ten characters count:
    // "2025-03-14T00:00:00" matches "2025-03-14". The first matching entry wins.
    for (const ClinicCalendar& c : g->calendarList()->records<ClinicCalendar>())
        if (c.entryDate.left(10) == day)
            return c.entryStatus;
    return std::nullopt;
}

// Refuses a day without a calendar entry or a holiday, with the toast.
std::optional<QString> openDayStatus(const QString& day)
{
    // Any status other than "OFF" passes through unchanged. Callers then test it for "HALF" alone,
    // so every other status is treated as a full day.
    const std::optional<QString> status = calendarStatusOf(day);
    if (!status) {
        errorToast(QStringLiteral("No Calendar Record Found"));
        return std::nullopt;
    }
    if (*status == QLatin1String("OFF")) {
        errorToast(QStringLiteral("Selected Date is a HOLIDAY"));
        return std::nullopt;
    }
    return status;
}

// Dates become "yyyy-MM-dd" text whether the field holds a QDate, a QDateTime or a string, and an
// invalid or null value becomes an empty string. The fixed-width form matters: days are compared
// as plain text elsewhere, and text order equals date order only in this form.
QString textOfValue(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A v1 form dialog over the current screen: its "okClicked" and "closed"
// arrive through `next`. Removed with the session.
class DialogSession : public QObject {
    Q_OBJECT
public:
    // Each early return leaves m_dialog null. isOpen() is then false and next() answers false at
    // once, so a caller's loop ends just as if the user had closed the dialog.
    DialogSession(FormModel* form, const QString& heading, const QString& message, const QString& okText)
    {
        AppHost* host = AppHost::current();
        if (!host || !host->window())
            return;
        // The form (and what its fields hold) lives in the caller's frame.
        QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
        QQmlComponent component(&host->engine(), formDialogUrl);
        if (component.isError()) {
            qWarning("%s", qPrintable(component.errorString()));
            return;
        }
        // Set as initial properties, so the QML bindings already see the form and texts while the
        // dialog is being created.
        const QVariantMap properties{{QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem())},
            {QStringLiteral("form"), QVariant::fromValue<QObject*>(form)}, {QStringLiteral("heading"), heading},
            {QStringLiteral("message"), message}, {QStringLiteral("okText"), okText}};
        m_dialog = component.createWithInitialProperties(properties);
        if (!m_dialog)
            return;
        // The "parent" property above places the dialog on screen; this sets the QObject parent,
        // which ties its lifetime to the window. If the window goes first, the QPointer turns null
        // and the session's methods do nothing.
        m_dialog->setParent(host->window()->contentItem());
        // These signals are declared in QML and have no C++ member pointer, hence the string-based
        // connections.
        connect(m_dialog, SIGNAL(okClicked()), this, SLOT(onOk()));
        connect(m_dialog, SIGNAL(closed()), this, SLOT(onClosed()));
        QMetaObject::invokeMethod(m_dialog, "open");
    }
    ~DialogSession() override
    {
        // Deferred deletion, because a session can end in code resumed from one of the dialog's
        // own signals, while the dialog is still on the call stack.
        if (m_dialog)
            m_dialog->deleteLater();
    }
    // m_open starts out true, so a dialog that could not be built is recognised by its null
    // pointer and a closed one by the flag.
    bool isOpen() const { return m_dialog && m_open; }
    void setBusy(bool busy)
    {
        if (m_dialog)
            m_dialog->setProperty("busy", busy);
    }
    void close()
    {
        // Only asks the dialog to close. m_open changes later, when the dialog's own closed signal
        // reaches onClosed().
        if (m_dialog && m_open)
            QMetaObject::invokeMethod(m_dialog, "close");
    }
    // True for the action button, false once the dialog has closed.
    QCoro::Task<bool> next()
    {
        // Without this check the coroutine would wait for a signal that no longer comes. Events
        // are not queued: if the dialog closes while the caller awaits a request, nobody receives
        // event(false), but m_open remembers it and the next call returns false here. An OK press
        // in that time is simply dropped.
        if (!isOpen())
            co_return false;
        const bool ok = co_await qCoro(this, &DialogSession::event);
        co_return ok;
    }

signals:
    void event(bool ok);

private slots:
    void onOk() { emit event(true); }
    void onClosed()
    {
        // Cleared before the signal goes out, so that code resumed by the event already sees
        // isOpen() as false.
        m_open = false;
        emit event(false);
    }

private:
    QPointer<QObject> m_dialog;
    bool m_open = true;
};

// The day a found appointment starts the dialog on (not before today).
QString startDayOf(const json::Json& appointment, const QString& today)
{
    const json::Json* day = json::member(appointment, "appointDate");
    if (!day || !day->is_string())
        return today;
    // With today at "2025-03-14", a stored "2025-03-20T00:00:00" gives "2025-03-20", while
    // "2025-03-10" or an unreadable date gives today. qMax compares the texts, which works because
    // both are "yyyy-MM-dd".
    const QDate date = QDate::fromString(json::toQString(day->get<std::string>()).left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? qMax(date.toString(QStringLiteral("yyyy-MM-dd")), today) : today;
}

// The WhatsApp check box of both appointment dialogs.
FormModel::Field whatsAppCheckBox(const QString& name, const QString& number, bool clinicWants)
{
    GlobalController* g = gc();
    const qint64 balance = g ? g->whatsAppBalance() : 0;
    // The box starts ticked only with a positive balance, a known number and the clinic's own
    // setting on. Enabling it ignores that setting, so the desk can still tick it by hand where
    // the clinic leaves it off by default.
    FormModel::Field f{.name = name, .kind = QStringLiteral("checkbox"),
        .label = QStringLiteral("WhatsApp Appointment Details ")
            + (number.isEmpty() ? QString() : QStringLiteral("to +") + number),
        .value = balance > 0 && clinicWants && !number.isEmpty(), .cell = QStringLiteral("OnePart"),
        .enabled = balance >= 1 && !number.isEmpty()};
    // The balance is tested first, so when both the balance and the number are missing, the
    // subtitle names the balance.
    if (balance <= 0)
        f.extra.insert(QStringLiteral("subtitle"), QStringLiteral("Low WhatsApp Balance"));
    else if (number.isEmpty())
        f.extra.insert(QStringLiteral("subtitle"), QStringLiteral("WhatsApp Number Missing"));
    return f;
}

QString heading(const MemberInfo& m)
{
    return u'[' + m.regNo + QStringLiteral("] - ") + m.memberName;
}

// The appointment date: required, and not before today.
QList<FormModel::Validator> appointmentDayChecks()
{
    // An empty day passes the second check, which leaves that case to required() and its message.
    // Today's date is read on each run, not when the form is built, so a dialog left open past
    // midnight refuses the day before.
    return {FormModel::required(), [](const QVariant& v) {
                const QString day = textOfValue(v);
                return !day.isEmpty() && day < DateTimeHandler::todayDate() ? QStringLiteral("Choose today or a later day")
                                                                           : QString();
            }};
}

// Looks for an appointment already pending, lets the desk choose a day and saves through
// saveAppData. The appointment found only sets the starting day and the "Update" or "Give"
// wording; its id is not sent, so the request has the same shape in both cases.
QCoro::Task<> appointmentDialog(RowAction a)
{
    const QString today = DateTimeHandler::todayDate();
    const std::optional<json::Json> found =
        co_await dynamic_utils::fetchAppData(dynamic_utils::pendingAppointmentQuery(a.member.id, today, false));
    const QString start = found ? startDayOf(*found, today) : today;
    const QString okText = (found ? QStringLiteral("Update") : QStringLiteral("Give")) + QStringLiteral(" Appointment");
    GlobalController* g = gc();
    const bool clinicWants = g && g->businessInfo() && g->businessInfo()->whatsappOnApp;

    FormModel form;
    FormModel::Field date{.name = QStringLiteral("appointDate"), .kind = QStringLiteral("date"),
        .label = QStringLiteral("Appointment Date"), .value = start, .validators = appointmentDayChecks(),
        .cell = QStringLiteral("OnePart"), .validateOnChange = true};
    form.add(date);
    form.add(whatsAppCheckBox(QStringLiteral("whatsappOnApp"), a.whatsAppNumber, clinicWants));
    if (auto* state = SessionState::find())
        state->setFormKey(form.formKey());
    co_await pause(100);

    // Declared after the form, so it is destroyed first and the form outlives the session that
    // uses it.
    DialogSession dialog(&form, heading(a.member), QString(), okText);
    while (co_await dialog.next()) {
        // An invalid form goes back to waiting for the next press, with the dialog and the entered
        // values kept.
        if (!form.validate(true))
            continue;
        // Must run before the savedValue() reads below, which return what was stored here and not
        // the live field contents.
        form.save();
        const QString day = textOfValue(form.savedValue(QStringLiteral("appointDate")));
        const bool send = form.savedValue(QStringLiteral("whatsappOnApp")).toBool();
        dialog.setBusy(true);
        const std::optional<bool> saved = co_await dynamic_utils::saveAppData(a.controller, a.tab, a.member, day,
            QStringLiteral("PENDING"), a.checkInTime, false, send, a.whatsAppNumber);
        dialog.setBusy(false);
        // saveAppData has three outcomes. Only true closes the dialog; false (the day was refused)
        // and no value (the request failed) both leave it open, so the user can pick another day
        // or try again.
        if (saved && *saved) {
            dialog.close();
            co_return;
        }
    }
}

// Follows the same course as appointmentDialog but does not go through saveAppData: it checks the
// calendar itself, builds its own body with the advance and chronic choices, and posts to a
// different endpoint.
QCoro::Task<> caseAppointmentDialog(RowAction a)
{
    const QString today = DateTimeHandler::todayDate();
    const std::optional<json::Json> found =
        co_await dynamic_utils::fetchAppData(dynamic_utils::pendingAppointmentQuery(a.member.id, today, true));
    const QString start = found ? startDayOf(*found, today) : today;
    const QString okText =
        (found ? QStringLiteral("Update") : QStringLiteral("Give")) + QStringLiteral(" Case Appointment");
    GlobalController* g = gc();
    // Copied into the frame, so the limits and defaults stay the same across the awaits below even
    // if the shared record changes. Without business info the empty default applies.
    const BusinessInfo business = g && g->businessInfo() ? *g->businessInfo() : BusinessInfo{};
    const bool basicPanel = !business.id.isEmpty() && AppSettings::current().basicPanelClinicIds.contains(business.id);

    FormModel form;
    FormModel::Field date{.name = QStringLiteral("caseAppointDate"), .kind = QStringLiteral("date"),
        .label = QStringLiteral("Appointment Date"), .value = start, .validators = appointmentDayChecks(),
        .cell = QStringLiteral("OnePart"), .validateOnChange = true};
    form.add(date);
    form.add(FormModel::Field{.name = QStringLiteral("caseAdvanceAmt"), .label = QStringLiteral("Advance Amount"),
        .value = QString(),
        .validators = {FormModel::numeric(FormModel::EmptyFails)},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    QList<FormModel::Option> methods;
    if (g)
        for (const DropdownItem& item : g->paymentMethodDropdown())
            methods.append({item.value, item.text});
    // With no default payment method the field starts on an empty value, which required() rejects
    // until one is chosen.
    form.add(FormModel::Field{.name = QStringLiteral("casePaymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"),
        .value = business.defaultPaymentMethod.isEmpty() ? QVariant() : QVariant(business.defaultPaymentMethod),
        .options = methods, .validators = {FormModel::required()}, .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    QList<FormModel::Option> chronic;
    for (const auto& [value, label] :
        dynamic_utils::makeChronicOptions(basicPanel, business.basicCaseAppAdvance, business.advanceCaseAppAdvance))
        chronic.append({value, label});
    // When the clinic does not use the chronic series, the field is locked and starts on "NO".
    form.add(FormModel::Field{.name = QStringLiteral("caseMakeChronic"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Make Chronic"),
        .value = business.useChronicSeries ? QStringLiteral("BASIC CHRONIC") : QStringLiteral("NO"), .options = chronic,
        .cell = QStringLiteral("OnePart"), .enabled = business.useChronicSeries, .validateOnChange = true});
    form.add(whatsAppCheckBox(QStringLiteral("whatsappOnCaseApp"), a.whatsAppNumber, business.whatsappOnCaseApp));
    if (auto* state = SessionState::find())
        state->setFormKey(form.formKey());
    co_await pause(100);

    DialogSession dialog(&form, heading(a.member), QString(), okText);
    while (co_await dialog.next()) {
        if (!form.validate(true))
            continue;
        form.save();
        const QString day = textOfValue(form.savedValue(QStringLiteral("caseAppointDate")));
        // The form's validators only compare the day with today; holidays and days missing from
        // the calendar are caught here, after OK is pressed. A refusal has already shown its
        // toast, and the dialog stays for another choice.
        const std::optional<QString> status = openDayStatus(day);
        if (!status)
            continue;
        const bool half = *status == QLatin1String("HALF");
        const PatientCategory& category = a.member.patientCategory;
        // "BASIC PANEL" exists as a separate choice only in the dropdown, with its own price
        // label. It is sent as "BASIC CHRONIC", so the request does not tell the two apart.
        QString chronicValue = textOfValue(form.savedValue(QStringLiteral("caseMakeChronic")));
        if (chronicValue == QLatin1String("BASIC PANEL"))
            chronicValue = QStringLiteral("BASIC CHRONIC");
        json::Json body = json::Json::object();
        body["skipMiddleWare"] = true;
        body["paySortId"] = a.member.cabin.toStdString();
        body["memberId"] = a.member.id.toStdString();
        body["patientCategory"] = category.id.toStdString();
        body["patientCategoryName"] = category.categoryName.toStdString();
        // The day limit comes from the clinic's case appointment settings, whereas the start time
        // below comes from the patient's category. patientCheckInBody takes both from the
        // category.
        body["useDayLimit"] = half ? business.caseAppHalfDayLimit : business.caseAppFullDayLimit;
        body["patientCabin"] = a.member.cabin.toStdString();
        body["transDate"] = today.toStdString();
        body["transTime"] = DateTimeHandler::currentTimeNumber().toStdString();
        body["appointDate"] = day.toStdString();
        body["appointTime"] = (half ? category.halfDayStart : category.fullDayStart).toStdString();
        body["caseAdvanceAmt"] = textOfValue(form.savedValue(QStringLiteral("caseAdvanceAmt"))).toStdString();
        body["casePaymentMethod"] = textOfValue(form.savedValue(QStringLiteral("casePaymentMethod"))).toStdString();
        body["caseMakeChronic"] = chronicValue.toStdString();
        body["sendWhatsApp"] = form.savedValue(QStringLiteral("whatsappOnCaseApp")).toBool();
        body["whatsAppNumber"] = a.whatsAppNumber.toStdString();
        dialog.setBusy(true);
        json::Json answer;
        try {
            answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/giveCaseApp"), QStringLiteral("POST"),
                std::move(body), true);
        } catch (...) {
            dialog.setBusy(false);
            continue; // shown by the REST client; the dialog stays
        }
        dialog.setBusy(false);
        commonWidgets::myMaterialBanner(answer);
        reload(a.controller, a.tab);
        dialog.close();
        co_return;
    }
}

// Writes the new state of a clinic-OPD visit; with a token, makes sure no
// other visit of the day holds the same number (two desks checking in at
// once): of two visits with one number, the one with the higher id takes the
// next number again. Nothing after a failed request (already shown).
QCoro::Task<std::optional<json::Json>> writeOpdSwitch(QString visitId, OpdSwitch step)
{
    // Read once, so that every attempt looks for the last token and for clashes on the same day.
    const QString today = DateTimeHandler::todayDate();
    // Stays 0 when the step takes no token, so removing a check-in also overwrites the visit's
    // number with 0.
    qint64 token = 0;
    json::Json answer;
    // Each round reads the day's highest token, writes the next one and then looks for a twin.
    // Checking after the write is what makes this work: two desks can both read 7 and both write
    // 8, and neither could have seen the other beforehand.
    for (int attempt = 0; attempt < tokenAttempts; ++attempt) {
        if (step.takesToken) {
            json::Json lastQuery = dynamic_utils::lastTokenQuery(today);
            json::Json last;
            try {
                last = co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"),
                    std::move(lastQuery), true);
            } catch (...) {
                co_return std::nullopt; // no token can be given without the day's last one
            }
            const json::Json* data = json::member(last, "data");
            // No record for the day gives token 1. On a repeat round the highest number includes
            // the one this visit has just written, so a visit that lost with 8 moves on to 9.
            token = dynamic_utils::nextToken(data && data->is_object() ? std::optional<json::Json>(*data) : std::nullopt);
        }
        try {
            answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"), QStringLiteral("PUT"),
                dynamic_utils::opdSwitchBody(visitId, step.newStatus, token), true);
        } catch (...) {
            co_return std::nullopt;
        }
        // Without a token there is nothing that can clash, so one write completes the step.
        if (!step.takesToken)
            co_return answer;
        std::optional<json::Json> clash;
        try {
            json::Json clashQuery = dynamic_utils::tokenClashQuery(today, token, visitId);
            const json::Json found = co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"),
                QStringLiteral("POST"), std::move(clashQuery), true);
            if (const json::Json* data = json::member(found, "data"); data && data->is_object())
                clash = *data;
        } catch (...) {
            co_return answer; // the check could not run; the write stands
        }
        // Both desks compare the same two ids, so they reach opposite verdicts and only one moves.
        // With ids "a1" and "b2" both holding 8, "a1" sees the higher "b2" and keeps 8, while "b2"
        // sees "a1" and goes round again. A record without a text id counts as no clash.
        const json::Json* otherId = clash ? json::member(*clash, "_id") : nullptr;
        if (!otherId || !otherId->is_string() || json::toQString(otherId->get<std::string>()) > visitId)
            co_return answer; // no clash, or the other visit gives way
    }
    // Reached when each of the tokenAttempts rounds ended in a clash this visit had to yield. The
    // last token written is not taken back, which is why the message names it.
    errorToast(QStringLiteral("Token ") + QString::number(token)
        + QStringLiteral(" is also held by another visit of today: check the queue"));
    co_return std::nullopt;
}

QCoro::Task<> clinicOpdAction(RowAction a)
{
    // The step follows from the status carried by the row, not from a fresh read of the visit. It
    // decides the button label, the new status and whether a token is drawn.
    const OpdSwitch step = dynamic_utils::clinicOpdSwitch(a.appStatus);
    if (!step.allowed) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "The patient is in the cabin"}}, QStringLiteral("warning"));
        co_return;
    }
    // For this kind of action the field holds the visit's id; for "checkInAppData" the same field
    // is the label of the confirm button.
    const QString visitId = a.labelOrVisitId;
    if (visitId.trimmed().isEmpty())
        co_return;
    const bool ok = co_await commonWidgets::confirmDialog(a.prompt, step.okLabel);
    if (!ok)
        co_return;
    // No value means the reason has already been shown, so the action ends without a banner of its
    // own.
    const std::optional<json::Json> answer = co_await writeOpdSwitch(visitId, step);
    if (!answer)
        co_return;
    commonWidgets::myMaterialBanner(*answer);
    reload(a.controller, a.tab);
}

} // namespace

// The values returned are, in order: whether the switch is allowed, the confirm button's label,
// the status to write and whether a token is taken. Only the move from "PENDING" to "CHECKIN"
// takes one.
OpdSwitch dynamic_utils::clinicOpdSwitch(const QString& appStatus)
{
    if (appStatus == QLatin1String("CHECKIN"))
        return {true, QStringLiteral("Remove-Check-In"), QStringLiteral("PENDING"), false};
    if (appStatus == QLatin1String("PENDING"))
        return {true, QStringLiteral("Check-In"), QStringLiteral("CHECKIN"), true};
    // A visit with the doctor (or past it) is not sent back to the queue.
    return {false, QStringLiteral("Check-In"), QString(), false};
}

// Sorting by checkInNumber in descending order makes the single record returned the one with the
// day's highest token. Since a removed check-in is set back to 0, its number is given out again if
// it was the highest: after 7 is removed with 6 below it, the next visit gets 7.
json::Json dynamic_utils::lastTokenQuery(const QString& today)
{
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useWhere"] = json::Json{{"$and", json::Json::array({json::Json{{"appointDate", today.toStdString()}},
                                                json::Json{{"status", 1}}})}};
    body["useSort"] = json::Json{{"checkInNumber", -1}};
    return body;
}

// No visit gives 1 and a last number of 7 gives 8. A missing or non-numeric number counts as 0,
// and a negative one is raised to 0, so the result is at least 1.
qint64 dynamic_utils::nextToken(const std::optional<json::Json>& lastVisit)
{
    if (!lastVisit)
        return 1;
    const json::Json* n = json::member(*lastVisit, "checkInNumber");
    const qint64 last = n && n->is_number() ? n->get<qint64>() : 0;
    return qMax<qint64>(last, 0) + 1;
}

// Leaves out the visit itself, which already holds this token by the time the query runs and would
// otherwise be reported as its own clash.
json::Json dynamic_utils::tokenClashQuery(const QString& today, qint64 token, const QString& visitId)
{
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useWhere"] = json::Json{{"$and", json::Json::array({json::Json{{"appointDate", today.toStdString()}},
                                                json::Json{{"status", 1}}, json::Json{{"checkInNumber", token}},
                                                json::Json{{"_id", {{"$ne", visitId.toStdString()}}}}})}};
    // The lowest other id must come first. If "a", "b" and "c" share a number, "b" has to see "a"
    // and give way; were it shown "c", it would keep the number that "a" keeps as well.
    body["useSort"] = json::Json{{"_id", 1}};
    return body;
}

// Status and number are written in one update, so a visit does not end up checked in without its
// token. The visit is picked by useUpdateWhere, while useWhere stays an empty object.
json::Json dynamic_utils::opdSwitchBody(const QString& visitId, const QString& newStatus, qint64 token)
{
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useWhere"] = json::Json::object();
    body["useMessage"] = "Appointment Info";
    body["useData"] = json::Json{{"appStatus", newStatus.toStdString()}, {"checkInNumber", token}};
    body["useUpdateWhere"] = visitId.toStdString();
    body["skipMiddleWare"] = true;
    return body;
}

// Finds the patient's pending appointment from today on. With several, the descending sort returns
// the latest: of "2025-03-15" and "2025-03-20", the 20th. Ordinary appointments must also have
// payment and pharmacy still open; case appointments are looked up without those two conditions.
json::Json dynamic_utils::pendingAppointmentQuery(const QString& memberId, const QString& today, bool caseAppointment)
{
    json::Json all = json::Json::array();
    all.push_back(json::Json{{"patient", memberId.toStdString()}});
    all.push_back(json::Json{{"appointDate", {{"$gte", today.toStdString()}}}});
    if (!caseAppointment) {
        all.push_back(json::Json{{"isPaymentDone", false}});
        all.push_back(json::Json{{"isPharmacyDone", false}});
    }
    all.push_back(json::Json{{"status", 1}});
    all.push_back(json::Json{{"entryType", caseAppointment ? "case" : "en"}});
    all.push_back(json::Json{{"appStatus", "PENDING"}});
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useSort"] = json::Json{{"appointDate", -1}};
    body["useMessage"] = "Appointment Info";
    body["useWhere"] = json::Json{{"$and", std::move(all)}};
    return body;
}

// Only builds the request; the calendar check belongs to saveAppData. A half day switches both the
// limit and the start time to the category's half-day values, so the two always match.
json::Json dynamic_utils::patientCheckInBody(const MemberInfo& member, bool halfDay, const QString& date,
    const QString& appStatus, const QString& checkInTime, bool telephonic, bool sendWhatsApp,
    const QString& whatsAppNumber)
{
    const PatientCategory& c = member.patientCategory;
    json::Json body = json::Json::object();
    body["skipMiddleWare"] = true;
    body["memberId"] = member.id.toStdString();
    body["patientCategory"] = c.id.toStdString();
    body["patientCategoryName"] = c.categoryName.toStdString();
    body["useDayLimit"] = halfDay ? c.halfDayLimit : c.fullDayLimit;
    body["patientCabin"] = member.cabin.toStdString();
    body["appointDate"] = date.toStdString();
    body["appointTime"] = (halfDay ? c.halfDayStart : c.fullDayStart).toStdString();
    // The time is sent only for an actual check-in. An appointment saved as "PENDING" gets an
    // empty text, even if the row action carries a time.
    body["checkIn"] = appStatus == QLatin1String("CHECKIN") ? checkInTime.toStdString() : std::string();
    body["appStatus"] = appStatus.toStdString();
    body["isTCheckIn"] = telephonic;
    body["sendWhatsApp"] = sendWhatsApp;
    body["whatsAppNumber"] = whatsAppNumber.toStdString();
    return body;
}

// Pairs of the value to store and the label to show, in dropdown order. The panel entry appears
// only on request and has a fixed price, while the other two prices come from the arguments.
// caseAppointmentDialog compares against these exact values, so they must change together.
QList<QPair<QString, QString>> dynamic_utils::makeChronicOptions(bool basicPanel, double basicAdvance,
    double advanceAdvance)
{
    QList<QPair<QString, QString>> out;
    if (basicPanel)
        out.append({QStringLiteral("BASIC PANEL"),
            QStringLiteral("YES - BASIC PANEL - ") + commonUtils::indianPriceFormat(1000.0)});
    out.append({QStringLiteral("BASIC CHRONIC"),
        QStringLiteral("YES - BASIC CHRONIC - ") + commonUtils::indianPriceFormat(basicAdvance)});
    out.append({QStringLiteral("ADVANCE CHRONIC"),
        QStringLiteral("YES - ADVANCE CHRONIC - ") + commonUtils::indianPriceFormat(advanceAdvance)});
    out.append({QStringLiteral("NO"), QStringLiteral("NO")});
    return out;
}

// A failed request and an answer without a record both give no value. The dialogs then start on
// today and offer to give a new appointment.
QCoro::Task<std::optional<json::Json>> dynamic_utils::fetchAppData(json::Json body)
{
    try {
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"), std::move(body), true);
        const json::Json* data = json::member(answer, "data");
        if (data && data->is_object())
            co_return *data;
    } catch (...) {
        // Shown by the REST client: counts as none found.
    }
    co_return std::nullopt;
}

// Arguments are taken by value because a coroutine runs on after its first suspension, when
// references to a caller's temporaries could be gone. The result is true when saved, false when
// the calendar refuses the day and empty when the request fails.
QCoro::Task<std::optional<bool>> dynamic_utils::saveAppData(QPointer<TabbedListController> controller, int tab,
    MemberInfo member, QString date, QString appStatus, QString checkInTime, bool telephonic, bool sendWhatsApp,
    QString whatsAppNumber)
{
    // Runs before anything is sent, so a holiday or a day without an entry costs no request.
    const std::optional<QString> status = openDayStatus(date);
    if (!status)
        co_return false;
    json::Json body = patientCheckInBody(member, *status == QLatin1String("HALF"), date, appStatus, checkInTime,
        telephonic, sendWhatsApp, whatsAppNumber);
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/patientCheckIn"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        co_return std::nullopt;
    }
    commonWidgets::myMaterialBanner(answer);
    reload(controller, tab);
    co_return true;
}

// Picks the flow by the row's kind; an unknown kind does nothing.
QCoro::Task<> dynamic_utils::confirmationAction(RowAction a)
{
    if (a.kind == QLatin1String("checkInAppData")) {
        co_await pause(100);
        const bool ok = co_await commonWidgets::confirmDialog(a.prompt, a.labelOrVisitId);
        if (!ok)
            co_return;
        // The result is ignored: saveAppData shows its own messages, and there is no dialog here
        // to keep open. WhatsApp sending is fixed to off on this path.
        co_await saveAppData(a.controller, a.tab, a.member, a.date, QStringLiteral("CHECKIN"), a.checkInTime,
            a.telephonic, false, a.whatsAppNumber);
    } else if (a.kind == QLatin1String("futureAppData")) {
        co_await appointmentDialog(std::move(a));
    } else if (a.kind == QLatin1String("caseAppData")) {
        co_await caseAppointmentDialog(std::move(a));
    } else if (a.kind == QLatin1String("clinicOpd")) {
        co_await clinicOpdAction(std::move(a));
    }
}

// Entry point for a row action: the number question comes first and the action itself follows from
// there. An exception from any of those steps ends here and goes to the crash reporter.
QCoro::Task<> dynamic_utils::whatsAppMissing(RowAction action)
{
    // A row action is started without being awaited: nothing may escape it.
    try {
        co_await askMissingWhatsApp(std::move(action));
    } catch (...) {
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Error in a check-in action"}};
        crash::reporter().captureCurrentException(extra);
    }
}

// Offers to fill in a missing WhatsApp number before the action runs. Whether the question is
// skipped, answered or cancelled, confirmationAction is called once at the end, so cancelling this
// dialog does not cancel the action.
QCoro::Task<> dynamic_utils::askMissingWhatsApp(RowAction a)
{
    GlobalController* g = gc();
    const bool clinicAsks = g && g->businessInfo() && g->businessInfo()->isPopIfWhatsAppNumberMissing;
    // The question is put only if the clinic wants it, the number is empty and there is balance to
    // send with. Past this point g and its business info are known to be set.
    if (!clinicAsks || !a.whatsAppNumber.isEmpty() || !g || g->whatsAppBalance() <= 0) {
        co_await confirmationAction(std::move(a));
        co_return;
    }
    // "IN" is the fallback; if the clinic's own number can be parsed, the input starts in that
    // number's region instead.
    QString region = QStringLiteral("IN");
    if (const auto& b = g->businessInfo())
        if (auto parsed = phone::parseInternational(b->countryCode + b->businessContact, QStringLiteral("IN")))
            region = parsed->iso;
    // Lives in the coroutine frame and is declared before the form and the dialog, so it outlives
    // both. C++ ownership keeps the QML engine from deleting an object that is not on the heap.
    PhoneInput input(nullptr, region);
    QQmlEngine::setObjectOwnership(&input, QQmlEngine::CppOwnership);
    FormModel form;
    QPointer<PhoneInput> in = &input;
    FormModel::Field number{.name = QStringLiteral("whatsAppContact"), .kind = QStringLiteral("phone"),
        .label = QStringLiteral("WhatsApp - for sending messages"), .hint = QStringLiteral("-"),
        .validators = {[in](const QVariant&) {
            // An empty field is no error while typing. The check after OK has no such exception,
            // so an empty number is still refused there.
            if (!in || in->isEmpty() || in->isValidMobile())
                return QString();
            return QStringLiteral("Invalid mobile phone number");
        }},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true};
    number.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(&input)},
        {QStringLiteral("actionIcon"), QStringLiteral("chat")}, {QStringLiteral("actionColor"), QStringLiteral("#25D366")}};
    // The number is read straight from the input object below; this form is never saved.
    number.inValues = false;
    form.add(number);
    if (auto* state = SessionState::find())
        state->setFormKey(form.formKey());

    // Held by pointer so it can be destroyed before confirmationAction, which may open a dialog of
    // its own while this coroutine's frame is still alive.
    auto dialog = std::make_unique<DialogSession>(&form, QString(),
        QStringLiteral("WhatsApp Contact missing for ") + a.member.memberName, QStringLiteral("Update"));
    while (co_await dialog->next()) {
        if (!input.isValidMobile()) {
            errorToast(QStringLiteral("Valid Number is Required"));
            continue;
        }
        // Both parts are read before the request, so the number stored on the server and the one
        // handed to the action are the same even if the field is edited in the meantime.
        const QString code = input.callingCode();
        const QString national = input.number();
        json::Json body = json::Json::object();
        body["useModel"] = "MemberInfo";
        body["useUpdateWhere"] = a.member.id.toStdString();
        body["skipMiddleWare"] = true;
        body["useData"] = json::Json{{"whatsAppCountryCode", code.toStdString()}, {"whatsAppContact", national.toStdString()}};
        dialog->setBusy(true);
        json::Json answer;
        try {
            answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"), QStringLiteral("PUT"),
                std::move(body), true);
        } catch (...) {
            dialog->setBusy(false);
            continue;
        }
        dialog->setBusy(false);
        commonWidgets::myMaterialBanner(answer);
        reload(a.controller, a.tab);
        // The user may have closed the dialog while the request was running. The number is saved
        // by then, so the action goes on with it either way.
        if (dialog->isOpen())
            dialog->close();
        dialog.reset();
        // The action works on its own copy of the row, which the list refresh does not touch, so
        // the new number is filled in by hand. Calling code "91" is joined directly to the
        // national digits, and the appointment dialogs then find a number and can enable their
        // WhatsApp box.
        a.whatsAppNumber = code + national;
        a.member.whatsAppCountryCode = code;
        a.member.whatsAppContact = national;
        co_await confirmationAction(std::move(a));
        co_return;
    }
    // "Cancel": on without a number.
    dialog.reset();
    co_await confirmationAction(std::move(a));
}

} // namespace v1

#include "dynamicUtilsCheckIn.moc"
