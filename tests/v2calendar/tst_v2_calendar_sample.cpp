// On the sample clinic over real HTTP: the owner adds next year's calendar,
// switches a day off, and adds a window to Monday of the own schedule.
#include "ClinicSession.h"
#include "ScreenGeometry.h"

#include "dynamicFiles/globalStateController.h"
#include "dynamicFiles/scheduleManager/ScheduleManagerController.h"
#include "framework/ToastCenter.h"
#include "lockedFiles/formModel.h"
#include "modules/_master/clinicSchedule/ClinicScheduleController.h"
#include "modules/_master/patientSeries/PatientSeriesController.h"

#include <QtTest>

// Drives the running program by clicks and route changes, then checks both the controllers behind
// the screens and the geometry of the items shown. Qt Test calls init and cleanup around each test
// function and each data row, so every run opens its own clinic and a warning collected at closing
// fails it. A run starts the program, sizes the window and signs in before it visits a screen.
// Loading goes on in the background, so each step waits for a route, a controller or an item
// before the next one reads from it.
class TstV2CalendarSample : public QObject, public ClinicSession {
    Q_OBJECT
    QStringList toasts;

    // The form is looked up by the key held in the global state at the moment of the call, so call
    // this only once the screen that owns the form has been reached.
    FormModel* openForm() { return FormModel::byKey(GlobalStateController::find()->formKey()); }

private slots:
    void init()
    {
        QVERIFY(openClinic());
    }

    void cleanup()
    {
        // Qt Test runs cleanup even after a failed check, so the clinic is closed in that case
        // too. The warnings are fetched first and checked afterwards, since a failing QVERIFY2
        // leaves the function at once.
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void nextYearAndAMondayWindow()
    {
        startProgram();
        QVERIFY(d->isRunning());
        // Connected before the first click so that no message is missed. The texts pile up in the
        // list, and the later checks search it with contains, whatever else was shown in between.
        connect(&d->host().toasts(), &ToastCenter::shown, this, [this](int, const QString& text, const QString&) { toasts << text; });
        d->window()->resize(1600, 1000);
        QVERIFY(signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home")));

        const QString page = QStringLiteral("/v2-dashboard/master-clinic-schedule");
        d->go(page);
        QVERIFY(reach(page));
        ClinicScheduleController* c = nullptr;
        // The lambda assigns c by reference on each poll, and the && keeps isLoadingTab1 from
        // being called while the locator still returns null.
        QVERIFY(d->waitFor([&] { return (c = d->host().locator().find<ClinicScheduleController>()) && !c->isLoadingTab1(); }));
        // This year's days from today on.
        QVERIFY(c->tab1Data()->count() > 0);
        QCOMPARE(c->tab1Data()->value(0, "entryDate").toString(), QDate::currentDate().toString(Qt::ISODate));

        const QString year = QString::number(QDate::currentDate().year() + 1);
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        // The form must come up with the coming year already filled in: in a run during 2030 it
        // has to read 2031.
        QCOMPARE(f->value("entryYear").toString(), year);
        for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
            f->setValue(day, "WORKING");
        f->setValue("Sunday", "OFF");
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(page));
        // Reaching the route does not prove that the message has been shown yet, so this check
        // retries.
        QTRY_VERIFY(toasts.contains("Calendar of " + year + " saved"));
        // A second "Add New" offers the year after.
        QVERIFY(d->waitFor([&] { return (c = d->host().locator().find<ClinicScheduleController>()) && !c->isLoadingTab1(); }));

        // The schedule of the signed-in prescriber: Monday gets an early window.
        c->selectTab(1);
        // hasSchedule is part of the wait because the next line dereferences loadedSchedule.
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab2() && c->hasSchedule(); }));
        // The count also serves as the zero-based index of the row added below: with two windows
        // on Monday the rows are 0 and 1, and the new fields carry index 2.
        const int before = c->loadedSchedule()->monday.size();
        QVERIFY(d->click(QStringLiteral("dayCard_Monday")));
        QVERIFY(reach(page + QStringLiteral("/schedule-manager")));
        ScheduleManagerController* m = nullptr;
        QVERIFY(d->waitFor([&] { return (m = d->host().locator().find<ScheduleManagerController>()) && !m->isLoading(); }));
        QCOMPARE(m->rowCount(), before);
        QVERIFY(d->click(QStringLiteral("addWindowButton")));
        m->form()->setValue(ScheduleManagerController::fieldName("startTime_", before, "Monday"), "07:00");
        m->form()->setValue(ScheduleManagerController::fieldName("endTime_", before, "Monday"), "08:00");
        QVERIFY(d->click(QStringLiteral("scheduleSaveButton")));
        QVERIFY(reach(page));
        QTRY_VERIFY(toasts.contains("Schedule updated successfully"));
        QVERIFY(d->waitFor([&] {
            // The controller is looked up again after the return from the manager instead of
            // relying on the earlier pointer. Requiring before + 1 windows keeps the wait going
            // while the old schedule is still loaded.
            c = d->host().locator().find<ClinicScheduleController>();
            return c && !c->isLoadingTab2() && c->hasSchedule() && c->loadedSchedule()->monday.size() == before + 1;
        }));
        // The window was entered as the last row but is expected first, so the list has to come
        // back ordered by start time. This holds as long as no sample window on Monday starts
        // before 07:00.
        QCOMPARE(c->loadedSchedule()->monday.first().startTime, QStringLiteral("07:00"));

        // The series screen lists the clinic's series and counters.
        d->go(QStringLiteral("/v2-dashboard/master-patient-series"));
        PatientSeriesController* p = nullptr;
        QVERIFY(d->waitFor([&] { return (p = d->host().locator().find<PatientSeriesController>()) && !p->isLoadingTab1() && !p->isLoadingTab2(); }));
        // This count and the counter below are fixed values of the sample clinic and must change
        // along with its data.
        QCOMPARE(p->tab1Data()->count(), 3);
        QCOMPARE(p->numericCounter(), 2317);
    }

    // The cards of the settings, of the series counters and of the week sit
    // in a body half the window wide on a desktop, so that a window 1024 wide
    // with the side menu beside them still shows two cards to a line.
    void cardsShareTheWindow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("onFirstLine");
        const QStringList settings{"settingCard_Charges", "settingCard_Information", "settingCard_Presets"};
        const QStringList counters{"counter_numeric", "counter_online", "counter_temporary"};
        const QStringList week{"dayCard_Monday", "dayCard_Tuesday", "dayCard_Wednesday"};
        // Each tuple holds width, height and the number of cards expected on the first line. Two
        // sizes times three screens give six rows, named like "week 1024".
        for (const auto& [width, height, shared] : {std::tuple{1024, 700, 2}, std::tuple{1600, 1000, 3}}) {
            const QByteArray size = QByteArray::number(width);
            QTest::newRow("settings " + size) << "/v2-dashboard/master-business-setting" << 0 << settings << width << height << shared;
            QTest::newRow("counters " + size) << "/v2-dashboard/master-patient-series" << 1 << counters << width << height << shared;
            QTest::newRow("week " + size) << "/v2-dashboard/master-clinic-schedule" << 1 << week << width << height << shared;
        }
    }

    void cardsShareTheWindow()
    {
        QFETCH(QString, route);
        QFETCH(int, tab);
        QFETCH(QStringList, cards);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, onFirstLine);
        startProgram();
        QVERIFY(d->isRunning());
        d->window()->resize(width, height);
        QVERIFY(signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home")));
        // The side menu beside the screen, as the clinic keeps it.
        QVERIFY(d->waitFor([&] {
            // Resizing may take effect late, and the side menu takes room from the cards, so
            // nothing is measured until both are in place.
            QQuickItem* bar = d->item(QStringLiteral("inlineSideBar"));
            return d->window()->width() == width && bar && bar->isVisible();
        }));
        d->go(route, {{QStringLiteral("tab"), tab}});
        QVERIFY(reach(route));
        QVERIFY(d->waitForItem(cards.first()));
        // Polled because the layout may still be settling. At 1024 the loop compares only the
        // second card's top with the first's, and that second card must end within 1024; at 1600
        // the second and third are compared, and the third must end within 1600.
        QVERIFY(d->waitFor([&] {
            const qreal top = sceneRectOf(d->item(cards.first())).top();
            for (int i = 1; i < onFirstLine; ++i)
                if (sceneRectOf(d->item(cards.at(i))).top() != top)
                    return false;
            return sceneRectOf(d->item(cards.at(onFirstLine - 1))).right() <= width;
        }));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV2CalendarSample)
#include "tst_v2_calendar_sample.moc"
