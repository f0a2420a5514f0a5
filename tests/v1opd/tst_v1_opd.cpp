// The clinic OPD queue, the OPD register, the register's visit actions and
// the repeat of a prescription on the real program, against the sample
// standard clinic over real HTTP: request bodies, the check-in state and
// token rules (the cabin case and two desks checking in at once), the queue's
// order, the spreadsheet read back, the repeat bill and each row action's
// target. Run with QUELVO_SHOTS=<folder> under a real X display
// (QT_QPA_PLATFORM=xcb) to save screenshots.
#include "AppFixture.h"
#include "SampleClinic.h"
#include "V1SampleScreenTest.h"
#include "XlsxReadBack.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/member_info.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/clinicOpd/ClinicOpdController.h"
#include "v1/modules/opdRegister/OpdRegisterController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include <QDir>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

// The tests compare the router's position with these routes after each move, and registerRoute is
// also the start of the callBack address checked for the prescription screen.
const QString registerRoute = QStringLiteral("/dashboard/register-enquiry");
const QString opdRoute = QStringLiteral("/dashboard/clinic-opd");
const QString opdRegisterRoute = QStringLiteral("/dashboard/opd-register");
const QString formRoute = QStringLiteral("/dashboard/common-area");

QByteArray unzipMember(const QString& archive, const QString& member)
{
    return xlsxReadBack::member(archive, member);
}

} // namespace

// Drives the running program through its controllers and its visible items, then checks three
// things: the request bodies it sent, the toasts and dialogs it showed, and the records its lists
// hold afterwards. Each test starts with begin() in init() and start() in its own body, opens a
// page, acts on a row and waits for the request or toast that follows. cleanup() fails the test on
// unexpected warnings. Row numbers are positions in a controller's current list, so they have to
// be looked up again when the list's order may have changed.
class TstV1Opd : public V1SampleScreenTest {
    Q_OBJECT
    QTemporaryDir home;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    // The controllers are looked up on each use and not kept, since a page's controller may not
    // exist yet or may be another one after a page change. The waits therefore test the pointer
    // before using it.
    v1::ClinicOpdController* opd() { return d->host().locator().find<v1::ClinicOpdController>(); }
    v1::OpdRegisterController* book() { return d->host().locator().find<v1::OpdRegisterController>(); }
    v1::RegisterEnquiryController* reg() { return d->host().locator().find<v1::RegisterEnquiryController>(); }

    void start()
    {
        // The check-ins here are today's, whatever day of the week it is.
        clinic->openToday();
        signInAndStart();
    }

    bool openQueue()
    {
        d->go(opdRoute);
        if (!reach(opdRoute))
            return false;
        return queueLoaded();
    }
    // Counts as loaded when loading has ended and at least one visit is listed, so an empty queue
    // makes this fail after the wait. The short pause and settle() let the screen catch up with
    // the list before a test clicks or takes a picture.
    bool queueLoaded()
    {
        if (!d->waitFor([&] { return opd() && !opd()->isLoadingTab1() && opd()->tab1Data()->count() > 0; }))
            return false;
        QTest::qWait(300);
        d->settle();
        return true;
    }
    QList<v1::Appointment> queue() { return opd()->tab1Data()->records<v1::Appointment>(); }
    // Gives the position of the first visit that passes, or -1. The position is the row number
    // tapVisit() and visitRow() take, and it holds only until the queue is loaded again.
    int rowOf(const std::function<bool(const v1::Appointment&)>& test)
    {
        const auto visits = queue();
        for (int i = 0; i < visits.size(); ++i)
            if (test(visits[i]))
                return i;
        return -1;
    }
    // Confirms by the button, or by Enter as a person at a busy desk does.
    bool confirm(const QString& okText, bool byEnter = false)
    {
        QQuickItem* ok = d->waitForItem(QStringLiteral("confirmOkButton"));
        if (!ok || ok->property("text").toString() != okText)
            return false;
        if (!byEnter)
            return d->click(ok);
        d->key(Qt::Key_Return);
        return true;
    }
    bool openRegister()
    {
        d->go(registerRoute);
        if (!reach(registerRoute))
            return false;
        if (!d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() > 0; }))
            return false;
        QTest::qWait(300);
        d->settle();
        return true;
    }
    int memberRow(const QString& regNo)
    {
        const auto members = reg()->tab1Data()->records<v1::MemberInfo>();
        for (int i = 0; i < members.size(); ++i)
            if (members[i].regNo == regNo)
                return i;
        return -1;
    }
    bool registerReloaded()
    {
        return d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() > 0; });
    }
    // Asks the clinic directly (as the signed-in desk) whether a look-up finds a record.
    bool clinicFinds(const Json& body)
    {
        StandInService::Request r;
        r.method = "POST";
        r.path = v1Api + QStringLiteral("common/getOne");
        r.headers = service->requests(v1Api + QStringLiteral("common/getAll")).last().headers;
        r.body = QByteArray::fromStdString(json::write(body));
        const Json found = json::parse(clinic->handle(r).body);
        // A record was found when "data" is an object; a reply with no "data", or with null there,
        // counts as not found.
        return found.contains("data") && found.at("data").is_object();
    }
    // The first register row whose member passes `test` (-1: none).
    int findMember(const std::function<bool(const v1::MemberInfo&)>& test)
    {
        const auto members = reg()->tab1Data()->records<v1::MemberInfo>();
        for (int i = 0; i < members.size(); ++i)
            if (test(members[i]))
                return i;
        return -1;
    }
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }
    // A free member has a WhatsApp number, is not in today's OPD, has no pending appointment for
    // either value of the query's last argument, and has not been checked in today. Tests that
    // start a visit need such a member, because any of these would lead to another dialog or a
    // refusal. The number is tested first, which spares the four look-ups for members without one.
    bool isFree(const v1::MemberInfo& m)
    {
        return !m.whatsAppContact.isEmpty()
            && !clinicFinds(v1::RegisterEnquiryController::inOpdTodayQuery(m.id, today()))
            && !clinicFinds(v1::dynamic_utils::pendingAppointmentQuery(m.id, today(), false))
            && !clinicFinds(v1::dynamic_utils::pendingAppointmentQuery(m.id, today(), true))
            && !clinicFinds(v1::RegisterEnquiryController::checkedInTodayQuery(m.id, today()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The program's Downloads folder is found from the environment, so HOME is moved to a
        // temporary folder before the program starts. XDG_CONFIG_HOME is cleared because Qt looks
        // there for the user's folder settings, which could send the exported file somewhere else.
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOWNLOAD_DIR");
    }

    void init()
    {
        shotPrefix = QStringLiteral("opd-");
        QVERIFY(begin());
    }

    void cleanup()
    {
        // Runs after each test, so an unexpected warning fails the test during which it appeared.
        QStringList warnings = end();
        // The prescription screen opens the member's profile link: the
        // offscreen platform has no browser to open it in.
        warnings.removeIf([](const QString& w) { return w.contains(QStringLiteral("QPlatformServices::openUrl()")); });
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- the clinic OPD queue ----

    void queueBodyOrderAndTitle()
    {
        start();
        QVERIFY(openQueue());
        snap(QStringLiteral("clinic-opd"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QList<Json> sent = bodies(QStringLiteral("common/getAll"), QStringLiteral("Appointment"));
        QVERIFY(!sent.isEmpty());
        const Json& body = sent.last();
        // The six fields are the five compared one by one here and useWhere below. Checking the
        // size as well catches a field added by accident.
        QCOMPARE(body.size(), size_t(6));
        QCOMPARE(body.at("useModel"), "Appointment");
        QCOMPARE(body.at("useSort"), "checkInNumber");
        QCOMPARE(body.at("useMessage"), "Appointment Info");
        QCOMPARE(body.at("useLimit"), 1000);
        QCOMPARE(body.at("usePage"), 1);
        // Both sides are compared as written JSON text, so a failure prints the two queries in
        // full.
        QCOMPARE(QString::fromStdString(json::write(body.at("useWhere"))),
            QString::fromStdString(json::write(v1::ClinicOpdController::queueWhere(today, today, QString()))));
        QCOMPARE(opd()->tab1Title(), QStringLiteral("OPD @ All"));
        // Checked-in visits (with a token) first, then the waiting ones.
        const auto visits = queue();
        // Turns true at the first visit without a token, after which a token is an error. Tokens
        // 1, 2, 0, 0 pass, while 1, 0, 2 fails at the last visit.
        bool waiting = false;
        for (const auto& v : visits) {
            if (v.checkInNumber == 0)
                waiting = true;
            else
                QVERIFY2(!waiting, "a visit with a token after a waiting one");
            QVERIFY(v.appStatus != QLatin1String("CHECKOUT"));
        }
        // The token shows on today's queue, not on another day's.
        const int tokenRow = rowOf([](const v1::Appointment& a) { return a.checkInNumber > 0; });
        QVERIFY(tokenRow >= 0);
        QCOMPARE(opd()->visitRow(tokenRow).value(QStringLiteral("token")).toLongLong(), queue()[tokenRow].checkInNumber);
        const int cabinRow = rowOf([](const v1::Appointment& a) { return a.appStatus == QLatin1String("CABIN"); });
        QVERIFY(opd()->visitRow(cabinRow).value(QStringLiteral("inCabin")).toBool());

        // Tomorrow: the visits of that day, no token face and no tap.
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        d->click(QStringLiteral("opdDay_") + tomorrow);
        // The chosen date is waited for first. Today's visits would already satisfy the count
        // check that follows, so without this the test could read the old list.
        QVERIFY(d->waitFor([&] { return gc().clinicOpdFromDate() == tomorrow && !opd()->isLoadingTab1(); }));
        QVERIFY(d->waitFor([&] { return opd()->tab1Data()->count() > 0; }));
        QVERIFY(!opd()->showsToday());
        const QVariantMap row = opd()->visitRow(0);
        QCOMPARE(row.value(QStringLiteral("tappable")).toBool(), false);
        QVERIFY(row.value(QStringLiteral("line4")).toString().endsWith(QDate::currentDate().addDays(1).toString(QStringLiteral("dd-MMM-yyyy"))));
        // A tap on another day's visit must do nothing. The updates are counted beforehand, and
        // the fixed pause gives a wrongly opened dialog or a wrongly sent request time to show up,
        // as there is no event to wait for.
        const qsizetype updates = bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size();
        opd()->tapVisit(0);
        QTest::qWait(300);
        QVERIFY(!d->item(QStringLiteral("confirmOkButton")));
        QCOMPARE(bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size(), updates);

        // The search keeps visits whose name, favour name and file number
        // (joined) hold the text; emptied, the queue comes back.
        opd()->dayChosen(QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(queueLoaded());
        const int all = opd()->tab1Data()->count();
        const QString name = queue().last().patient.memberName;
        opd()->searchEdited(name.left(5));
        opd()->searchSubmitted();
        // Waiting for fewer visits than before proves the search really narrowed the list, so the
        // first five letters of the chosen name must not match the whole queue.
        QVERIFY(d->waitFor([&] { return !opd()->isLoadingTab1() && opd()->tab1Data()->count() < all; }));
        for (const auto& v : queue())
            QVERIFY((v.patient.memberName + v.patient.memberFavourName + v.patient.regNo).toLower().contains(name.left(5).toLower()));
        // Clearing the text is enough to bring the queue back: searchSubmitted() is not called
        // this time.
        opd()->searchEdited(QString());
        QVERIFY(d->waitFor([&] { return !opd()->isLoadingTab1() && opd()->tab1Data()->count() == all; }));
    }

    void checkInSwitchByState()
    {
        start();
        QVERIFY(openQueue());
        // This is the highest token among the visits shown, and the queue leaves out checked-out
        // ones. The check below therefore asks for a greater token and not for exactly one more:
        // with 5 shown and 7 on a checked-out visit, 8 would be right.
        qint64 highest = 0;
        for (const auto& v : queue())
            highest = qMax(highest, v.checkInNumber);
        // The day's checked-out visits hold tokens too.
        const QString today = QDate::currentDate().toString(Qt::ISODate);

        // Waiting -> checked in with the next token of the day.
        int row = rowOf([](const v1::Appointment& a) {
            return a.appStatus == QLatin1String("PENDING") && !a.patient.whatsAppContact.isEmpty();
        });
        QVERIFY(row >= 0);
        const QString waitingId = queue()[row].id;
        opd()->tapVisit(row);
        QVERIFY(confirm(QStringLiteral("Check-In"), true));
        // Waiting for a count of exactly one also shows that a single check-in sends a single
        // write when no other desk interferes.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size() == 1; }));
        const Json first = bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).last();
        QCOMPARE(first.at("useUpdateWhere"), waitingId.toStdString());
        QCOMPARE(first.at("useData").at("appStatus"), "CHECKIN");
        const qint64 token = first.at("useData").at("checkInNumber").get<qint64>();
        QVERIFY2(token > highest, "the token follows the day's highest");
        // The first Appointment look-up the program makes must be the one for the day's last
        // token, from which the new token is worked out.
        const Json last = bodies(QStringLiteral("common/getOne"), QStringLiteral("Appointment")).first();
        QCOMPARE(QString::fromStdString(json::write(last)),
            QString::fromStdString(json::write(v1::dynamic_utils::lastTokenQuery(today))));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Appointment Info updated successfully")); }));
        QVERIFY(queueLoaded());
        // The row must have both the id and the new token. The old list can already satisfy
        // queueLoaded(), so this wait is what proves that the write reached the screen.
        QVERIFY(d->waitFor([&] { return rowOf([&](const v1::Appointment& a) { return a.id == waitingId && a.checkInNumber == token; }) >= 0; }));

        // Checked in -> waiting with token 0.
        row = rowOf([&](const v1::Appointment& a) { return a.id == waitingId; });
        opd()->tapVisit(row);
        QVERIFY(confirm(QStringLiteral("Remove-Check-In")));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size() == 2; }));
        const Json back = bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).last();
        // The whole object is compared, so the write back to waiting must hold these two fields
        // and nothing more.
        QCOMPARE(back.at("useData"), (Json{{"appStatus", "PENDING"}, {"checkInNumber", 0}}));
        QVERIFY(queueLoaded());

        // With the doctor: not sent back to the queue.
        row = rowOf([](const v1::Appointment& a) { return a.appStatus == QLatin1String("CABIN"); });
        QVERIFY(row >= 0);
        opd()->tapVisit(row);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("The patient is in the cabin")); }));
        QVERIFY(!d->item(QStringLiteral("confirmOkButton")));
        // The count is still two, from the check-in and its removal, so the tap on the cabin visit
        // wrote nothing.
        QCOMPARE(bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size(), 2);
    }

    void twoDesksCheckingInAtOnce()
    {
        start();
        QVERIFY(openQueue());
        // Two waiting visits: ours has the higher id, so it is the one to move.
        QList<v1::Appointment> waiting;
        for (const auto& v : queue())
            if (v.appStatus == QLatin1String("PENDING") && v.appointDate.date() == QDate::currentDate()
                && !v.patient.whatsAppContact.isEmpty())
                waiting << v;
        QVERIFY(waiting.size() >= 2);
        // Ids are compared as text. The visit with the lower id keeps a shared token and the one
        // with the higher id gives way, so sorting tells beforehand which of the two the program
        // must move.
        std::sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        const QString other = waiting.first().id;
        const QString ours = waiting.last().id;
        // The other desk writes the same token while ours is being written.
        bool raced = false;
        // This hook sees each request before the clinic does, and returning nullopt lets the
        // request go on as normal. It captures the test's local variables by reference, so it must
        // not be called after this test has returned.
        before = [&](const StandInService::Request& r) -> std::optional<Answer> {
            if (raced || r.path != v1Api + QStringLiteral("common/updateOne"))
                return std::nullopt;
            const Json b = r.json();
            if (b.value("useUpdateWhere", std::string()) != ours.toStdString())
                return std::nullopt;
            // The clash is staged once. The program's second write is for the same visit, and
            // without this flag it would be met by a rival again.
            raced = true;
            // Copying the request keeps its path and sign-in headers, so only the body has to be
            // replaced. The copy is handled at once, which means the other desk's token is stored
            // just before ours arrives.
            StandInService::Request desk = r;
            desk.body = QByteArray::fromStdString(json::write(v1::dynamic_utils::opdSwitchBody(other, QStringLiteral("CHECKIN"),
                b.at("useData").at("checkInNumber").get<qint64>())));
            clinic->handle(desk);
            return std::nullopt;
        };
        opd()->tapVisit(rowOf([&](const v1::Appointment& a) { return a.id == ours; }));
        QVERIFY(confirm(QStringLiteral("Check-In")));
        // Both writes counted here are the program's own, since the other desk's write went
        // straight to the handler. The first takes the token and the second corrects it after the
        // clash.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment")).size() == 2; }));
        const QList<Json> writes = bodies(QStringLiteral("common/updateOne"), QStringLiteral("Appointment"));
        const qint64 firstToken = writes[0].at("useData").at("checkInNumber").get<qint64>();
        QCOMPARE(writes[1].at("useUpdateWhere"), ours.toStdString());
        // If the first write took token 8, the other visit holds 8 as well, so ours is written
        // again with 9 while the other keeps 8.
        QCOMPARE(writes[1].at("useData").at("checkInNumber").get<qint64>(), firstToken + 1);
        QVERIFY(queueLoaded());
        QVERIFY(d->waitFor([&] {
            const auto visits = queue();
            // The start values differ from any token and from each other, so a visit missing from
            // the queue cannot pass the comparison below.
            qint64 a = -1, b = -2;
            for (const auto& v : visits) {
                if (v.id == other)
                    a = v.checkInNumber;
                if (v.id == ours)
                    b = v.checkInNumber;
            }
            return a == firstToken && b == firstToken + 1;
        }));
    }

    // ---- the register's visit actions ----

    void registerCheckInReachesTheQueue()
    {
        start();
        QVERIFY(openRegister());
        // A member already in today's queue cannot be checked in again.
        const auto members = reg()->tab1Data()->records<v1::MemberInfo>();
        QVERIFY(members.size() >= 10);
        // The member in the queue and the free one are found by asking the clinic, so the test
        // does not depend on fixed names or rows in the sample data.
        const int inQueue = findMember([&](const v1::MemberInfo& m) {
            return clinicFinds(v1::RegisterEnquiryController::inOpdTodayQuery(m.id, today()));
        });
        const int free = findMember([&](const v1::MemberInfo& m) { return isFree(m); });
        QVERIFY(inQueue >= 0 && free >= 0);
        reg()->checkInMember(inQueue, false);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Already in OPD")); }));
        // The refusal has to come before the check-in request, so none may have been sent by the
        // time the toast shows.
        QVERIFY(bodies(QStringLiteral("custom/patientCheckIn")).isEmpty());

        // The second argument makes this a telephonic check-in. It changes the button's text and
        // sets isTCheckIn in the request, and the queue row must carry the mark too.
        reg()->checkInMember(free, true);
        QQuickItem* message = d->waitForItem(QStringLiteral("confirmMessage"));
        QVERIFY(message);
        QVERIFY(message->property("text").toString().startsWith(QStringLiteral("Proceed for ") + members[free].memberName));
        snap(QStringLiteral("check-in-confirm"));
        QVERIFY(confirm(QStringLiteral("Telephonic Check-In")));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/patientCheckIn")).size() == 1; }));
        const Json sent = bodies(QStringLiteral("custom/patientCheckIn")).last();
        QCOMPARE(sent.at("memberId"), members[free].id.toStdString());
        QCOMPARE(sent.at("appStatus"), "CHECKIN");
        QCOMPARE(sent.at("isTCheckIn"), true);
        QCOMPARE(sent.at("sendWhatsApp"), false);
        // The limit comes from the member's own category, so a fixed number in the request would
        // fail for a member of another category.
        QCOMPARE(sent.at("useDayLimit"), members[free].patientCategory.fullDayLimit);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Patient Checked-In Successfully")); }));

        // The clinic OPD shows the member with a token among the checked-in visits.
        QVERIFY(openQueue());
        // Found by the member's id, because the visit was created by the check-in and its own id
        // is not known here.
        const int row = rowOf([&](const v1::Appointment& a) { return a.patient.id == members[free].id; });
        QVERIFY(row >= 0);
        QVERIFY(queue()[row].checkInNumber > 0);
        QVERIFY(opd()->visitRow(row).value(QStringLiteral("isTCheckIn")).toBool());
        snap(QStringLiteral("queue-after-check-in"));
    }

    void rowActionsReachTheirTargets()
    {
        start();
        QVERIFY(openRegister());
        const auto members = reg()->tab1Data()->records<v1::MemberInfo>();
        // A member without a WhatsApp number: the clinic asks for one first.
        const int noNumber = findMember([](const v1::MemberInfo& m) { return m.whatsAppContact.isEmpty(); });
        QVERIFY(noNumber >= 0);
        reg()->giveAppointment(noNumber, false);
        QQuickItem* asked = d->waitForItem(QStringLiteral("v1FormDialogMessage"));
        QVERIFY(asked);
        QCOMPARE(asked->property("text").toString(), QStringLiteral("WhatsApp Contact missing for ") + members[noNumber].memberName);
        snap(QStringLiteral("whatsapp-missing"));
        QVERIFY(d->click(QStringLiteral("v1FormDialogOk")));
        // Pressing OK with the number left empty shows the toast and keeps the dialog open, and no
        // change to the member is sent.
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Valid Number is Required")); }));
        QVERIFY(bodies(QStringLiteral("common/updateOne"), QStringLiteral("MemberInfo")).isEmpty());
        QVERIFY(d->click(QStringLiteral("v1FormDialogCancel")));
        // Cancel goes on without a number: the appointment dialog follows.
        QVERIFY(d->waitFor([&] {
            QQuickItem* ok = d->item(QStringLiteral("v1FormDialogOk"));
            return ok && ok->property("text").toString().endsWith(QStringLiteral(" Appointment"));
        }));
        QVERIFY(d->click(QStringLiteral("v1FormDialogCancel")));
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("v1FormDialogOk")); }));

        // A member without a visit or appointment.
        const int row = findMember([&](const v1::MemberInfo& m) { return isFree(m) && m.patientType == QLatin1String("ACUTE"); });
        QVERIFY(row >= 0);

        // Appointment: the dialog with its date and WhatsApp box.
        reg()->giveAppointment(row, false);
        QQuickItem* ok = d->waitForItem(QStringLiteral("v1FormDialogOk"));
        QVERIFY(ok);
        QCOMPARE(ok->property("text").toString(), QStringLiteral("Give Appointment"));
        QVERIFY(d->waitForItem(QStringLiteral("appointDate")));
        snap(QStringLiteral("appointment-dialog"));
        // Tab reads the dialog in order: its fields before its buttons.
        QQuickItem* box = ok;
        // Climbs from the button to the item Qt Quick Controls uses as the body of a popup. With
        // it the test can tell whether the focus is inside the dialog.
        while (box && !box->inherits("QQuickPopupItem"))
            box = box->parentItem();
        // The focus must be in the dialog before Tab is pressed, otherwise the key would move
        // through the page behind it and the order check would mean nothing.
        QVERIFY(d->waitFor([&] {
            QQuickItem* f = d->window()->activeFocusItem();
            return f && (f == box || box->isAncestorOf(f));
        }));
        d->key(Qt::Key_Tab);
        QVERIFY2(d->focusIn(QStringLiteral("appointDate")),
            qPrintable(d->window()->activeFocusItem()->property("text").toString()));
        QVERIFY(d->click(ok));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/patientCheckIn")).size() == 1; }));
        QCOMPARE(bodies(QStringLiteral("custom/patientCheckIn")).last().at("appStatus"), "PENDING");
        // A plain appointment is booked through the same request as a check-in. The PENDING state
        // and the empty checkIn value are what set it apart.
        QCOMPARE(bodies(QStringLiteral("custom/patientCheckIn")).last().at("checkIn"), "");
        // The old dialog has to be gone before the next one is opened, because a search for its
        // button by name could otherwise find the closing one.
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("v1FormDialogOk")); }));
        QVERIFY(registerReloaded());
        // Asked again, the pending appointment is moved ("Update").
        reg()->giveAppointment(row, false);
        ok = d->waitForItem(QStringLiteral("v1FormDialogOk"));
        QVERIFY(ok);
        QVERIFY(d->waitFor([&] { return ok->property("text").toString() == QStringLiteral("Update Appointment"); }));
        QVERIFY(d->click(QStringLiteral("v1FormDialogCancel")));
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("v1FormDialogOk")); }));

        // Case appointment: an empty advance blocks the save; "0" passes.
        reg()->giveAppointment(row, true);
        ok = d->waitForItem(QStringLiteral("v1FormDialogOk"));
        QVERIFY(ok);
        // The plain appointment booked above is still pending, yet the button says "Give" and not
        // "Update", so it does not count as an existing case appointment.
        QCOMPARE(ok->property("text").toString(), QStringLiteral("Give Case Appointment"));
        snap(QStringLiteral("case-appointment-dialog"));
        QVERIFY(d->click(ok));
        // Nothing visible is expected to happen, so the test waits a fixed time before checking
        // that no request went out. The same click works once "0" is typed, which shows that empty
        // and zero are told apart.
        QTest::qWait(300);
        QVERIFY(bodies(QStringLiteral("custom/giveCaseApp")).isEmpty());
        QVERIFY(d->type(QStringLiteral("caseAdvanceAmt"), QStringLiteral("0")));
        QVERIFY(d->click(ok));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/giveCaseApp")).size() == 1; }));
        QVERIFY(registerReloaded());
        const Json caseBody = bodies(QStringLiteral("custom/giveCaseApp")).last();
        QStringList keys;
        for (auto it = caseBody.begin(); it != caseBody.end(); ++it)
            keys << QString::fromStdString(it.key());
        // The keys are compared in the order they are iterated. The expected list is not
        // alphabetical, so this also fixes the order in which the body is built.
        QCOMPARE(keys.join(u','), QStringLiteral("skipMiddleWare,paySortId,memberId,patientCategory,patientCategoryName,"
                                                 "useDayLimit,patientCabin,transDate,transTime,appointDate,appointTime,"
                                                 "caseAdvanceAmt,casePaymentMethod,caseMakeChronic,sendWhatsApp,whatsAppNumber"));
        QCOMPARE(caseBody.at("caseAdvanceAmt"), "0");
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("v1FormDialogOk")); }));

        // Direct and T-OPD open the prescription with the member.
        for (const QString& kind : {QStringLiteral("Direct"), QStringLiteral("TOPD")}) {
            QVERIFY(openRegister());
            QVERIFY(reg());
            reg()->startConsultation(row, kind);
            QVERIFY(reach(QStringLiteral("/dashboard/prescription")));
            const QVariantMap args = d->router().arguments();
            QCOMPARE(args.value(QStringLiteral("entryType")).toString(), kind);
            QCOMPARE(args.value(QStringLiteral("useProfileId")).toString(), members[row].id);
            QCOMPARE(args.value(QStringLiteral("callBack")).toString(), registerRoute + QStringLiteral("?tab=0"));
            QCOMPARE(args.value(QStringLiteral("appointId")).toString(), QString());
            // Let the prescription screen finish its own loads (it may leave
            // for home without this test's answers) before the next opening.
            QVERIFY(d->waitForAnswers());
        }
    }

    // ---- repeat medicine with billing ----

    void repeatPrescriptionWithItsBill()
    {
        start();
        QVERIFY(openRegister());
        const auto members = reg()->tab1Data()->records<v1::MemberInfo>();
        const int row = findMember([](const v1::MemberInfo& m) { return !m.whatsAppContact.isEmpty(); });
        QVERIFY(row >= 0);
        reg()->repeatPrescription(row);
        QVERIFY(reach(formRoute));
        // The form belongs to the register's controller although it is shown on the common page,
        // whose own controller supplies the button pressed further down.
        FormModel* form = reg()->repeatForm();
        QVERIFY(form);
        QVERIFY(d->waitFor([&] { return form->options(QStringLiteral("repeatPrescription")).size() > 0; }));
        // Loaded: the drop-down no longer says it is loading.
        QVERIFY(!form->extra(QStringLiteral("repeatPrescription"), QStringLiteral("busy")).toBool());
        // The drop-down is shown and its busy mark is there but hidden (item()
        // finds visible items only).
        QVERIFY(d->waitForItem(QStringLiteral("repeatPrescription")));
        QVERIFY(d->waitFor([&] {
            auto* busy = qobject_cast<QQuickItem*>(d->object(QStringLiteral("repeatPrescriptionBusy")));
            return busy && !busy->isVisible();
        }));
        QVERIFY(form->hint(QStringLiteral("repeatPrescription")) != QLatin1String("Loading..."));
        QVERIFY(d->waitFor([&] { return !bodies(QStringLiteral("custom/getPatientBalance")).isEmpty(); }));
        // The balance comes from a request of its own, so it can arrive after the prescriptions
        // do. The sums below would be wrong if it were read while still empty.
        QVERIFY(d->waitFor([&] { return !form->value(QStringLiteral("oldBalance")).toString().isEmpty(); }));
        const QString visitId = form->options(QStringLiteral("repeatPrescription")).first().toMap().value(QStringLiteral("value")).toString();
        // Choosing a prescription fills in its medicine days at once, which the next line checks
        // without waiting.
        form->setValue(QStringLiteral("repeatPrescription"), visitId);
        QVERIFY(!form->value(QStringLiteral("medicineDays")).toString().isEmpty());
        const double balance = form->value(QStringLiteral("oldBalance")).toString().toDouble();
        const double cost = form->value(QStringLiteral("costPerDay")).toString().toDouble();
        const qint64 days = form->value(QStringLiteral("medicineDays")).toString().toLongLong();
        // The charge setting is raised to at least 1, so a setting of zero cannot cause a division
        // by zero.
        const qint64 unit = qMax<qint64>(1, reg()->medicineChargeDays());
        // The cost covers a block of unit days, and the division is done in doubles so that part
        // blocks count. A cost of 100 for 15 days with a unit of 10 gives 100 * 1.5 = 150, where
        // whole-number division would give 100.
        const double medicine = cost * (double(days) / double(unit));
        QCOMPARE(form->value(QStringLiteral("medicineTotal")).toString().toDouble(), medicine);
        snap(QStringLiteral("repeat-medicine"));
        // The fill button pays the whole balance.
        form->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        QCOMPARE(form->value(QStringLiteral("currentBalance")).toString(), QStringLiteral("0.0"));
        const double paid = form->value(QStringLiteral("paidAmount")).toString().toDouble();
        // The discount is a percentage of the medicine total, and the old balance is added after
        // it. With medicine at 150, a discount of 10 and a balance of 200, the payment is 150 - 15
        // + 200 = 335. The small margin allows for rounding in the text of the field.
        QVERIFY(qAbs(paid - (medicine - members[row].discount * medicine / 100 + balance)) < 0.01);
        // A payment needs its method.
        form->setValue(QStringLiteral("paymentMethod"), QVariant());
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        QVERIFY(page);
        page->commonButtonClick();
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Method Required")); }));
        QVERIFY(bodies(QStringLiteral("custom/repeatPrescription")).isEmpty());
        const QVariantList methods = form->options(QStringLiteral("paymentMethod"));
        QVERIFY(!methods.isEmpty());
        form->setValue(QStringLiteral("paymentMethod"), methods.first().toMap().value(QStringLiteral("value")));
        page->commonButtonClick();
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/repeatPrescription")).size() == 1; }));
        const Json sent = bodies(QStringLiteral("custom/repeatPrescription")).last();
        QCOMPARE(sent.at("repeatApp").at("patient"), members[row].id.toStdString());
        QCOMPARE(sent.at("repeatApp").at("entryType"), "repeat");
        QCOMPARE(sent.at("repeatApp").at("appStatus"), "CHECKOUT");
        QCOMPARE(sent.at("repeatApp").at("vialDays").get<qint64>(), days);
        QCOMPARE(sent.at("debitData").at("transType"), "Debit");
        // Searching backwards from position 0 can match only at the start, so comparing the result
        // with 0 is a starts-with test. The rest of the text holds amounts that vary.
        QVERIFY(sent.at("debitData").at("transDescription").get<std::string>().rfind("REPEAT PHARMACY TOTAL [Medicine Charges : ", 0) == 0);
        // The payment is sent as a number, whereas the form holds it as text, so the parsed value
        // is compared.
        QCOMPARE(sent.at("creditData1").at("transAmount").get<double>(), paid);
        QCOMPARE(sent.at("creditData1").at("transPaymentMethod"), methods.first().toMap().value(QStringLiteral("value")).toString().toStdString());
        QVERIFY(reach(registerRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Medicine Repeated Successfully")); }));
    }

    // ---- the OPD register ----

    void opdRegisterBodiesTotalsAndSpreadsheet()
    {
        start();
        d->go(opdRegisterRoute);
        QVERIFY(reach(opdRegisterRoute));
        QVERIFY(d->waitFor([&] { return book() && !book()->isLoadingTab1() && book()->tab1Data()->count() > 0; }));
        QTest::qWait(300);
        snap(QStringLiteral("opd-register"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(book()->tab1Title(), QStringLiteral("OPD Register @ All"));
        QCOMPARE(book()->excelName(), v1::OpdRegisterController::exportName(book()->tab1Title(), today, today));

        struct Step {
            QString shift;
            QString where;
        };
        // The first two choices split the entries by transTime: one at exactly 160000 belongs to
        // the first and one at 160001 to the second. The empty choice comes last on purpose of
        // order, as the export and the edit below then work on the whole register.
        const QList<Step> steps{{QStringLiteral("160000"), QString()}, {QStringLiteral("160001"), QString()}, {QString(), QString()}};
        for (const Step& s : steps) {
            // Counting the requests first lets the wait below tell the new load from the previous
            // one, whose finished state would otherwise be accepted at once.
            const qsizetype before = bodies(QStringLiteral("custom/getPayments")).size();
            book()->shiftChosen(s.shift);
            QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/getPayments")).size() > before && !book()->isLoadingTab1(); }));
            const Json sent = bodies(QStringLiteral("custom/getPayments")).last();
            QCOMPARE(QString::fromStdString(json::write(sent.at("useWhere"))),
                QString::fromStdString(json::write(v1::OpdRegisterController::registerWhere(today, today, QString(), s.shift))));
            QCOMPARE(sent.at("useModel"), "MemberTransaction");
            QCOMPARE(sent.at("useLimit"), 0);
            // The total is added up again from the listed records and then formatted like the
            // page's own, so the shown amount has to cover exactly the entries in the list.
            double sum = 0;
            for (const auto& e : book()->tab1Data()->records<v1::PaymentTransaction>()) {
                QVERIFY(s.shift != QLatin1String("160000") || e.transTime <= 160000);
                QVERIFY(s.shift != QLatin1String("160001") || e.transTime >= 160001);
                sum += e.transAmount;
            }
            QCOMPARE(book()->totalCount(), QString::number(book()->tab1Data()->count()));
            QCOMPARE(book()->totalAmount(), commonUtils::indianPriceFormat(sum));
        }

        // The export, read back from the Downloads folder.
        const QString downloads = QDir(home.path()).filePath(QStringLiteral("Downloads"));
        book()->downloadExcel();
        QVERIFY(d->waitFor([&] { return !QDir(downloads).entryList(QDir::Files).isEmpty(); }));
        // The temporary home starts without downloads, so the first file in the folder is taken to
        // be this export.
        const QString file = QDir(downloads).filePath(QDir(downloads).entryList(QDir::Files).first());
        QVERIFY(file.contains(book()->excelName()));
        // An xlsx file is a zip archive. Texts are looked for in its shared strings, while the
        // rows are counted in the sheet itself.
        const QString strings = QString::fromUtf8(unzipMember(file, QStringLiteral("xl/sharedStrings.xml")));
        const QString sheet = QString::fromUtf8(unzipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY(strings.contains(QStringLiteral("OPD Register - All")));
        QVERIFY(strings.contains(QStringLiteral("DAY TOTAL")));
        QVERIFY(strings.contains(QStringLiteral("TOTAL")));
        QVERIFY(strings.contains(book()->tab1Data()->records<v1::PaymentTransaction>().first().memberId->memberName));
        qsizetype blankRows = 0;
        for (const QVariantList& r : book()->excelRows())
            blankRows += std::all_of(r.begin(), r.end(), [](const QVariant& c) { return c.toString().isEmpty(); }) ? 1 : 0;
        // Blank rows leave no row element in the sheet, so they are subtracted: 12 rows with 2
        // blank ones must give 10 elements. The space in the search text keeps other tags that
        // begin with "row" out of the count.
        QCOMPARE(sheet.count(QStringLiteral("<row ")), book()->excelRows().size() - blankRows);

        // An entry corrected on the form page.
        const auto entry = book()->tab1Data()->records<v1::PaymentTransaction>().first();
        book()->prepareInputForm(QStringLiteral("EDIT"), 0, entry.id);
        QVERIFY(reach(formRoute));
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        QVERIFY(page);
        FormModel* form = page->formFields();
        QCOMPARE(form->names(), (QStringList{QStringLiteral("transDate"), QStringLiteral("paySortId"), QStringLiteral("transAmount"),
                                    QStringLiteral("transPaymentMethod"), QStringLiteral("transDescription")}));
        snap(QStringLiteral("opd-register-edit"));
        form->setValue(QStringLiteral("transAmount"), QStringLiteral("777"));
        page->commonButtonClick();
        QVERIFY(reach(opdRegisterRoute));
        const Json update = bodies(QStringLiteral("common/updateOne"), QStringLiteral("MemberTransaction")).last();
        QCOMPARE(update.at("useUpdateWhere"), entry.id.toStdString());
        // The new amount is sent as the text typed. The date was not touched, so it must go back
        // as the entry's own date in the program's format.
        QCOMPARE(update.at("useData").at("transAmount"), "777");
        QCOMPARE(update.at("useData").at("transDate"), DateTimeHandler::formatDate(entry.transDate).toStdString());
        // Waits for the register to finish loading after the edit, so that the test does not end
        // with its list still on the way.
        QVERIFY(d->waitFor([&] { return book() && !book()->isLoadingTab1() && book()->tab1Data()->count() > 0; }));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Opd)
#include "tst_v1_opd.moc"
