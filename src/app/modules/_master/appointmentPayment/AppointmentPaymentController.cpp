/*
 * Sets up two list tabs, appointment types at index 0 and payment methods at index 1, and supplies
 * what differs between them: the query, the filter, the fixed values and the form. Loading, paging
 * and saving are left to the base class, which works through the overridden methods. The tab index
 * ties these parts together, so each override branches on the same numbers. In the forms an empty
 * record means a new entry, and a filled one supplies the starting values.
 */
#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"

#include "dataModels/appointment_type.h"
#include "dataModels/single_value.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"

using namespace masterForms;

AppointmentPaymentController::AppointmentPaymentController(QObject* parent)
    : V2MasterListController(parent)
{
    // The order of the addTab calls fixes the indexes used throughout this class: the first tab is
    // 0 and the second is 1. Swapping them would pair each list with the other's filter and form.
    addTab({.title = QStringLiteral("Appointment Types"),
        .query = listQuery::listTemplate(QStringLiteral("AppointmentType"), "name", 30, QStringLiteral("Appointment Type")),
        .parser = listParserOf<AppointmentType>(),
        .deletable = false});
    addTab({.title = QStringLiteral("Payment Methods"),
        .query = listQuery::listTemplate(QStringLiteral("SingleValue"), "valueName", 30, QStringLiteral("Payment Method")),
        .parser = listParserOf<SingleValue>(),
        .searchFields = {QStringLiteral("valueName"), QStringLiteral("remarks")}});
}

void AppointmentPaymentController::startTabs()
{
    // Both lists load at once, whichever tab shows.
    commonUtils::resetThenFetchNewData(this, 0);
    commonUtils::resetThenFetchNewData(this, 1);
}

// Tab 0 asks for status 1 alone. Tab 1 adds the value type, because its SingleValue model is not
// specific to payment methods, and then the search conditions.
json::Json AppointmentPaymentController::tabFilter(int tab) const
{
    json::Json where = json::Json::object();
    where["status"] = 1;
    if (tab == 1) {
        where["valueType"] = "PAYMENT_METHOD";
        // A null result means there is nothing to search for and leaves the filter as it is.
        // Otherwise its keys are merged in at the top level, where a key equal to one already set
        // would replace it.
        const json::Json search = listQuery::searchAny({QStringLiteral("valueName"), QStringLiteral("remarks")}, searchText(1));
        if (!search.is_null())
            for (auto it = search.begin(); it != search.end(); ++it)
                where[it.key()] = it.value();
    }
    return where;
}

json::Json AppointmentPaymentController::fixedValues(int tab) const
{
    // This is the same value type that tabFilter asks for. An entry stored under a different one
    // would not show up in the payment methods list.
    return tab == 1 ? json::Json{{"valueType", "PAYMENT_METHOD"}} : json::Json::object();
}

namespace {

Field box(const char* name, const char* label, const QVariantMap& record, bool byDefault)
{
    Field f;
    f.name = QString::fromLatin1(name);
    f.kind = QStringLiteral("checkbox");
    f.label = QString::fromLatin1(label);
    // The default applies to a new entry only. For an existing record a missing key reads as false
    // even where the default is true: isForAcute starts ticked on a new type but unticked on a
    // record without that key.
    f.value = record.isEmpty() ? byDefault : record.value(f.name).toBool();
    f.cell = QStringLiteral("ThreePart");
    return f;
}

Field number(const char* name, const char* label, QString value, bool digitsOnly)
{
    Field f;
    f.name = QString::fromLatin1(name);
    f.kind = digitsOnly ? QStringLiteral("digits") : QStringLiteral("text");
    f.label = QString::fromLatin1(label);
    f.hint = QStringLiteral("-");
    f.value = std::move(value);
    // An empty box fails validation, so "no limit" has to be entered as an explicit 0.
    f.validators = {FormModel::numeric(FormModel::EmptyFails)};
    f.validateOnChange = true;
    return f;
}

} // namespace

bool AppointmentPaymentController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab == 1) {
        form.add({.name = QStringLiteral("valueName"), .label = QStringLiteral("Payment Method"),
            .hint = QStringLiteral("Cash/UPI"), .value = textOf(record, QStringLiteral("valueName")),
            .validators = {requiredText()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
        form.add({.name = QStringLiteral("remarks"), .label = QStringLiteral("Remarks"),
            .value = textOf(record, QStringLiteral("remarks")), .cell = QStringLiteral("OnePart")});
        return true;
    }
    // Returning false tells the caller that there is no form for this index.
    if (tab != 0)
        return false;
    const bool isNew = record.isEmpty();
    form.add({.name = QStringLiteral("name"), .label = QStringLiteral("Appointment Type Name"),
        .hint = QStringLiteral("New Patient/Follow-Up/Case Taking"), .value = textOf(record, QStringLiteral("name")),
        .validators = {requiredText()}, .validateOnChange = true});
    QList<FormModel::Option> formats;
    // Without a global state the dropdown gets no options, though its value is still set.
    if (auto* state = GlobalStateController::find())
        formats = optionsOf(state->appointmentFormatDropdown());
    // Read for both cases but used for an existing record only; a new type starts with
    // WITH_MEDICINE.
    const QString format = textOf(record, QStringLiteral("appointmentFormat"));
    form.add({.name = QStringLiteral("appointmentFormat"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Appointment Format"),
        .value = isNew ? QStringLiteral("WITH_MEDICINE") : format, .options = formats,
        .validators = {requiredText()}, .validateOnChange = true});
    // The hours start empty on a new type, and since number() rejects an empty text, the user has
    // to enter both limits. The last argument selects the digits kind, while the fees below use
    // the text kind.
    form.add(number("minBeforeHours", "Minimum hours before appointment can be booked [0 for no limit] (in hrs)",
        isNew ? QString() : wholeText(record, QStringLiteral("minBeforeHours")), true));
    form.add(number("maxBeforeHours", "Maximum hours before appointment can be booked [0 for no limit] (in hrs)",
        isNew ? QString() : wholeText(record, QStringLiteral("maxBeforeHours")), true));

    form.add(box("isForBookedByStaff", "Allow Staff to book appointment", record, false));
    // Kept in a variable because the cell has to be changed before the field is added, which lets
    // the fee share the three-part layout of the checkboxes around it.
    Field staffFee = number("bookedByStaffFee", "Appointment Fee (when booked by staff)",
        isNew ? QString() : decimalText(record, QStringLiteral("bookedByStaffFee")), false);
    staffFee.cell = QStringLiteral("ThreePart");
    form.add(staffFee);
    form.add(box("isAdjustBookedByStaffFeeInTotal", "Adjust Appointment Fee in Total (after prescription)", record, false));

    form.add(box("isForBookedByPatient", "Allow Patient to book appointment", record, false));
    Field patientFee = number("bookedByPatientFee", "Appointment Fee (when booked by patient)",
        isNew ? QString() : decimalText(record, QStringLiteral("bookedByPatientFee")), false);
    patientFee.cell = QStringLiteral("ThreePart");
    form.add(patientFee);
    form.add(box("isAdjustBookedByPatientFeeInTotal", "Adjust Appointment Fee in Total (after prescription)", record, false));

    // The case kinds start ticked on a new type, whereas the booking permissions above start
    // unticked. A new type thus suits all six kinds of case, but staff and patients can book it
    // only after someone ticks the boxes.
    form.add(box("isForAcute", "Allow this appointment type for Acute cases", record, true));
    form.add(box("isForBasicChronic", "Allow this appointment type for Basic Chronic cases", record, true));
    form.add(box("isForAdvanceChronic", "Allow this appointment type for Advance Chronic cases", record, true));
    form.add(box("isForNri", "Allow this appointment type for NRI cases", record, true));
    form.add(box("isForGeneral", "Allow this appointment type for General cases", record, true));
    form.add(box("isForTemporary", "Allow this appointment type for Temporary cases", record, true));
    form.add({.name = QStringLiteral("remarks"), .label = QStringLiteral("Remarks"),
        .value = textOf(record, QStringLiteral("remarks")), .cell = QStringLiteral("OnePart")});
    return true;
}
