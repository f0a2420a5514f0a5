#pragma once
// The signed-in professional program with the clinic's masters loaded (the
// sample start-up answers), for the booking manager and the day's bookings.
#include "TaskRunner.h"
#include "V2Screens.h"

#include "modules/allBookings/AllBookingsController.h"
#include "modules/bookingManager/BookingManagerController.h"

namespace v2booking {

using namespace v2screens;

// The fixture patient (type BASIC-CHRONIC), with changes.
inline Json patient(const QString& typeName = QStringLiteral("BASIC-CHRONIC"), const QString& whatsApp = QStringLiteral("9876543210"))
{
    Json p = testsupport::readFixture(QStringLiteral("v2/patient.json"));
    if (p.is_array())
        p = p.at(0);
    p["name"] = "Harpreet Kaur";
    p["regNo"] = "SHC-1001";
    p["patientType"]["name"] = typeName.toStdString();
    if (typeName == QLatin1String("TEMPORARY"))
        p["patientType"]["_id"] = "65e0aa11bb22cc33dd44ee05";
    p["whatsapp"]["number"] = whatsApp.toStdString();
    return p;
}

inline QVariantMap managerArgs(const Json& patient, const QString& bookedVia, bool checkInNow, const QString& appointmentId,
    const QString& initiator = QStringLiteral("/payment-desk"))
{
    return {{QStringLiteral("callBack"), QStringLiteral("/v2-dashboard/payment-desk?tab=0")},
        {QStringLiteral("useProfileData"), json::toVariant(patient)},
        {QStringLiteral("initiator"), initiator},
        {QStringLiteral("bookedVia"), bookedVia},
        {QStringLiteral("checkInNow"), checkInNow},
        {QStringLiteral("appointmentId"), appointmentId}};
}

// The day's slots: a morning chart of 15 minutes and a chart without slot
// lengths; "1000_1015" is taken.
inline Json slotAnswer(const char* firstId = "1030_1045")
{
    Json morning = Json{{"minutesPerSlot", 15},
        {"timeSlots", Json::array({Json{{"id", "1000_1015"}, {"slot", "10:00 AM"}, {"isActive", false}},
                          Json{{"id", firstId}, {"slot", "10:30 AM"}, {"isActive", true}}})}};
    Json open = Json{{"minutesPerSlot", 0}, {"timeSlots", Json::array({Json{{"id", "00_00"}, {"slot", "Any time"}, {"isActive", true}}})}};
    return Json{{"message", "Slots"}, {"data", Json::array({morning, open})}};
}

class BookingSession : public Session {
public:
    // Starts the program and loads the clinic's masters and business record.
    bool startClinic()
    {
        if (!start())
            return false;
        script(QStringLiteral("customize/initialRecords"),
            Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json"))));
        if (!testsupport::runTask(gs().fetchRecords()).finished)
            return false;
        if (!testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("init"))).finished)
            return false;
        d->open(QStringLiteral("/v2-dashboard"));
        return d->waitForItem(QStringLiteral("customAppBar")) != nullptr;
    }

    BookingManagerController* manager() { return BookingManagerController::to(); }

    // Opens the booking manager under the payment desk and waits until it
    // has read its arguments (and, booking, its slots).
    bool openManager(const QVariantMap& args)
    {
        d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), args);
        return d->waitFor([&] { return manager() && manager()->form() && !manager()->loading(); });
    }
};

} // namespace v2booking
