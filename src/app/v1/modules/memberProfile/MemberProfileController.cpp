/*
 * Shows a member's checked-out visits as a timeline and opens the print and prescription pages for
 * one of them. The base class loads the records through the template and conditions given here;
 * visitRow then flattens one record into plain values for its card. Printing and editing each work
 * in two steps: a method builds the route arguments, with an empty map meaning that the row has no
 * visit, and a second one navigates. The arguments include the parent callback, so the opened page
 * can come back to the same member.
 */
#include "v1/modules/memberProfile/MemberProfileController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/visitTimeline.h"
#include "v1/dataModels/appointment.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDateTime>

namespace v1 {

namespace {
const QString profileRoute = QStringLiteral("/member-profile");

// Turns an absent medicine or posology into empty text, which orDash can then show as "-".
QString valueNameOf(const std::optional<CabinMedicine>& value)
{
    return value ? value->valueName : QString();
}

QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}
} // namespace

// The 2000 here is the page size of each request; pageTemplate repeats it as the query's limit, so
// change both together.
MemberProfileController::MemberProfileController(QObject* parent) : MemberPageController(profileRoute, 2000, parent)
{
    addTab({.title = QString(), .query = json::Json::object(), .parser = listParserOf<Appointment>(appointmentFromJson)});
}

QString MemberProfileController::pageTitle() const
{
    return memberName() + QStringLiteral("'s Timeline");
}

json::Json MemberProfileController::pageTemplate() const
{
    return listQuery::listTemplate(QStringLiteral("Appointment"), json::Json{{"appointDate", -1}}, 2000,
        QStringLiteral("Timeline Info"));
}

// Restricts the timeline to this member's active records that have reached "CHECKOUT"; visits in
// another state do not appear.
json::Json MemberProfileController::pageConditions() const
{
    return json::Json::array({json::Json{{"patient", memberId().toStdString()}}, json::Json{{"status", 1}},
        json::Json{{"appStatus", "CHECKOUT"}}});
}

// Returns an empty map for a row without a record, so the view can ask for a row that has just
// gone. Absent values become empty text, a dash or a default, and the keys are the same for each
// visit found.
QVariantMap MemberProfileController::visitRow(int row) const
{
    const Appointment* v = recordAt<Appointment>(row);
    if (!v)
        return {};
    const QDateTime day = v->appointDate.toQDateTime();
    QVariantList chips;
    // Gives the chips one shape, so the view can draw them alike whatever their kind. A cabin
    // medicine with potency "30" and no posology yields second "30" and third "-".
    auto chip = [&chips](const char* kind, const QString& name, const QString& second, const QString& third) {
        chips.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("name"), name},
            {QStringLiteral("second"), second}, {QStringLiteral("third"), third}});
    };
    if (v->cabinMedicine)
        chip("cabin", v->cabinMedicine->valueName, v->cabinPotency, orDash(valueNameOf(v->cabinPosology)));
    if (!v->sachitMedicine.isEmpty())
        chip("sachit", v->sachitMedicine, v->noOfSachit, orDash(valueNameOf(v->sachitPosology)));
    chip("vial", v->vialMedicine, orDash(valueNameOf(v->vialRepeat)), QString::number(v->vialDays));
    // Collects the filled rubrics in field order and drops the gaps: with only the first and
    // fourth set, the list has two entries.
    QStringList rubrics;
    for (const QString* r : {&v->rubrics1, &v->rubrics2, &v->rubrics3, &v->rubrics4, &v->rubrics5, &v->rubrics6})
        if (!r->isEmpty())
            rubrics.append(*r);
    // The generic word stays when there is no global controller, no attending cabin on the visit,
    // or no staff name for it.
    QString doctor = QStringLiteral("Doctor");
    if (const GlobalController* g = gc(); g && v->attendCabin)
        if (const QString name = g->staffNameOf(*v->attendCabin); !name.isEmpty())
            doctor = name;
    // An undated visit keeps 0, so the view cannot tell it from a visit today by this value alone;
    // its "day" text is empty.
    int daysAgo = 0;
    if (!v->appointDate.isNull())
        daysAgo = DateTimeHandler::calculateDaysBetween(v->appointDate, QDateTime::currentDateTime());
    // The date is split into parts for the card: 5 March 2024 gives "05", "Mar" and "2024", and an
    // invalid date gives three empty texts.
    return {{QStringLiteral("entryType"), v->entryType},
        {QStringLiteral("day"), day.isValid() ? day.toString(QStringLiteral("dd")) : QString()},
        {QStringLiteral("month"), day.isValid() ? day.toString(QStringLiteral("MMM")) : QString()},
        {QStringLiteral("year"), day.isValid() ? day.toString(QStringLiteral("yyyy")) : QString()},
        {QStringLiteral("daysAgo"), daysAgo}, {QStringLiteral("visitDetails"), v->visitDetails},
        {QStringLiteral("chips"), chips}, {QStringLiteral("appNote"), v->appNote},
        {QStringLiteral("rubrics"), rubrics}, {QStringLiteral("doctor"), doctor}};
}

// "selectedId" is the patient while "appId" is the visit itself; the print page gets both, with
// the member's email and contact taken from the visit's patient record.
QVariantMap MemberProfileController::printArguments(int row) const
{
    const Appointment* v = recordAt<Appointment>(row);
    if (!v)
        return {};
    return {{QStringLiteral("parentCallback"), parentCallback()}, {QStringLiteral("callBack"), callBack()},
        {QStringLiteral("selectedId"), v->patient.id}, {QStringLiteral("selectedType"), QStringLiteral("medicineSlip")},
        {QStringLiteral("useEmail"), v->patient.memberEmail}, {QStringLiteral("useContact"), v->patient.memberContact},
        {QStringLiteral("nowBalance"), 0}, {QStringLiteral("appId"), v->id}};
}

// Unlike printArguments, the return route carries "?tab=0", and the visit's id goes under
// "appointId".
QVariantMap MemberProfileController::modifyArguments(int row) const
{
    const Appointment* v = recordAt<Appointment>(row);
    if (!v)
        return {};
    return {{QStringLiteral("parentCallback"), parentCallback()},
        {QStringLiteral("callBack"), callBack() + QStringLiteral("?tab=0")},
        {QStringLiteral("useProfileId"), memberId()}, {QStringLiteral("entryType"), QStringLiteral("Edit")},
        {QStringLiteral("appointId"), v->id}};
}

void MemberProfileController::printVisit(int row)
{
    // Empty arguments mean that the row holds no visit, and the call then does nothing.
    const QVariantMap args = printArguments(row);
    if (args.isEmpty())
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/print"), args);
}

void MemberProfileController::modifyVisit(int row)
{
    const QVariantMap args = modifyArguments(row);
    if (args.isEmpty())
        return;
    // Starts as refused and is raised only when a signed-in staff member's activity controls hold
    // "allow_prescription_edit". This right is separate from the general edit right that allowForm
    // checks.
    bool allowed = false;
    if (GlobalController* g = gc(); g && g->currentStaff()) {
        allowed = visitTimeline::holdsRight(g->currentStaff()->accessLevel.activityControls,
            QStringLiteral("allow_prescription_edit"));
    }
    // The missing row was handled earlier, so this warning appears only for a real visit the user
    // may not edit.
    if (!allowed) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, QStringLiteral("warning"));
        return;
    }
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/edit-prescription"), args);
}

} // namespace v1
