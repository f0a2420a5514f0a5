/*
 * Runs two lists on one screen, the clinic calendar as tab 0 and the payment methods as tab 1, and
 * builds and saves their forms. A new calendar first looks up the latest stored year, keeps the
 * year to offer in m_nextCalendarYear, and then opens a form that reads it. Saving a calendar form
 * either posts a whole year with its weekly pattern or updates the status of one day. The payment
 * methods use the base class for opening and saving.
 */
#include "v1/modules/packPayments/PackPaymentsController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/pageDataHelper.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/modules/masters/v1Masters.h"

#include <QCoro/QCoroTimer>
#include <QDate>
#include <QTimer>

namespace v1 {

namespace {
const QString emptyMessage = QStringLiteral("This field cannot be empty.");

// The first text of each option is the stored value, the second is what the user reads. A single
// day's entryStatus is matched against the first.
QList<FormModel::Option> dayKinds()
{
    return {{QStringLiteral("FULL"), QStringLiteral("FULL DAY")}, {QStringLiteral("HALF"), QStringLiteral("HALF DAY")},
        {QStringLiteral("OFF"), QStringLiteral("OFF DAY")}};
}
} // namespace

// These names serve as labels and also as field names of the new-year form, so they become keys of
// the body sent to "custom/saveCalendar". Translating or renaming them would change that request.
const QStringList& PackPaymentsController::weekdays()
{
    static const QStringList days{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};
    return days;
}

PackPaymentsController::PackPaymentsController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    // The order of the two addTab() calls fixes the tab numbers, and the tests for tab 0 in the
    // methods below depend on it.
    addTab({.title = QStringLiteral("Calendar"),
        .query = listQuery::listTemplate(QStringLiteral("ClinicCalendar"), "entryDate", 100, QStringLiteral("Calendar Info")),
        .parser = listParserOf<ClinicCalendar>(&clinicCalendarFromJson),
        .deletable = false});
    addTab({.title = QStringLiteral("Payment Methods"),
        .query = listQuery::listTemplate(QStringLiteral("PaymentMethod"), "methodName", 1000, QStringLiteral("Payment Method")),
        .parser = listParserOf<PaymentMethods>(&paymentMethodsFromJson),
        .searchFields = {QStringLiteral("methodName"), QStringLiteral("remarks")}});
}

void PackPaymentsController::setNextCalendarYear(const QString& year)
{
    // Setting the same year again emits nothing, so bindings are not woken for no change.
    if (year == m_nextCalendarYear)
        return;
    m_nextCalendarYear = year;
    emit nextCalendarYearChanged();
}

void PackPaymentsController::startTabs()
{
    // Both lists load side by side.
    PageDataHelper::prepareVariables(this, 0);
    startFetch(0);
    PageDataHelper::prepareVariables(this, 1);
    startFetch(1);
}

// The calendar lists days from today on, today included, so past days cannot be picked for a
// change here. The payment methods get no extra condition.
QList<json::Json> PackPaymentsController::tabFilters(int tab) const
{
    if (tab != 0)
        return {};
    json::Json from = json::Json::object();
    from["$gte"] = DateTimeHandler::todayDate().toStdString();
    return {json::Json{{"entryDate", std::move(from)}}};
}

// Finds the year to offer by asking for one calendar entry with the highest entryYear. The answer
// is left in m_nextCalendarYear, not returned, so callers read it after awaiting this.
QCoro::Task<> PackPaymentsController::fetchYearData()
{
    QPointer<PackPaymentsController> self(this);
    // Cleared before the request so that a failure leaves no year from an earlier look-up;
    // saveTabForm() refuses to save an empty one.
    setNextCalendarYear(QString());
    json::Json body = json::Json::object();
    body["useModel"] = "ClinicCalendar";
    body["useWhere"] = json::Json::object();
    body["useSort"] = json::Json{{"entryYear", -1}};
    json::Json answer;
    try {
        const QString path = QStringLiteral("common/getOne");
        const QString method = QStringLiteral("POST");
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
    } catch (...) {
        co_return; // shown by the REST client; the year stays empty
    }
    if (!self)
        co_return;
    const json::Json* data = json::member(answer, "data");
    // The year is looked for only inside an object, so an answer whose data is null, a list or
    // missing ends in the branch for no calendar.
    const json::Json* year = data && data->is_object() ? json::member(*data, "entryYear") : nullptr;
    if (!data || data->is_null() || (data->is_object() && data->empty()) || !year) {
        self->setNextCalendarYear(QString::number(QDate::currentDate().year()));
        co_return;
    }
    // The year may come as a number or as its text.
    bool ok = false;
    // A stored 2030 and a stored "2030" both lead to "2031". A text that is no number leaves `ok`
    // false, and any other type gives 0 with `ok` false; both then fall back to the current year
    // below.
    const qint64 latest = year->is_number_integer() ? year->get<qint64>()
        : year->is_string()                          ? json::toQString(year->get<std::string>()).toLongLong(&ok)
                                                     : 0;
    if (year->is_number_integer() || ok)
        self->setNextCalendarYear(QString::number(latest + 1));
    else
        self->setNextCalendarYear(QString::number(QDate::currentDate().year()));
}

// Only a new calendar takes the detour through the year look-up. Changing a day, and every form of
// the payment methods, goes straight to the base class.
void PackPaymentsController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    if (tab == 0 && formMode == QLatin1String("NEW")) {
        // One year look-up at a time; a second press waits for the form.
        if (m_yearFormPending || !isActivityAllowed(QStringLiteral("add_data")))
            return;
        auto task = openNewYearForm();
        (void)task;
        return;
    }
    MasterListController::openTabForm(tab, formMode, editReference);
}

QCoro::Task<> PackPaymentsController::openNewYearForm()
{
    QPointer<PackPaymentsController> self(this);
    // Set before the first wait, so that a second press during the look-up or the pause is turned
    // away by openTabForm().
    m_yearFormPending = true;
    // The form copies m_nextCalendarYear when it is built, so the look-up has to finish first. A
    // failed look-up does not stop the form; it then opens with an empty year.
    co_await fetchYearData();
    if (!self)
        co_return;
    // Half a second passes between the look-up and the form. The timer lives in the coroutine's
    // frame and therefore survives the wait.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(500);
    co_await timer;
    // The screen may have been destroyed or closed during the pause, and no form should open over
    // whatever came after it.
    if (!self || self->isClosed())
        co_return;
    // The base version is named outright: a plain call would reach the override above, which
    // returns at once while m_yearFormPending is set.
    self->MasterListController::openTabForm(0, QStringLiteral("NEW"), QString());
    self->m_yearFormPending = false;
}

// Builds one of three forms. Tab 0 with an empty record is a new year, tab 0 with a record is a
// single day, and tab 1 is a payment method, where an empty record simply gives empty fields.
bool PackPaymentsController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab == 0) {
        if (record.isEmpty()) {
            // Shown but not editable; saveTabForm() reads the year back from this field, so it
            // must stay in the form under this name.
            form.add({.name = QStringLiteral("entryYear"),
                .label = QStringLiteral("Calendar"),
                .value = m_nextCalendarYear,
                .cell = QStringLiteral("OnePart"),
                .enabled = false});
            // No weekday has a preset choice, and each is required, so the user decides all seven
            // before the year can be saved.
            for (const QString& day : weekdays()) {
                form.add({.name = day,
                    .kind = QStringLiteral("radio"),
                    .label = day,
                    .value = QVariant(),
                    .options = dayKinds(),
                    .validators = {FormModel::required(emptyMessage)},
                    .validateOnChange = true});
            }
            return true;
        }
        const QString date = record.value(QStringLiteral("entryDate")).toString();
        // Here the field named entryYear shows the day's date for reading, not a year, which is
        // why saveTabForm() removes it before an update.
        form.add({.name = QStringLiteral("entryYear"),
            .label = QStringLiteral("Calendar"),
            .value = DateTimeHandler::formatDateForUser(date),
            .cell = QStringLiteral("OnePart"),
            .enabled = false});
        form.add({.name = QStringLiteral("entryStatus"),
            .kind = QStringLiteral("radio"),
            .label = DateTimeHandler::getWeekday(date),
            .value = record.value(QStringLiteral("entryStatus")).toString(),
            .options = dayKinds(),
            .validators = {FormModel::required(emptyMessage)},
            .cell = QStringLiteral("OnePart"),
            .validateOnChange = true});
        return true;
    }
    form.add({.name = QStringLiteral("methodName"),
        .label = QStringLiteral("Payment Method"),
        .hint = QStringLiteral("Cash/Paytm/Bank"),
        .value = record.value(QStringLiteral("methodName"), QString()).toString(),
        .validators = {FormModel::required(emptyMessage)},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    form.add({.name = QStringLiteral("remarks"),
        .label = QStringLiteral("Remarks"),
        .value = record.value(QStringLiteral("remarks"), QString()).toString(),
        .cell = QStringLiteral("OnePart")});
    return true;
}

void PackPaymentsController::adjustFormArguments(int tab, FormPageArguments& a) const
{
    if (tab != 0)
        return;
    // Calendar entries offer no delete, in line with `deletable = false` of the tab. Clearing the
    // reference here affects the page's arguments only; saveTabForm() asks the controller's own
    // formEditReference().
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
}

// Sends the calendar forms itself because a new year and a single day go to different endpoints.
// The reference "0" stands for a new year and posts all fields; any other reference is the id of
// the day to update. Payment methods are left to the base class.
QCoro::Task<> PackPaymentsController::saveTabForm(int formNumber)
{
    if (formNumber != 0) {
        co_await MasterListController::saveTabForm(formNumber);
        co_return;
    }
    json::Json values = json::Json::object();
    if (FormModel* f = openForm())
        values = f->jsonValues();
    const QString reference = formEditReference();
    listQuery::Request request;
    if (reference == QLatin1String("0")) {
        // A year without its number would reach the service as no year.
        const json::Json* year = json::member(values, "entryYear");
        if (!year || !year->is_string() || year->get<std::string>().empty()) {
            commonWidgets::myMaterialBanner(json::Json{{"message", "Calendar year not found, try again"}},
                QStringLiteral("error"));
            // This path never reaches sendMaster(), so the saving state has to be ended here, or
            // it would stay on after the message.
            listRecipes::setSaving(edition(), false);
            co_return;
        }
        request.body = std::move(values);
        request.path = QStringLiteral("custom/saveCalendar");
        request.method = QStringLiteral("POST");
    } else {
        // In this form the field holds the formatted date, and sending it would write that text
        // over the day's stored year. What remains is the chosen entryStatus.
        values.erase("entryYear");
        request.body = json::Json::object();
        request.body["useModel"] = "ClinicCalendar";
        request.body["useWhere"] = json::Json::object();
        request.body["useMessage"] = "Calendar Info";
        request.body["useData"] = std::move(values);
        request.body["useUpdateWhere"] = reference.toStdString();
        request.path = QStringLiteral("common/updateOne");
        request.method = QStringLiteral("PUT");
    }
    co_await sendMaster(0, std::move(request));
}

// Returns the action to run after a save rather than running it here; it is the same for both
// tabs.
std::function<void()> PackPaymentsController::afterSave(int)
{
    return masters::reloadSharedLists();
}

} // namespace v1
