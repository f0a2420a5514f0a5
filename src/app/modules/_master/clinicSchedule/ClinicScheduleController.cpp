/*
 * Shows the clinic's calendar as a normal list tab and the weekly schedule of one owner, the
 * clinic or a prescriber, as a second tab with its own request. m_selectedOwner decides whose
 * schedule is fetched, and request tickets keep a late answer for an earlier owner from being
 * shown. A new calendar first looks up the latest stored year and then opens a form for the year
 * after it; an existing entry can change its day status alone. Saving uses one endpoint for a
 * whole new calendar and another for a single day.
 */
#include "modules/_master/clinicSchedule/ClinicScheduleController.h"

#include "dataModels/biz_calendar.h"
#include "dataModels/biz_info.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"

#include <QCoro/QCoroTimer>

using namespace masterForms;

namespace {

// These names label the week's chips, validate the day passed to openScheduleDay and become the
// field names of the new-calendar form, so windowsOf has to recognise each of them.
const QStringList weekDayNames{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
    QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};

// The result refers into the given schedule, so it is valid no longer than that schedule. An
// unknown day yields a shared empty list, which spares callers a null check.
const QList<Day>& windowsOf(const Schedule& s, const QString& day)
{
    static const QList<Day> none;
    const QString d = day.toLower();
    if (d == QLatin1String("monday")) return s.monday;
    if (d == QLatin1String("tuesday")) return s.tuesday;
    if (d == QLatin1String("wednesday")) return s.wednesday;
    if (d == QLatin1String("thursday")) return s.thursday;
    if (d == QLatin1String("friday")) return s.friday;
    if (d == QLatin1String("saturday")) return s.saturday;
    if (d == QLatin1String("sunday")) return s.sunday;
    return none;
}

QList<FormModel::Option> dayOptions()
{
    QList<FormModel::Option> out;
    if (auto* state = GlobalStateController::find())
        for (const auto& o : state->entryStatusOptions())
            out.append({o.value, o.label});
    // The fallback applies when there is no global state and also when its list is still empty, so
    // the radio fields have something to choose from.
    if (out.isEmpty())
        out = {{QStringLiteral("WORKING"), QStringLiteral("WORKING")}, {QStringLiteral("OFF"), QStringLiteral("OFF")}};
    return out;
}

// The year of an entry as the service keeps it: a whole number, or its text.
std::optional<qint64> yearOf(const json::Json& value)
{
    // A floating-point number such as 2025.0 is not an integer to the JSON library and ends up as
    // no year.
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string()) {
        bool ok = false;
        // Surrounding blanks are tolerated but other characters are not: " 2025 " gives 2025,
        // while "2025a" clears ok and gives no year.
        const qint64 year = json::toQString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return year;
    }
    return std::nullopt;
}

} // namespace

ClinicScheduleController::ClinicScheduleController(QObject* parent)
    : V2MasterListController(parent)
{
    // The condition stays empty here because tabFilter supplies the date and status.
    json::Json calendar = json::Json::object();
    calendar["useModel"] = "BizCalendar";
    calendar["useWhere"] = json::Json::object();
    calendar["useSort"] = "entryDate";
    calendar["useLimit"] = 100;
    calendar["useMessage"] = "Calendar Info";
    addTab({.title = QStringLiteral("Calendar"), .query = std::move(calendar), .parser = listParserOf<BizCalendar>(),
        .deletable = false});
    // The week is not a list of records: the tab only carries its title and flags.
    addTab({.title = QStringLiteral("Schedule"), .query = json::Json::object(), .parser = listParserOf<Schedule>(),
        .deletable = false});

    if (auto* state = GlobalStateController::find()) {
        // The chips are computed from the business info and the prescriber bar, so a change in
        // either is passed on as a change of the chips.
        connect(state, &GlobalStateController::bizInfoChanged, this, &ClinicScheduleController::ownerChipsChanged);
        connect(state, &GlobalStateController::prescriberBarChanged, this, &ClinicScheduleController::ownerChipsChanged);
    }
}

ClinicScheduleController* ClinicScheduleController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<ClinicScheduleController>() : nullptr;
}

QString ClinicScheduleController::businessId() const
{
    auto* state = GlobalStateController::find();
    return state && state->bizInfo() ? state->bizInfo()->id : QString();
}

bool ClinicScheduleController::ownerIsClinic() const
{
    // The clinic is recognised by its business id; another id is sent as a prescriber's staffId.
    return m_selectedOwner == businessId();
}

void ClinicScheduleController::onInit()
{
    // A prescriber starts on the own schedule, anyone else on the clinic's.
    auto* state = GlobalStateController::find();
    if (state && state->isPrescriber() && state->currentStaff())
        m_selectedOwner = state->currentStaff()->id;
    else
        m_selectedOwner = businessId();
    // The owner is settled before the base class starts up, since fetchScheduleData reads it to
    // decide whose schedule to request.
    emit selectedOwnerChanged();
    V2MasterListController::onInit();
}

void ClinicScheduleController::startTabs()
{
    commonUtils::resetThenFetchNewData(this, 0);
    commonUtils::resetThenFetchNewData(this, 1);
}

// The calendar lists active entries from today on, so past days drop out. The schedule tab needs
// no filter, as its request is built in fetchScheduleData.
json::Json ClinicScheduleController::tabFilter(int tab) const
{
    if (tab != 0)
        return json::Json::object();
    json::Json where = json::Json::object();
    where["entryDate"] = json::Json{{"$gte", DateTimeHandler::todayDate().toStdString()}};
    where["status"] = 1;
    return where;
}

QCoro::Task<> ClinicScheduleController::fetchTabData(int tab)
{
    if (tab != 1) {
        co_await V2MasterListController::fetchTabData(tab);
        co_return;
    }
    // A schedule is a single record, so there is no further page to load.
    setMoreData(1, false);
    co_await fetchScheduleData();
}

QCoro::Task<> ClinicScheduleController::fetchScheduleData()
{
    QPointer<ClinicScheduleController> self(this);
    // The ticket identifies this request among those of tab 1. Suppose owner A gets ticket 4 and
    // owner B then gets 5: if A's answer comes last, 4 is no longer current and the answer is
    // dropped.
    const quint64 ticket = beginRequest(1);
    // Until the owner's own schedule is in, nothing of another owner shows.
    setSchedule(std::nullopt);
    setLoading(1, true);
    json::Json body = json::Json::object();
    if (ownerIsClinic()) {
        body["valueType"] = "CLINIC";
    } else {
        body["valueType"] = "PRESCRIBER";
        body["staffId"] = m_selectedOwner.toStdString();
    }
    // Stays empty if the request or the parsing throws, and the tab then shows a week without
    // windows.
    std::optional<Schedule> schedule;
    try {
        const json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/getSchedule"),
            QStringLiteral("POST"), std::move(body), true);
        schedule = commonUtils::apiSingleJsonHelper(&singleScheduleFromMap, answer);
    } catch (...) {
        // Shown by the REST client.
    }
    if (!self)
        co_return;
    // Called before the ticket check so that an overtaken request is closed too and stays paired
    // with its beginRequest.
    endRequest(1);
    if (!isCurrentRequest(1, ticket))
        co_return; // another owner was chosen meanwhile
    setSchedule(std::move(schedule));
    // Reached by the current request only; an overtaken one returns above and leaves the loading
    // mark to its successor.
    setLoading(1, false);
}

void ClinicScheduleController::setSchedule(std::optional<Schedule> schedule)
{
    m_schedule = std::move(schedule);
    emit scheduleChanged();
}

void ClinicScheduleController::selectOwner(const QString& ownerId)
{
    if (ownerId.isEmpty())
        return;
    // Choosing the same owner again emits no change but still fetches, so a repeated tap reloads
    // the schedule. The new owner has to be stored before the fetch, which reads it.
    if (ownerId != m_selectedOwner) {
        m_selectedOwner = ownerId;
        emit selectedOwnerChanged();
    }
    auto task = fetchScheduleData();
    (void)task;
}

QVariantList ClinicScheduleController::ownerChips() const
{
    QVariantList out;
    auto* state = GlobalStateController::find();
    if (!state)
        return out;
    // The clinic comes first, identified by the business id that ownerIsClinic compares with, and
    // the prescribers follow in the order of their bar.
    if (state->bizInfo())
        out.append(QVariantMap{{QStringLiteral("identifier"), state->bizInfo()->id},
            {QStringLiteral("label"), state->bizInfo()->businessName}, {QStringLiteral("icon"), QStringLiteral("account_balance")}});
    for (const HorizontalTopBar& p : state->prescriberBar())
        out.append(QVariantMap{{QStringLiteral("identifier"), p.identifier}, {QStringLiteral("label"), p.label},
            {QStringLiteral("icon"), QStringLiteral("medical_services")}});
    return out;
}

QVariantList ClinicScheduleController::weekDays() const
{
    // The result has seven entries even without a schedule, with counts of 0. A Monday with two
    // windows, one of them disabled, has a count of 2.
    QVariantList out;
    for (const QString& day : weekDayNames) {
        // Every window counts, switched off or not.
        const qsizetype count = m_schedule ? windowsOf(*m_schedule, day).size() : 0;
        out.append(QVariantMap{{QStringLiteral("day"), day}, {QStringLiteral("count"), int(count)}});
    }
    return out;
}

void ClinicScheduleController::openScheduleDay(const QString& day)
{
    // While a schedule loads, m_schedule is empty; opening a day then would hand the manager an
    // empty id and no windows although the owner may have some.
    if (!weekDayNames.contains(day) || isLoading(1))
        return;
    // The manager gets its own copy of the day's windows.
    QVariantList windows;
    if (m_schedule)
        for (const Day& w : windowsOf(*m_schedule, day))
            windows.append(QVariantMap{{QStringLiteral("startTime"), w.startTime}, {QStringLiteral("endTime"), w.endTime},
                {QStringLiteral("isEnabled"), w.isEnabled}});
    QVariantMap args;
    // The tab parameter brings the user back to the schedule rather than to the calendar.
    args[QStringLiteral("callBack")] = routeName() + QStringLiteral("?tab=1");
    args[QStringLiteral("scheduleDay")] = day;
    args[QStringLiteral("scheduleId")] = m_schedule ? m_schedule->id : QString();
    args[QStringLiteral("scheduleList")] = windows;
    args[QStringLiteral("initiator")] = initiator;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(routeName() + QStringLiteral("/schedule-manager"), args);
}

// ---- the calendar form ------------------------------------------------------------

QCoro::Task<bool> ClinicScheduleController::fetchYearData()
{
    QPointer<ClinicScheduleController> self(this);
    // The previous year is dropped first, so a failed lookup cannot leave an old one behind for
    // the form.
    m_nextCalendarYear.clear();
    emit nextCalendarYearChanged();
    json::Json body = json::Json::object();
    body["useModel"] = "BizCalendar";
    body["useWhere"] = json::Json::object();
    // Sorting by descending year makes the single record returned the one with the latest year.
    body["useSort"] = json::Json{{"entryYear", -1}};
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getOne"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        co_return false; // shown by the REST client
    }
    if (!self)
        co_return false;
    const json::Json* data = json::member(answer, "data");
    QString year;
    if (!data || data->is_null()) {
        // No calendar yet: this year.
        year = DateTimeHandler::extractYear(DateTimeHandler::todayDate());
    } else if (const json::Json* entryYear = data->is_object() ? json::member(*data, "entryYear") : nullptr) {
        // A stored 2025, as number or text, gives "2026". An unreadable value leaves the year
        // empty.
        if (const std::optional<qint64> latest = yearOf(*entryYear))
            year = QString::number(*latest + 1);
    }
    // Reached with an empty year when the record has no readable entryYear. Guessing the current
    // year here could collide with a calendar that already exists.
    if (year.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "The latest calendar year could not be read; try again"}},
            QStringLiteral("error"));
        co_return false;
    }
    m_nextCalendarYear = year;
    emit nextCalendarYearChanged();
    co_return true;
}

void ClinicScheduleController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // Only a new calendar needs the year lookup; editing a day goes straight to the base class.
    if (tab == 0 && formMode == QLatin1String("NEW")) {
        auto task = openNewCalendarForm();
        (void)task;
        return;
    }
    V2MasterListController::openTabForm(tab, formMode, editReference);
}

QCoro::Task<> ClinicScheduleController::openNewCalendarForm()
{
    // One opening at a time: a repeated press waits for the first.
    if (m_openingNew || !isActivityAllowed(QStringLiteral("add_data")))
        co_return;
    QPointer<ClinicScheduleController> self(this);
    // The flag stays up through both the lookup and the pause. fetchYearData turns request
    // failures into false, so the flag is lowered after those too and the user can try again.
    m_openingNew = true;
    const bool found = co_await fetchYearData();
    if (!self)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!self)
        co_return;
    m_openingNew = false;
    // Without the year no form opens: a calendar is never sent without its year.
    if (found)
        V2MasterListController::openTabForm(0, QStringLiteral("NEW"), {});
}

bool ClinicScheduleController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab != 0)
        return false;
    const bool edit = !record.isEmpty();
    // The reference "0" marks a new entry. With another reference an empty record means the lookup
    // failed, and without this check the code below would build the new-calendar form instead.
    if (formEditReference() != QLatin1String("0") && !edit) {
        // The entry is no longer listed.
        commonWidgets::myMaterialBanner(json::Json{{"message", "This calendar day is not in the list; reload it and try again"}},
            QStringLiteral("warning"));
        return false;
    }
    const QString day = textOf(record, QStringLiteral("entryDate"));
    // The field has two uses: on a new calendar it carries the year that saveTabForm sends, and on
    // an existing entry it just displays the date. It is disabled, so the user cannot alter
    // either.
    form.add({.name = QStringLiteral("entryYear"), .label = QStringLiteral("Calendar"),
        .value = edit ? DateTimeHandler::formatDateForUser(day) : m_nextCalendarYear, .cell = QStringLiteral("OnePart"),
        .enabled = false});
    const FormModel::Validator required = requiredText();
    // A new calendar gets one required choice per weekday, named after the day, so the values to
    // save are the year and seven day settings. An existing entry gets a single status instead.
    if (!edit) {
        for (const QString& name : weekDayNames)
            form.add({.name = name, .kind = QStringLiteral("radio"), .label = name, .options = dayOptions(),
                .validators = {required}, .cell = QStringLiteral("TwoPart"), .validateOnChange = true});
        return true;
    }
    form.add({.name = QStringLiteral("entryStatus"), .kind = QStringLiteral("radio"),
        .label = DateTimeHandler::getWeekday(day), .value = textOf(record, QStringLiteral("entryStatus")),
        .options = dayOptions(), .validators = {required}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    return true;
}

QCoro::Task<> ClinicScheduleController::saveTabForm(int formNumber)
{
    if (formNumber != 0)
        co_return;
    QPointer<ClinicScheduleController> self(this);
    // Each return below this line has to switch the saving state off again, including the two that
    // stop before a request is made.
    listRecipes::setSaving(listQuery::Edition::V2, true);
    json::Json values = openFormValues();
    const QString reference = formEditReference();
    const QString route = routeName();
    QString path;
    QString method;
    json::Json body;
    if (reference == QLatin1String("0")) {
        const json::Json* year = json::member(values, "entryYear");
        // A missing, non-text or blank year is refused here, before anything is sent; "2026"
        // passes.
        if (!year || !year->is_string() || json::toQString(year->get<std::string>()).trimmed().isEmpty()) {
            listRecipes::setSaving(listQuery::Edition::V2, false);
            commonWidgets::myMaterialBanner(
                json::Json{{"message", "The calendar year is missing: go back and press Add New again"}},
                QStringLiteral("warning"));
            co_return;
        }
        path = QStringLiteral("customize/saveCalendar");
        method = QStringLiteral("POST");
        // For a new calendar the form values are the whole body, whereas an update wraps them in
        // useData with the model and the reference.
        body = std::move(values);
    } else if (reference.trimmed().isEmpty()) {
        listRecipes::setSaving(listQuery::Edition::V2, false);
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "No calendar day is selected to save; open it from the list again"}},
            QStringLiteral("warning"));
        co_return;
    } else {
        // The shown date never reaches the service: only the status changes.
        values.erase("entryYear");
        body = json::Json::object();
        body["useModel"] = "BizCalendar";
        body["useWhere"] = json::Json::object();
        body["useMessage"] = "Calendar Info";
        body["useData"] = std::move(values);
        // The reference selects the one entry to update; a blank one was turned away above.
        body["useUpdateWhere"] = reference.toStdString();
        path = listQuery::updateOnePath(listQuery::Edition::V2);
        method = QStringLiteral("PUT");
    }
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        listRecipes::setSaving(listQuery::Edition::V2, false);
        co_return;
    }
    listRecipes::setSaving(listQuery::Edition::V2, false);
    // Tab 0 is the calendar, where the saved entry belongs. The service's answer is shown after
    // the return.
    returnToRoute(route, {{QStringLiteral("tab"), 0}});
    commonWidgets::myMaterialBanner(answer);
    // Other screens read the clinic calendar from the app-wide lists.
    if (auto* state = GlobalStateController::find()) {
        // The refresh is not awaited, so leaving the form does not depend on it.
        auto task = state->fetchRecords();
        (void)task;
    }
}
