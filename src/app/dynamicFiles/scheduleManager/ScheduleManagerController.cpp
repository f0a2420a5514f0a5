/*
 * Edits the time windows of one weekday as numbered form rows and writes the whole day back in a
 * single update. onReady turns the route arguments into rows, and the row count together with the
 * day gives the names under which each row's three fields are found in the form. A save reads the
 * rows back by those names, passes them through checkWindows and sends the sorted result. The
 * loading and saving flags gate the actions, and the app-wide saving flag is raised and lowered
 * along with the local one.
 */
#include "dynamicFiles/scheduleManager/ScheduleManagerController.h"

#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/listRecipes.h"
#include "modules/_master/clinicSchedule/ClinicScheduleController.h"

#include <QTime>
#include <algorithm>

namespace {

void warn(const QString& text)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", text.toStdString()}}, QStringLiteral("warning"));
}

// Surrounding blanks are dropped, so " 09:30 " is read as 09:30. Empty text or an impossible time
// such as "25:00" gives an invalid QTime, which checkWindows tests for.
QTime timeOf(const QString& text)
{
    return QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
}

} // namespace

ScheduleManagerController::ScheduleManagerController(QObject* parent)
    : Controller(parent), m_form(new FormModel(this))
{
}

QString ScheduleManagerController::fieldName(const QString& prefix, int index, const QString& day)
{
    return prefix + QString::number(index) + u'_' + day;
}

// A result of 0 means no slot length is known, and checkWindows then skips its divisibility test.
// That is the answer without a global state, and also without a signed-in staff member when the
// owner is not found among the staff.
qint64 ScheduleManagerController::minutesPerSlotOf(const QString& owner)
{
    GlobalStateController* state = GlobalStateController::find();
    if (!state)
        return 0;
    const qint64 own = state->currentStaff() ? state->currentStaff()->minutesPerSlot : 0;
    // An empty owner, as left when another screen opened this one, is treated like the clinic
    // itself.
    if (owner.isEmpty() || (state->bizInfo() && owner == state->bizInfo()->id))
        return own;
    const BizStaff* staff = state->staffById(owner);
    return staff ? staff->minutesPerSlot : own;
}

ScheduleManagerController::Checked ScheduleManagerController::checkWindows(const QList<Window>& rows, qint64 minutesPerSlot)
{
    Checked out;
    QList<SlotWindow> pairs;
    struct Kept {
        QTime start;
        json::Json window;
    };
    // The parsed start is kept beside the JSON window, so the sort compares times without parsing
    // the text again.
    std::vector<Kept> kept;
    for (const Window& row : rows) {
        const QTime start = timeOf(row.startTime);
        const QTime end = timeOf(row.endTime);
        const QString startText = start.toString(QStringLiteral("HH:mm"));
        const QString endText = end.toString(QStringLiteral("HH:mm"));
        if (!start.isValid() || !end.isValid()) {
            out.warning = QStringLiteral("This field cannot be empty.");
            return out;
        }
        // A window cannot run past midnight: 22:00 to 02:00 is refused here. Equal times pass this
        // test.
        if (end < start) {
            out.warning = startText + QStringLiteral(" can not be greater than ") + endText + u'.';
            return out;
        }
        // For example, 09:00 to 10:30 is 5400 seconds, or 90 minutes: with 15 minutes per slot the
        // remainder is 0 and the row passes, with 20 it is 10 and the row is refused.
        const int minutes = start.secsTo(end) / 60;
        if (minutesPerSlot != 0 && minutes % minutesPerSlot != 0) {
            out.warning = QStringLiteral("Diff between ") + startText + QStringLiteral(" - ") + endText
                + QStringLiteral(" should be divisible by ") + QString::number(minutesPerSlot) + u'.';
            return out;
        }
        json::Json window = json::Json::object();
        window["startTime"] = startText.toStdString();
        window["endTime"] = endText.toStdString();
        window["isEnabled"] = row.isEnabled;
        kept.push_back({start, std::move(window)});
        pairs.append({DateTimeHandler::parseTimeString(startText), DateTimeHandler::parseTimeString(endText)});
    }
    // Overlap is tested after the loop because it needs all rows, and by then each one is known to
    // hold valid times in order.
    if (dynamicUtils::checkOverlappingSlots(pairs)) {
        out.warning = QStringLiteral("Overlapping Slots Found.");
        return out;
    }
    // Rows may be entered in any order: 14:00 followed by 09:00 is sent with 09:00 first. The rows
    // on screen are not reordered.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.start < b.start; });
    out.windows = json::Json::array();
    for (Kept& k : kept)
        out.windows.push_back(std::move(k.window));
    return out;
}

void ScheduleManagerController::onReady()
{
    const QVariantMap& args = arguments();
    AppHost* host = AppHost::current();
    // The loading flag stays true on this path, so addRow and save do nothing while the page is
    // being left.
    if (args.isEmpty()) {
        if (host)
            host->router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
        return;
    }
    FormPageArguments back;
    back.callBack = args.value(QStringLiteral("callBack")).toString();
    if (args.contains(QStringLiteral("parentCallback")))
        back.parentCallback = args.value(QStringLiteral("parentCallback")).toMap();
    m_returnRoute = back.returnRoute();
    m_returnArguments = back.returnArguments();
    m_initiator = args.value(QStringLiteral("initiator")).toString();
    // The day must be known before rows are appended, because it is part of their field names.
    m_day = args.value(QStringLiteral("scheduleDay")).toString();
    m_scheduleId = args.value(QStringLiteral("scheduleId")).toString();
    // The owner is known to the clinic schedule's controller and is not a route argument. If that
    // controller is gone, the owner stays empty and the signed-in staff member's slot length
    // applies.
    if (m_initiator == ClinicScheduleController::initiator)
        if (ClinicScheduleController* opener = ClinicScheduleController::to())
            m_owner = opener->selectedOwner();
    m_pageTitle = m_day + QStringLiteral(" Schedule");

    // A missing list gives no rows, and an entry without "isEnabled" starts switched off.
    for (const QVariant& item : args.value(QStringLiteral("scheduleList")).toList()) {
        const QVariantMap w = item.toMap();
        appendRow(w.value(QStringLiteral("startTime")).toString(), w.value(QStringLiteral("endTime")).toString(),
            w.value(QStringLiteral("isEnabled")).toBool());
    }
    GlobalStateController* state = GlobalStateController::find();
    if (state) {
        // The app-wide saving flag is reset along with the form key, since a leftover true would
        // make goBack refuse to leave.
        state->setFormKey(m_form->formKey());
        state->setIsSaving(false);
    }
    m_isLoading = false;
    emit pageChanged();
}

void ScheduleManagerController::appendRow(const QVariant& start, const QVariant& end, bool enabled)
{
    // The old row count is the new row's index. The count is raised and announced after the three
    // fields exist, so a view reacting to rowsChanged can find them.
    const int i = m_rows;
    const FormModel::Validator required = FormModel::required(QStringLiteral("This field cannot be empty."));
    m_form->add({.name = fieldName(QStringLiteral("startTime_"), i, m_day), .kind = QStringLiteral("time"),
        .label = QStringLiteral("Start Time"), .value = start, .validators = {required}, .validateOnChange = true});
    m_form->add({.name = fieldName(QStringLiteral("endTime_"), i, m_day), .kind = QStringLiteral("time"),
        .label = QStringLiteral("End Time"), .value = end, .validators = {required}, .validateOnChange = true});
    m_form->add({.name = fieldName(QStringLiteral("isEnabled_"), i, m_day), .kind = QStringLiteral("switch"),
        .value = enabled, .cell = QStringLiteral("OnePart")});
    ++m_rows;
    emit rowsChanged();
}

void ScheduleManagerController::addRow()
{
    if (m_isLoading)
        return;
    appendRow(QString(), QString(), true);
}

void ScheduleManagerController::removeLastRow()
{
    if (m_rows == 0 || m_saving)
        return;
    // Rows go only from the end, so the indexes on screen stay 0 to n - 1.
    const int last = m_rows - 1;
    // The current values are copied before the form is cleared, so edits not yet saved in the
    // other rows survive the rebuild.
    QList<QVariantList> rows;
    for (int i = 0; i < last; ++i)
        rows.append({m_form->value(fieldName(QStringLiteral("startTime_"), i, m_day)),
            m_form->value(fieldName(QStringLiteral("endTime_"), i, m_day)),
            m_form->value(fieldName(QStringLiteral("isEnabled_"), i, m_day))});
    {
        FormModel::Rebuild rebuild(m_form);
        m_form->clear();
        // appendRow counts up from here, which gives the kept rows their old indexes and names
        // again.
        m_rows = 0;
        for (const QVariantList& r : rows)
            appendRow(r[0], r[1], r[2].toBool());
    }
    // Needed when the sole row is removed: no appendRow runs then, so nothing else would announce
    // the count of 0.
    emit rowsChanged();
}

void ScheduleManagerController::saveFormData()
{
    auto task = save();
    (void)task;
}

QCoro::Task<> ScheduleManagerController::save()
{
    if (m_saving || m_isLoading)
        co_return;
    if (m_rows == 0) {
        // A day is never saved empty: its windows can only be switched off.
        warn(QStringLiteral("Schedule Data Empty."));
        co_return;
    }
    if (!commonUtils::validateForm(m_form->formKey(), true))
        co_return;
    QPointer<ScheduleManagerController> self(this);
    // Both flags are raised here, so each exit from this point on has to lower them again.
    m_saving = true;
    listRecipes::setSaving(listQuery::Edition::V2, true);
    // This captures locals by reference and uses the controller directly, so it may be called
    // before the co_await but not after it.
    auto stop = [&](const QString& message) {
        warn(message);
        listRecipes::setSaving(listQuery::Edition::V2, false);
        m_saving = false;
    };

    QList<Window> rows;
    for (int i = 0; i < m_rows; ++i)
        rows.append({m_form->savedValue(fieldName(QStringLiteral("startTime_"), i, m_day)).toString(),
            m_form->savedValue(fieldName(QStringLiteral("endTime_"), i, m_day)).toString(),
            m_form->savedValue(fieldName(QStringLiteral("isEnabled_"), i, m_day)).toBool()});
    // The checks work on the form's saved values, read after validateForm has accepted the form.
    Checked checked = checkWindows(rows, minutesPerSlotOf(m_owner));
    if (!checked.warning.isEmpty()) {
        stop(checked.warning);
        co_return;
    }
    if (m_scheduleId.trimmed().isEmpty()) {
        // No update goes out without the schedule it belongs to.
        stop(QStringLiteral("This schedule could not be loaded: go back and open the day again."));
        co_return;
    }

    json::Json data = json::Json::object();
    // The key is the day in lower case, so "Monday" is written as "monday", with all its windows
    // in one array.
    data[m_day.toLower().toStdString()] = std::move(checked.windows);
    json::Json body = json::Json::object();
    body["useModel"] = "Schedule";
    body["useWhere"] = json::Json::object();
    body["useMessage"] = "Schedule";
    body["useData"] = std::move(data);
    body["useUpdateWhere"] = m_scheduleId.toStdString();
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(listQuery::updateOnePath(listQuery::Edition::V2),
            QStringLiteral("PUT"), std::move(body), true);
    } catch (...) {
        // Shown by the REST client; the page keeps its rows.
        listRecipes::setSaving(listQuery::Edition::V2, false);
        if (self)
            self->m_saving = false;
        co_return;
    }
    listRecipes::setSaving(listQuery::Edition::V2, false);
    if (!self)
        co_return;
    m_saving = false;
    // Copied because leaving the route may destroy this controller; after returnToRoute no member
    // is read.
    const QString initiator = m_initiator;
    returnToRoute(m_returnRoute, m_returnArguments);
    commonWidgets::myMaterialBanner(answer);
    // The week behind this page was loaded before the save, so it is fetched again to show the new
    // windows.
    if (initiator == ClinicScheduleController::initiator)
        if (ClinicScheduleController* opener = ClinicScheduleController::to())
            opener->fetchDataTab2();
}

void ScheduleManagerController::goBack()
{
    GlobalStateController* state = GlobalStateController::find();
    if (m_saving || (state && state->isSaving()))
        return;
    returnToRoute(m_returnRoute, m_returnArguments);
}
