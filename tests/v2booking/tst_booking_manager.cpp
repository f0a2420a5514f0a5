// The booking manager on the real program: its three modes, the appointment
// types a patient type gets, a late slot answer for a date no longer chosen,
// the bodies of bookings and check-ins, and the two prompts of the save.
#include "BookingSession.h"

#include "lockedFiles/formModel.h"
#include "phone/PhoneInput.h"

using namespace v2booking;

namespace {

// Lists the top-level keys in the order the object iterates them. The expected lists are not
// alphabetical, so comparing them with this result pins the order in which the body was built as
// well as the set of keys.
QStringList keysOf(const Json& body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// The keys shared by a booking and a direct check-in, in sending order. bookingBodies() appends
// "checkIn" when checking in now, then "patientInfo" and "isReviewOnly"; a key added to the body
// has to be entered here at the same position. The check-in of a booked visit has its own, shorter
// list in checkInOfBooking().
const QStringList bookingKeys{"skipMiddleWare", "patientId", "prescriber", "bookedFor", "appType", "bookedBy", "bookedVia",
    "bookedById", "bookingFee", "isBookingAdjustable", "isTCheckIn", "bookingRemarks", "vitals", "appDate", "slotId",
    "entryType", "appStatus", "isSlotBooking", "paidAmount", "paymentMethod", "transactionDate", "transactionTime",
    "whatsappOnApp", "whatsAppNumber", "checkInNow"};

} // namespace

// Each test starts its own clinic through the shared session, scripts the answers it needs, opens
// the manager and then checks the controller, the screen and the recorded request bodies. Scripts
// have to be set before the step that sends the request they answer. Qt Test runs the test
// functions on one object, so the session outlives a single test and cleanup() has to stop it.
class TstBookingManager : public QObject {
    Q_OBJECT
    BookingSession s;

    // Looked up afresh on each call and not kept, because the controller belongs to the open
    // screen. It can be null before the screen is there, which is why some waits test m() first.
    BookingManagerController* m() { return s.manager(); }
    int saves() { return int(s.bodies(QStringLiteral("customize/appointment")).size()); }
    // Needs at least one recorded save, since last() on an empty list is invalid. The tests call
    // it after the return to the payment desk has shown that the save went through.
    Json lastSave() { return s.bodies(QStringLiteral("customize/appointment")).last(); }
    // The entry of the save: a temporary patient being checked in gets the type prompt first, the
    // other patients here go straight on to the checks and the request.
    void press() { m()->showIfPatientTypeTemporary(); }
    bool waitToast(const QString& text) { return s.d->waitFor([&] { return s.toasts.contains(text); }); }

private slots:
    // Qt Test calls this after each test function and after each data row, also when one has
    // failed, so the next row starts from a stopped session. A warning collected during the run
    // fails the test even if its own checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The mode follows "appointmentId" and "checkInNow"; only booking loads
    // slots; a booked visit's check-in names it in the history request.
    void modes_data()
    {
        // The id "0" stands for no booked visit. So check-in now with "0" is a direct check-in,
        // while check-in now with "v77" is the check-in of that booking. "PHONE-CALL" turns the
        // direct case into the telephonic one, which still counts as direct.
        QTest::addColumn<QString>("bookedVia");
        QTest::addColumn<bool>("checkInNow");
        QTest::addColumn<QString>("appointmentId");
        QTest::addColumn<QString>("mode");
        QTest::newRow("booking") << "RECEPTION" << false << "0" << "booking";
        QTest::newRow("direct") << "RECEPTION" << true << "0" << "direct";
        QTest::newRow("direct telephonic") << "PHONE-CALL" << true << "0" << "telephonic";
        QTest::newRow("check-in of a booking") << "RECEPTION" << true << "v77" << "checkin";
    }
    void modes()
    {
        QFETCH(QString, bookedVia);
        QFETCH(bool, checkInNow);
        QFETCH(QString, appointmentId);
        QFETCH(QString, mode);
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getSlots"), Answer::json(slotAnswer()));
        QVERIFY(s.openManager(managerArgs(patient(), bookedVia, checkInNow, appointmentId)));
        // The visit history is asked for in all four modes, so its request is a mark that the
        // opening has got going, also in the modes that load no slots.
        QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/multiPrescriptionList")).isEmpty(); }));
        QCOMPARE(m()->title(), QStringLiteral("Harpreet Kaur's Appointment [SHC-1001]"));
        QCOMPARE(m()->isBooking(), mode == "booking");
        QCOMPARE(m()->isDirectCheckIn(), mode == "direct" || mode == "telephonic");
        QCOMPARE(m()->isTelephonic(), mode == "telephonic");
        QCOMPARE(m()->isBookingCheckIn(), mode == "checkin");
        // A request that must not be sent cannot be waited for. The pause gives a wrong slot
        // request time to arrive before the count is taken.
        QTest::qWait(100);
        QCOMPARE(s.bodies(QStringLiteral("customize/getSlots")).size(), mode == "booking" ? 1 : 0);
        const Json history = s.bodies(QStringLiteral("customize/multiPrescriptionList")).first();
        // Comparing the dumped text also catches an extra key: without a booking the body holds
        // the patient alone, with no "appointmentId" of "0".
        QCOMPARE(QString::fromStdString(history.dump()),
            mode == "checkin" ? QStringLiteral("{\"patientId\":\"65f1a2b3c4d5e6f708192a3b\",\"appointmentId\":\"v77\"}")
                              : QStringLiteral("{\"patientId\":\"65f1a2b3c4d5e6f708192a3b\"}"));
        // The check-in of a booked visit has no charges, so the form lacks the field altogether
        // instead of holding it empty.
        QCOMPARE(m()->form()->has(QStringLiteral("appCharges")), mode != "checkin");
        if (mode == "booking") {
            const Json slotBody = s.bodies(QStringLiteral("customize/getSlots")).first();
            // Nothing has been chosen yet, so this pins the starting values: today, the patient's
            // prescriber and the first appointment type offered to BASIC-CHRONIC, the review.
            QCOMPARE(QString::fromStdString(slotBody.dump()),
                QString::fromStdString(Json{{"appointDate", DateTimeHandler::todayDate().toStdString()},
                    {"prescriber", "65e0aa11bb22cc33dd44ef10"}, {"selectedAppType", "65e0aa11bb22cc33dd44ee51"},
                    {"bookedBy", "STAFF"}}.dump()));
        }
        // A direct check-in starts with the plain text "0"; the "0.0" seen in slotsAndFees() comes
        // from the fee fill of a booking.
        if (mode == "direct")
            QCOMPARE(m()->form()->value(QStringLiteral("appCharges")).toString(), QStringLiteral("0"));
        // Back returns to the list with its tab.
        m()->goBack();
        // The "tab" argument comes from the query of the "callBack" route in managerArgs(),
        // "?tab=0". Losing it would bring the user back without the tab they left.
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        QCOMPARE(s.d->router().arguments().value("tab").toString(), QStringLiteral("0"));
    }

    // The appointment types a patient type gets, with their labels.
    void appointmentTypes()
    {
        QVERIFY(s.startClinic());
        // The list is built by a static function from the clinic's masters, so startClinic() is
        // needed but no open manager.
        auto labels = [](const QString& type) {
            QStringList out;
            for (const QVariant& v : BookingManagerController::appointmentTypeItems(type))
                out << v.toMap().value("label").toString();
            return out;
        };
        // A review type gets " (Review Only)" after its name. The blank at the end of
        // "Consultation " is part of the label and has to match.
        QCOMPARE(labels("BASIC-CHRONIC"), (QStringList{"Review only (Review Only)", "Consultation "}));
        QCOMPARE(labels("ADVANCE-CHRONIC"), (QStringList{"Review only (Review Only)"}));
        QCOMPARE(labels("TEMPORARY"), (QStringList{"Consultation "}));
        QCOMPARE(labels("NRI"), (QStringList{"Consultation "}));
        // The type name is matched exactly: with a blank in place of the hyphen nothing fits, and
        // the list is empty rather than a default.
        QCOMPARE(labels("BASIC CHRONIC"), QStringList());
    }

    // Slot texts, the taken slot, slot booking per chart, and the fee fill.
    void slotsAndFees()
    {
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getSlots"), Answer::json(slotAnswer()));
        QVERIFY(s.openManager(managerArgs(patient(), "RECEPTION", false, "0")));
        QVERIFY(s.d->waitFor([&] { return m()->slotCharts().size() == 2; }));
        QVERIFY(s.d->waitForItem(QStringLiteral("slot_1030_1045")));
        QCOMPARE(s.d->item(QStringLiteral("slot_1030_1045"))->property("text").toString(), QStringLiteral("10:30 AM"));
        QVERIFY(!s.d->item(QStringLiteral("slot_1000_1015"))->isEnabled());
        // The controller refuses a taken slot itself, so a call that goes round the disabled
        // button leaves the selection empty too.
        m()->chooseSlot(QStringLiteral("1000_1015"));
        QCOMPARE(m()->selectedSlot(), QString());
        QVERIFY(s.d->click(QStringLiteral("slot_00_00")));
        QCOMPARE(m()->selectedSlot(), QStringLiteral("00_00"));
        // Slot booking follows the chart of the chosen slot: "00_00" lies in the chart with 0
        // minutes per slot, so it is off, and "1030_1045" lies in the chart of 15 minutes, so it
        // is on.
        QVERIFY(!m()->isSlotBooking());
        m()->chooseSlot(QStringLiteral("1030_1045"));
        QVERIFY(m()->isSlotBooking());
        // "Review only" has the fee 0: both fee fields read 0.0.
        QVERIFY(s.d->waitFor([&] { return m()->form()->value("appCharges").toString() == "0.0"; }));
        QCOMPARE(m()->form()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("0.0"));
        // A type with a fee: the charges show it, the paid amount is empty.
        m()->form()->setValue(QStringLiteral("appointmentType"), QStringLiteral("65e0aa11bb22cc33dd44ee50"));
        // A new appointment type loads the slots again. That is why the slot chosen above is gone
        // and the request count is 2: one from the opening, one from this change.
        QVERIFY(s.d->waitFor([&] { return m()->form()->value("appCharges").toString() == "100.5"; }));
        QCOMPARE(m()->form()->value(QStringLiteral("paidAmount")).toString(), QString());
        QCOMPARE(m()->selectedSlot(), QString());
        QCOMPARE(s.bodies(QStringLiteral("customize/getSlots")).size(), 2);
        // "Check-In Now" shows for today only and keeps its value meanwhile.
        QVERIFY(s.visible(QStringLiteral("checkInNowField")));
        m()->form()->setValue(QStringLiteral("checkInNow"), true);
        m()->chooseDate(QDate::currentDate().addDays(1).toString(Qt::ISODate));
        // Both conditions are needed: loading may not have begun when the wait starts, and the
        // third request alone does not mean its answer has been taken in.
        QVERIFY(s.d->waitFor([&] { return !m()->loading() && s.bodies(QStringLiteral("customize/getSlots")).size() == 3; }));
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("checkInNowField")); }));
        m()->chooseDate(QString()); // a cleared date is today
        QVERIFY(s.d->waitFor([&] { return !m()->loading() && s.bodies(QStringLiteral("customize/getSlots")).size() == 4; }));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("checkInNowField")); }));
        // The field was hidden while tomorrow was chosen, yet the true set before is still there
        // in the controller and in the form.
        QVERIFY(m()->checkInNow());
        QCOMPARE(m()->form()->value(QStringLiteral("checkInNow")).toBool(), true);
    }

    // A newer slot load supersedes an older one: the late answer for the
    // date no longer chosen is dropped, never shown nor bookable.
    void lateSlotAnswerDropped()
    {
        QVERIFY(s.startClinic());
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        const QString later = QDate::currentDate().addDays(2).toString(Qt::ISODate);
        // Answers by the date asked for, which a fixed script cannot do. Returning nullopt leaves
        // the other requests to the service's own answers.
        s.service->setHandler([&](const StandInService::Request& r) -> std::optional<Answer> {
            if (!r.path.endsWith(QStringLiteral("customize/getSlots")))
                return std::nullopt;
            const QString date = QString::fromStdString(r.json().value("appointDate", std::string()));
            // Tomorrow's answer takes 900 ms while the other dates are answered at once, so it
            // arrives after the answer for the later date. The ids "old_1" and "new_1" tell which
            // one was shown.
            if (date == tomorrow)
                return Answer::json(slotAnswer("old_1")).after(std::chrono::milliseconds(900));
            return Answer::json(slotAnswer("new_1"));
        });
        QVERIFY(s.openManager(managerArgs(patient(), "RECEPTION", false, "0")));
        m()->chooseDate(tomorrow);
        // Lets the request for tomorrow go out before the date changes again; without it there
        // might be no older load to supersede.
        QTest::qWait(100);
        m()->chooseDate(later);
        QVERIFY(s.d->waitFor([&] { return !m()->loading() && !m()->slotCharts().isEmpty(); }));
        QVERIFY(s.d->waitForAnswers()); // the late answer has come and gone
        QCOMPARE(m()->appointmentDate(), later);
        // Index 1, because slotAnswer() puts the taken "1000_1015" first in the morning chart and
        // the slot with the given id second.
        QCOMPARE(m()->slotCharts().first().timeSlots.at(1).id, QStringLiteral("new_1"));
        QVERIFY(!m()->loading());
        // An id that is not in the charts shown is ignored, so the dropped answer cannot be booked
        // through the controller either.
        m()->chooseSlot(QStringLiteral("old_1"));
        QCOMPARE(m()->selectedSlot(), QString());
        QVERIFY(!s.d->item(QStringLiteral("slot_old_1")));
    }

    // The body of a booking or direct check-in, by mode and values.
    void bookingBodies_data()
    {
        // A text in "toast" marks a row whose save must be refused. In the direct row "type" is
        // not applied, as a direct check-in sends an empty appointment type.
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("checkInNow");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("toast");
        const QString review = "65e0aa11bb22cc33dd44ee51";
        const QString consult = "65e0aa11bb22cc33dd44ee50";
        QTest::newRow("booking, fee 0") << false << false << review << "0.0" << "65e0aa11bb22cc33dd44ee80" << "";
        QTest::newRow("booking with check-in now") << false << true << review << "0.0" << "65e0aa11bb22cc33dd44ee80" << "";
        QTest::newRow("booking, fee 100.5 paid") << false << false << consult << "100.5" << "65e0aa11bb22cc33dd44ee81" << "";
        QTest::newRow("paid without a method") << false << false << consult << "100" << "" << "Payment Method Required";
        // The smallest amount shows that the rule is "more than zero" and that the paid amount is
        // not rounded down to whole rupees before the check.
        QTest::newRow("0.01 without a method") << false << false << consult << "0.01" << "" << "Payment Method Required";
        QTest::newRow("direct check-in") << true << true << review << "0" << "65e0aa11bb22cc33dd44ee80" << "";
    }
    void bookingBodies()
    {
        QFETCH(bool, direct);
        QFETCH(bool, checkInNow);
        QFETCH(QString, type);
        QFETCH(QString, paid);
        QFETCH(QString, method);
        QFETCH(QString, toast);
        QVERIFY(s.startClinic());
        // The patient's prescriber allows direct check-in here.
        QList<BizStaff> staff = gs().bizStaffList();
        // The change is made on a local list and takes effect with setBizStaffList(). Without it
        // the direct row would end at the toast that blockedSaves() expects.
        staff[0].isDirectCheckIn = true;
        gs().setBizStaffList(staff);
        s.script(QStringLiteral("customize/getSlots"), Answer::json(slotAnswer()));
        s.script(QStringLiteral("customize/appointment"), Answer::json(Json{{"message", "Appointment booked successfully"}}));
        QVERIFY(s.openManager(managerArgs(patient(), direct ? "PHONE-CALL" : "RECEPTION", direct, "0")));
        if (!direct) {
            // The review is already selected when the manager opens, so the consultation rows
            // alone change the type and set off a second load.
            if (type != m()->selectedAppointmentType())
                m()->form()->setValue(QStringLiteral("appointmentType"), type);
            // The slot and the amounts have to wait for this. A type change clears the chosen
            // slot, and the fee fill writes the paid amount: for the consultation it sets the
            // charges to 100.5 and empties "paidAmount", which would wipe a value entered earlier.
            QVERIFY(s.d->waitFor([&] { return !m()->loading() && m()->form()->value("appCharges").toString().size() > 0; }));
            m()->chooseSlot(QStringLiteral("1030_1045"));
            m()->form()->setValue(QStringLiteral("checkInNow"), checkInNow);
        }
        m()->form()->setValue(QStringLiteral("paidAmount"), paid);
        m()->form()->setValue(QStringLiteral("paymentMethod"), method);
        m()->form()->setValue(QStringLiteral("weight"), QStringLiteral("64 kg"));
        m()->form()->setValue(QStringLiteral("bookingRemarks"), QStringLiteral("Knee pain review"));
        press();
        if (!toast.isEmpty()) {
            QVERIFY(waitToast(toast));
            // Gives a save sent in spite of the toast time to reach the service before the count.
            QTest::qWait(100);
            QCOMPARE(saves(), 0);
            return;
        }
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        QVERIFY(s.toasts.contains(QStringLiteral("Appointment booked successfully")));
        const Json body = lastSave();
        // "checkIn" sits between the shared keys and the last two, so the order of these appends
        // matters for the comparison.
        QStringList expected = bookingKeys;
        if (checkInNow)
            expected << "checkIn";
        expected << "patientInfo" << "isReviewOnly";
        QCOMPARE(keysOf(body), expected);
        QCOMPARE(body.at("patientInfo"), Json::object()); // no new type chosen
        QCOMPARE(body.at("checkInNow").get<bool>(), checkInNow);
        QCOMPARE(body.at("isTCheckIn").get<bool>(), direct);
        // A direct check-in has neither type nor slot, and both keys are still sent, as empty
        // strings.
        QCOMPARE(QString::fromStdString(body.at("appType").get<std::string>()), direct ? QString() : type);
        QCOMPARE(QString::fromStdString(body.at("slotId").get<std::string>()), direct ? QString() : QStringLiteral("1030_1045"));
        QCOMPARE(body.at("isSlotBooking").get<bool>(), !direct);
        // The last two digits tell the types apart: the id ending in 51 is the review, the one
        // ending in 50 the consultation. A booking is thus either review only or adjustable, and a
        // direct check-in is neither.
        QCOMPARE(body.at("isReviewOnly").get<bool>(), !direct && type.endsWith("51"));
        QCOMPARE(body.at("isBookingAdjustable").get<bool>(), !direct && type.endsWith("50"));
        // The paid amount goes out as a number, the booking fee below as the text of the form. For
        // the row "booking, fee 0" that is 0 for the one and "0.0" for the other.
        QCOMPARE(body.at("paidAmount").get<double>(), paid.toDouble());
        QCOMPARE(QString::fromStdString(body.at("bookingFee").get<std::string>()), direct ? QStringLiteral("0") : (type.endsWith("50") ? "100.5" : "0.0"));
        QCOMPARE(QString::fromStdString(body.at("paymentMethod").get<std::string>()), method);
        QCOMPARE(QString::fromStdString(body.at("bookedVia").get<std::string>()), direct ? "PHONE-CALL" : "RECEPTION");
        QCOMPARE(QString::fromStdString(body.at("bookedById").get<std::string>()), QStringLiteral("65e0aa11bb22cc33dd44ef10"));
        QCOMPARE(QString::fromStdString(body.at("appDate").get<std::string>()), DateTimeHandler::todayDate());
        // Vitals left alone are sent as empty strings, and the weight keeps its unit as typed.
        QCOMPARE(QString::fromStdString(body.at("vitals").dump()),
            QStringLiteral("{\"weight\":\"64 kg\",\"height\":\"\",\"bp\":\"\",\"spo2\":\"\",\"pulse\":\"\",\"temperature\":\"\"}"));
        // The country code and the number are joined without a plus sign: 91 and 9876543210.
        QCOMPARE(QString::fromStdString(body.at("whatsAppNumber").get<std::string>()), QStringLiteral("919876543210"));
        QVERIFY(body.at("whatsappOnApp").get<bool>());
        // The time depends on the moment of the run, so its length is checked and not its value.
        QCOMPARE(QString::fromStdString(body.at("transactionTime").get<std::string>()).size(), 6);
        if (checkInNow)
            QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$").match(QString::fromStdString(body.at("checkIn").get<std::string>())).hasMatch());
        QVERIFY(!gs().isSaving());
    }

    // Saves that cannot go on say why and send nothing.
    void blockedSaves()
    {
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getSlots"), Answer::json(slotAnswer()));
        // Direct check-in, the prescriber does not allow it.
        QVERIFY(s.openManager(managerArgs(patient(), "RECEPTION", true, "0")));
        // The first three cases use one open manager and build on each other; what blocked an
        // earlier case is not put right before the next.
        press();
        QVERIFY(waitToast(QStringLiteral("Selected prescriber does not allow direct check-in")));
        // A prescriber missing from the staff list.
        m()->form()->setValue(QStringLiteral("prescriber"), QStringLiteral("65e0aa11bb22cc33dd44ef30"));
        QList<BizStaff> staff = gs().bizStaffList();
        // Index 2 has to be the prescriber just chosen in the form. The form keeps the id, so the
        // save looks for someone the list no longer holds.
        staff.removeAt(2);
        gs().setBizStaffList(staff);
        press();
        QVERIFY(waitToast(QStringLiteral("Selected prescriber is not in the staff list")));
        // A new patient type that is not among the clinic's charges.
        m()->form()->setValue(QStringLiteral("patientTypeTo"), QStringLiteral("65e0aa11bb22cc33dd44ee99"));
        // The prescriber is still missing from the staff list here, yet the toast names the
        // patient type. So the type is checked before the prescriber.
        press();
        QVERIFY(waitToast(QStringLiteral("Selected patient type is not among the clinic charges")));
        m()->goBack();
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        // Booking without a slot.
        QVERIFY(s.openManager(managerArgs(patient(), "RECEPTION", false, "0")));
        // The filled fee shows that the opening is done, so the refusal that follows is about the
        // slot and not about an unfinished load.
        QVERIFY(s.d->waitFor([&] { return m()->form()->value("appCharges").toString() == "0.0"; }));
        press();
        QVERIFY(waitToast(QStringLiteral("No Slot Selected.")));
        // Counts over the whole test: none of the four refused saves sent a request.
        QCOMPARE(saves(), 0);
    }

    // Check-in of a booked visit: today's visit fills the form; the body
    // carries only the check-in keys; the patient's new type goes with it.
    static Json todaysVisit()
    {
        // The prescriber and the appointment type differ on purpose from what the manager chooses
        // by itself (the patient's prescriber and the review), so a value taken from the visit can
        // be told from a default.
        return Json{{"_id", "v77"}, {"bookedFor", "65e0aa11bb22cc33dd44ef30"},
            {"appDate", (DateTimeHandler::todayDate() + "T00:00:00.000Z").toStdString()}, {"slotId", "1030_1045"},
            {"bookingRemarks", "Fever since 2 days"}, {"appType", "65e0aa11bb22cc33dd44ee50"},
            {"vitals", {{"weight", "58"}, {"height", "160"}, {"bp", "120/80"}, {"spo2", "98"}, {"pulse", "72"}, {"temperature", "99.1"}}}};
    }

    void checkInOfBooking()
    {
        QVERIFY(s.startClinic());
        Json visit = todaysVisit();
        Json last = visit;
        // The earlier visit is a copy with its own id, date and slot. The slot "930_945" has an
        // hour of one digit and must still read "09:30-09:45 AM" in the chip.
        last["_id"] = "v10";
        last["appDate"] = "2024-05-02T00:00:00.000Z";
        last["slotId"] = "930_945";
        s.script(QStringLiteral("customize/multiPrescriptionList"), Answer::json(Json{{"message", "ok"},
            {"data", {{"previousAppointments", {last}}, {"todayAppointments", {visit}}, {"upcomingAppointments", Json::array()}}}}));
        s.script(QStringLiteral("customize/getPatientBalance"), Answer::json(Json{{"message", "ok"},
            {"data", {{"balance", 1500}, {"eligibleFor", {{"name", "Re-Consultation"}, {"type", "x"}, {"amount", 250}}}, {"bookingFee", 0}}}}));
        s.script(QStringLiteral("customize/appointment"), Answer::json(Json{{"message", "Checked in, token number 4"}}));
        QVERIFY(s.openManager(managerArgs(patient(), "RECEPTION", true, "v77")));
        // The weight comes with the visit, so this wait shows that the history answer has filled
        // the form before the other fields are read.
        QVERIFY(s.d->waitFor([&] { return m()->form()->value("weight").toString() == "58"; }));
        QCOMPARE(m()->prescriber(), QStringLiteral("65e0aa11bb22cc33dd44ef30"));
        // The type the visit was booked as, not the first type offered.
        QCOMPARE(m()->form()->value("appointmentType").toString(), QStringLiteral("65e0aa11bb22cc33dd44ee50"));
        // One chip for the last visit, one for today's and one for the eligibility, in that order.
        QVERIFY(s.d->waitFor([&] { return m()->infoChips()->count() == 3; }));
        QStringList chips;
        for (const InfoChip& c : m()->infoChips()->records<InfoChip>())
            chips << c.text;
        QCOMPARE(chips.at(0), QStringLiteral("Last Visit: 02-May-2024 : 09:30-09:45 AM"));
        // The date in the middle changes with the day of the run, so the start and the end are
        // compared.
        QVERIFY(chips.at(1).startsWith(QStringLiteral("Today: ")));
        QVERIFY(chips.at(1).endsWith(QStringLiteral(" : 10:30-10:45 AM")));
        QCOMPARE(chips.at(2), QStringLiteral("Re-Consultation: ₹250"));
        QCOMPARE(m()->balanceText(), QStringLiteral("Balance ₹1,500"));
        QVERIFY(!s.visible(QStringLiteral("chargesCard")));
        m()->form()->setValue(QStringLiteral("patientTypeTo"), QStringLiteral("65e0aa11bb22cc33dd44ee02"));
        press();
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        const Json body = lastSave();
        // No fee, payment, type or slot keys: those belong to the booking, which already exists.
        // The visit is named by "appointmentId" instead.
        QCOMPARE(keysOf(body), (QStringList{"skipMiddleWare", "appointmentId", "bookedFor", "bookingRemarks", "vitals", "appDate",
                                   "appStatus", "checkIn", "patientInfo"}));
        QCOMPARE(QString::fromStdString(body.at("appointmentId").get<std::string>()), QStringLiteral("v77"));
        QCOMPARE(QString::fromStdString(body.at("appStatus").get<std::string>()), QStringLiteral("CHECKIN"));
        QCOMPARE(QString::fromStdString(body.at("bookingRemarks").get<std::string>()), QStringLiteral("Fever since 2 days"));
        // The form gives the id of the new type; its name and series are looked up among the
        // clinic's charges. With the series NUMERIC_RESET "alphaContinuous" stays empty, while
        // temporaryPatientPrompt() shows it filled for an alphanumeric one.
        QCOMPARE(QString::fromStdString(body.at("patientInfo").dump()),
            QStringLiteral("{\"pId\":\"65f1a2b3c4d5e6f708192a3b\",\"patientType\":\"65e0aa11bb22cc33dd44ee02\",\"updateFileNumber\":false,"
                           "\"patientSeries\":\"NUMERIC_RESET\",\"patientTypeName\":\"ACUTE\",\"alphaContinuous\":\"\"}"));
        QVERIFY(s.toasts.contains(QStringLiteral("Checked in, token number 4")));
    }

    // Vitals typed while today's visit is still on its way stay when it
    // comes; the fields left alone take the visit's.
    void checkInKeepsWhatWasTyped()
    {
        QVERIFY(s.startClinic());
        Answer history = Answer::json(Json{{"message", "ok"},
            {"data", {{"previousAppointments", Json::array()}, {"todayAppointments", {todaysVisit()}},
                         {"upcomingAppointments", Json::array()}}}});
        // The answer is held until release(), so the typing below is sure to come before the
        // visit, whatever the speed of the machine.
        s.script(QStringLiteral("customize/multiPrescriptionList"), history.heldUntil(QStringLiteral("history")));
        s.d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), managerArgs(patient(), "RECEPTION", true, "v77"));
        QQuickItem* weight = s.d->waitForItem(QStringLiteral("weight"));
        QVERIFY(weight);
        weight->forceActiveFocus();
        s.d->typeText(QStringLiteral("61"));
        QCOMPARE(m()->form()->value("weight").toString(), QStringLiteral("61"));
        s.service->release(QStringLiteral("history"));
        // The height was left alone, so its value shows that the visit has been applied. Checking
        // the weight before this would prove nothing.
        QVERIFY(s.d->waitFor([&] { return m()->form()->value("height").toString() == "160"; }));
        QCOMPARE(m()->form()->value("weight").toString(), QStringLiteral("61"));
        // The field is compared as well as the form, since one could be overwritten without the
        // other.
        QCOMPARE(weight->property("text").toString(), QStringLiteral("61"));
        QCOMPARE(m()->form()->value("bookingRemarks").toString(), QStringLiteral("Fever since 2 days"));
    }

    // A patient with a long history: each chip is made once, and the chips
    // shown stay as later ones (the eligibility) come.
    void aLongVisitHistoryMakesEachChipOnce()
    {
        QVERIFY(s.startClinic());
        Json previous = Json::array();
        // The 60 earlier visits and today's make 61 chips, numbered 0 to 60, so the eligibility
        // released later is "infoChip_61".
        for (int i = 0; i < 60; ++i) {
            Json v = todaysVisit();
            v["_id"] = "p" + std::to_string(i);
            v["appDate"] = "2024-05-02T00:00:00.000Z";
            previous.push_back(v);
        }
        s.script(QStringLiteral("customize/multiPrescriptionList"), Answer::json(Json{{"message", "ok"},
            {"data", {{"previousAppointments", previous}, {"todayAppointments", {todaysVisit()}},
                         {"upcomingAppointments", Json::array()}}}}));
        s.script(QStringLiteral("customize/getPatientBalance"), Answer::json(Json{{"message", "ok"},
            {"data", {{"balance", 0}, {"eligibleFor", {{"name", "Re-Consultation"}, {"type", "x"}, {"amount", 250}}},
                         {"bookingFee", 0}}}}).heldUntil(QStringLiteral("balance")));
        s.d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), managerArgs(patient(), "RECEPTION", true, "v77"));
        QVERIFY(s.d->waitFor([&] { return m() && m()->infoChips()->count() == 61; }));
        // A QPointer turns null when its item is destroyed. If the chips were built anew, the
        // comparison below would meet a different item and fail instead of reading a dead pointer.
        const QPointer<QQuickItem> first = s.d->waitForItem(QStringLiteral("infoChip_0"));
        QVERIFY(first);
        s.service->release(QStringLiteral("balance"));
        QVERIFY(s.d->waitForItem(QStringLiteral("infoChip_61")));
        QCOMPARE(s.d->item(QStringLiteral("infoChip_0")), first.data());
        QCOMPARE(m()->infoChips()->records<InfoChip>().last().text, QStringLiteral("Re-Consultation: ₹250"));
    }

    // The balance is asked for with the visits, not after them: its answer
    // waits for theirs, and its chip still comes after every visit's.
    void theBalanceIsAskedWithTheVisits()
    {
        QVERIFY(s.startClinic());
        Json earlier = todaysVisit();
        earlier["_id"] = "p1";
        earlier["appDate"] = "2024-05-02T00:00:00.000Z";
        Json later = todaysVisit();
        later["_id"] = "u1";
        // A date far ahead keeps this visit in the future whenever the test runs.
        later["appDate"] = "2099-05-02T00:00:00.000Z";
        s.script(QStringLiteral("customize/multiPrescriptionList"), Answer::json(Json{{"message", "ok"},
            {"data", {{"previousAppointments", {earlier}}, {"todayAppointments", Json::array()},
                         {"upcomingAppointments", {later}}}}}).heldUntil(QStringLiteral("visits")));
        s.script(QStringLiteral("customize/getPatientBalance"), Answer::json(Json{{"message", "ok"},
            {"data", {{"balance", 40}, {"eligibleFor", {{"name", "Re-Consultation"}, {"type", "x"}, {"amount", 250}}},
                         {"bookingFee", 0}}}}));
        s.d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), managerArgs(patient(), "RECEPTION", false, "0"));
        // The visits are still held at this point, so the balance request cannot have waited for
        // their answer.
        QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/getPatientBalance")).isEmpty(); }));
        // Every answer but the held visits has reached the program.
        QVERIFY(s.d->waitFor([&] { return !StandInService::anyAnswerUnderWay() && !m()->loading(); }));
        // The balance answer has arrived but adds no chip yet. Shown at once, the eligibility
        // would stand before the visits.
        QCOMPARE(m()->infoChips()->count(), 0);
        s.service->release(QStringLiteral("visits"));
        QVERIFY(s.d->waitFor([&] { return m()->infoChips()->count() == 3; }));
        const QList<InfoChip> chips = m()->infoChips()->records<InfoChip>();
        QCOMPARE(chips[0].kind, QStringLiteral("last"));
        QCOMPARE(chips[1].kind, QStringLiteral("upcoming"));
        QCOMPARE(chips[2].text, QStringLiteral("Re-Consultation: ₹250"));
        QCOMPARE(m()->balance(), 40.0);
    }

    // The end of the form (vitals, remarks, the patient-type change) is made
    // once the screen has drawn its data: the fields above it are there when
    // the loading ends, those under it come a frame later and take typing.
    void theEndOfTheFormComesAfterTheDataIsDrawn()
    {
        QVERIFY(s.startClinic());
        s.d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), managerArgs(patient(), "RECEPTION", false, "0"));
        // The manager exists and is still loading right after the navigation, so the connection
        // below is made before the loading ends.
        QVERIFY(m() && m()->loading());
        // Both flags start with the value that fails the test, so a handler that does not run
        // cannot let it pass.
        bool chargesAtEnd = false;
        bool vitalsAtEnd = true;
        // The items are looked up inside the signal, at the moment the loading ends. After the
        // wait a frame may already have been drawn and the end of the form made.
        const auto ended = connect(m(), &BookingManagerController::loadingChanged, this, [&] {
            if (m()->loading())
                return;
            chargesAtEnd = s.d->item(QStringLiteral("appCharges")) != nullptr;
            vitalsAtEnd = s.d->item(QStringLiteral("weight")) != nullptr || s.d->item(QStringLiteral("additionalInfoCard")) != nullptr;
        });
        QVERIFY(s.d->waitFor([&] { return !m()->loading(); }));
        // The lambda holds references to local variables, and the controller may signal again
        // while the test goes on.
        disconnect(ended);
        QVERIFY(chargesAtEnd);
        QVERIFY(!vitalsAtEnd);
        QVERIFY(s.d->waitForItem(QStringLiteral("weight")));
        QVERIFY(s.d->waitForItem(QStringLiteral("updateFileNumberTo")));
        QVERIFY(s.d->type(QStringLiteral("weight"), QStringLiteral("64 kg")));
        QCOMPARE(m()->form()->value(QStringLiteral("weight")).toString(), QStringLiteral("64 kg"));
    }

    // A direct check-in of a patient already in today's OPD goes back.
    void directWithVisitToday()
    {
        QVERIFY(s.startClinic());
        // The date is long past, but the visit stands under "todayAppointments". It is the list
        // that counts for this check, not the date.
        Json visit = Json{{"_id", "v1"}, {"bookedFor", "x"}, {"appDate", "2024-05-02T00:00:00.000Z"}, {"slotId", "00_00"},
            {"bookingRemarks", ""}, {"vitals", {{"weight", ""}, {"height", ""}, {"bp", ""}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}}}};
        s.script(QStringLiteral("customize/multiPrescriptionList"), Answer::json(Json{{"message", "ok"},
            {"data", {{"previousAppointments", Json::array()}, {"todayAppointments", {visit}}, {"upcomingAppointments", Json::array()}}}}));
        s.d->go(QStringLiteral("/v2-dashboard/payment-desk/booking-manager"), managerArgs(patient(), "RECEPTION", true, "0"));
        QVERIFY(waitToast(QStringLiteral("Already in Today's OPD")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        QTest::qWait(100);
        // With a visit found today the manager leaves before asking for the balance, so a direct
        // check-in needs the visits first, unlike the booking in theBalanceIsAskedWithTheVisits().
        QVERIFY(s.bodies(QStringLiteral("customize/getPatientBalance")).isEmpty());
    }

    // A temporary patient checked in is asked for a type first.
    void temporaryPatientPrompt()
    {
        QVERIFY(s.startClinic());
        QList<BizStaff> staff = gs().bizStaffList();
        // Direct check-in has to be allowed, or the save would stop at the prescriber check after
        // the prompt.
        staff[0].isDirectCheckIn = true;
        gs().setBizStaffList(staff);
        s.script(QStringLiteral("customize/appointment"), Answer::json(Json{{"message", "Checked in, token number 2"}}));
        QVERIFY(s.openManager(managerArgs(patient(QStringLiteral("TEMPORARY")), "RECEPTION", true, "0")));
        QVERIFY(!s.visible(QStringLiteral("patientTypeCard")));
        // For a temporary patient the file number update is on from the start; it comes out as
        // "updateFileNumber" true in the body at the end.
        QVERIFY(m()->updateFileNumber());
        press();
        QVERIFY(s.d->waitFor([&] { return m()->patientTypePromptOpen(); }));
        QCOMPARE(m()->newPatientType(), QStringLiteral("65e0aa11bb22cc33dd44ee05")); // the clinic's default
        for (const QVariant& v : m()->promptPatientTypes())
            QVERIFY(!v.toMap().value("label").toString().contains("TEMPORARY"));
        m()->cancelPatientTypePrompt();
        QVERIFY(!m()->patientTypePromptOpen());
        // Opening the prompt had already set the clinic's default as the new type. Cancelling has
        // to take it back, or a later save would change the patient's type unasked.
        QCOMPARE(m()->newPatientType(), QString());
        QCOMPARE(saves(), 0);
        press();
        QVERIFY(s.d->waitFor([&] { return m()->patientTypePromptOpen(); }));
        // An empty choice replaces the default; confirming it is refused and the prompt stays open
        // for another try.
        m()->choosePromptPatientType(QString());
        m()->confirmPatientTypePrompt();
        QVERIFY(waitToast(QStringLiteral("Please select a patient type")));
        QVERIFY(m()->patientTypePromptOpen());
        m()->choosePromptPatientType(QStringLiteral("65e0aa11bb22cc33dd44ee03"));
        QVERIFY(s.d->click(QStringLiteral("promptTypeUpdate")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/payment-desk")));
        const Json info = lastSave().at("patientInfo");
        QCOMPARE(QString::fromStdString(info.dump()),
            QStringLiteral("{\"pId\":\"65f1a2b3c4d5e6f708192a3b\",\"patientType\":\"65e0aa11bb22cc33dd44ee03\",\"updateFileNumber\":true,"
                           "\"patientSeries\":\"ALPHANUMERIC_CONTINUOUS\",\"patientTypeName\":\"NRI\",\"alphaContinuous\":\"NRI\"}"));
    }

    // The missing WhatsApp number: a failed update keeps the prompt open
    // and the number out; a saved one is taken over.
    void whatsAppPrompt()
    {
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getSlots"), Answer::json(slotAnswer()));
        // The empty number opens the prompt without a save being pressed.
        QVERIFY(s.openManager(managerArgs(patient(QStringLiteral("BASIC-CHRONIC"), QString()), "RECEPTION", false, "0")));
        QVERIFY(s.d->waitFor([&] { return m()->whatsAppPromptOpen(); }));
        QCOMPARE(m()->whatsAppInput()->isoCode(), QStringLiteral("IN"));
        QCOMPARE(m()->form()->extra(QStringLiteral("whatsappOnApp"), QStringLiteral("subtitle")).toString(),
            QStringLiteral("WhatsApp Number Missing"));
        m()->whatsAppInput()->setNumber(QStringLiteral("12345"));
        m()->confirmWhatsAppPrompt();
        QVERIFY(waitToast(QStringLiteral("Valid Number is Required")));
        // An invalid number is stopped before a request is made.
        QVERIFY(s.bodies(QStringLiteral("general/updateOne")).isEmpty());
        m()->whatsAppInput()->setNumber(QStringLiteral("9814203456"));
        // The first update is refused, the next one saved.
        s.script(QStringLiteral("general/updateOne"), refused(), "PUT");
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Patient updated"}}), "PUT");
        m()->confirmWhatsAppPrompt();
        QVERIFY(waitToast(QStringLiteral("Not now")));
        // The toast can come before the update has ended, so the prompt's state is read once the
        // updating flag is off.
        QVERIFY(s.d->waitFor([&] { return !m()->whatsAppUpdating(); }));
        QVERIFY(m()->whatsAppPromptOpen());
        QVERIFY(!m()->whatsAppPromptError().isEmpty());
        // The number typed stays in the prompt's input and is taken over by the manager after a
        // successful update, so a booking cannot use one the server has refused.
        QCOMPARE(m()->whatsAppNumber(), QString());
        m()->confirmWhatsAppPrompt();
        QVERIFY(s.d->waitFor([&] { return !m()->whatsAppPromptOpen(); }));
        QCOMPARE(m()->whatsAppNumber(), QStringLiteral("919814203456"));
        QVERIFY(m()->form()->isEnabled(QStringLiteral("whatsappOnApp")));
        const Json body = s.bodies(QStringLiteral("general/updateOne")).last();
        // The update sends the country code and the number apart, while whatsAppNumber() joins
        // them to "919814203456".
        QCOMPARE(QString::fromStdString(body.dump()),
            QStringLiteral("{\"useModel\":\"Patient\",\"useUpdateWhere\":\"65f1a2b3c4d5e6f708192a3b\",\"skipMiddleWare\":true,"
                           "\"useData\":{\"whatsapp\":{\"countryCode\":\"91\",\"number\":\"9814203456\"}}}"));
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is declared in this .cpp, so the .moc generated from it has to be
// included after the class; without it the meta-object code would be missing at link time.
QUELVO_TEST_MAIN(TstBookingManager)
#include "tst_booking_manager.moc"
