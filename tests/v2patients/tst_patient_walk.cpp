// Reception on the real program against the sample clinic over real HTTP:
// from a patient's card to the media (another category, a picture shown
// large, a new entry saved and listed under today) and back, then to the
// patient's timeline and from a visit to its correction and back.
#include "ClinicSession.h"
#include "SampleClinic.h"

#include "lockedFiles/imageUploader.h"
#include "modules/patientMedia/PatientMediaController.h"
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"

#include <QQuickWindow>
#include <QtTest>

using json::Json;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");

// Tests each child before going into that child's subtree, so the first match in child order wins.
// A hidden item of the right name is not returned, though its subtree is still searched. The root
// itself is not compared. A null root gives null, which lets a caller pass on a lookup that found
// nothing.
QQuickItem* findNamed(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// QObject has to stay the first base, because moc requires it there under multiple inheritance.
// toasts is not cleared during the run, so a contains() check on it also accepts a toast shown at
// an earlier step.
class TstPatientWalk : public QObject, public ClinicSession {
    Q_OBJECT
    QStringList toasts;

    // Clicks `name` inside the first card of the register.
    bool clickOnCard(const QString& name)
    {
        QQuickItem* item = nullptr;
        // The card and the button are looked up again on each poll, so a card that appears late is
        // still found. After a timeout item is null and the method returns false without clicking.
        d->waitFor([&] { return (item = findNamed(d->item(QStringLiteral("patientCard_0")), name)) != nullptr; });
        return item && d->click(item);
    }
    // False for an item that does not exist as well as for a hidden one, so the same call serves
    // to wait for something to show and for it to go away.
    bool visible(const QString& name) { return d->item(name) && d->item(name)->isVisible(); }

private slots:
    void initTestCase()
    {
        QVERIFY(openClinic());
        startProgram();
        QVERIFY(d->isRunning());
        d->window()->resize(1600, 1000);
        // Connected before signing in, so toasts from the sign-in onwards are recorded. The toast
        // centre is also the context object, which ends the connection together with it.
        QObject::connect(&d->host().toasts(), &ToastCenter::shown, &d->host().toasts(),
            [this](int, const QString& text, const QString&) { toasts << text; });
        QVERIFY(signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home")));
    }

    void cleanupTestCase()
    {
        // The warnings handed back on closing fail the run even when the walk itself passed.
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void mediaAndTimeline()
    {
        d->go(registerRoute);
        QVERIFY(reach(registerRoute));
        QVERIFY(d->waitForItem(QStringLiteral("patientCard_0"), 10000));
        // The card is expanded first because clickOnCard finds visible items only. The timeline
        // part below repeats the same two steps after coming back to the register.
        QVERIFY(clickOnCard(QStringLiteral("expandButton")));
        QVERIFY(clickOnCard(QStringLiteral("actionMedia")));
        const QString mediaRoute = registerRoute + QStringLiteral("/patient-media");
        QVERIFY(reach(mediaRoute));
        // A QPointer turns null if the controller is destroyed, so leaving the page cannot leave a
        // dangling pointer here.
        QPointer<PatientMediaController> media = d->host().locator().find<PatientMediaController>();
        QVERIFY(media);
        // The writing pad first, its pages by day.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("mediaDay0")); }, 10000));
        QCOMPARE(media->selectedCategory(), QStringLiteral("Writing"));
        // Kept to compare with the controllers found later: the media page after the save and the
        // timeline must both still be on this patient.
        const QString patient = media->patientId();
        const QString title = d->item(QStringLiteral("patientPageTitle"))->property("text").toString();
        QVERIFY(title.endsWith(QStringLiteral("'s Media")));

        QVERIFY(d->click(QStringLiteral("mediaChipBefore")));
        // The chosen category alone is not enough: the load must be over and the first picture
        // drawn before mediaDays() is counted and the picture clicked.
        QVERIFY(d->waitFor([&] { return media->selectedCategory() == QLatin1String("Before") && !media->isLoadingTab1()
                                     && visible(QStringLiteral("mediaItem0_0")); }, 10000));
        const int beforeDays = int(media->mediaDays().size());
        QVERIFY(beforeDays > 0);
        QVERIFY(d->click(QStringLiteral("mediaItem0_0")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("mediaZoomImage")); }));
        // The stored picture of the media folder, large.
        QVERIFY(d->item(QStringLiteral("mediaZoomImage"))->property("source").toString().contains(QStringLiteral("/documents/")));
        d->key(Qt::Key_Escape);
        QVERIFY(d->waitFor([&] { return !visible(QStringLiteral("mediaZoomImage")); }));

        // A new report: refused without a picture, saved with one.
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/v2-common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("formSaveButton")));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Media File is Required")); }));
        // The picture is given straight to the form's uploader by file name, so no file dialog is
        // involved.
        ImageUploader::_updateControllerImage(media->imageUpload(), QStringLiteral("walk-report.png"));
        QVERIFY(typeFresh(QStringLiteral("remarks"), QStringLiteral("Lipid profile")));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(mediaRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Media Info added successfully")); }));
        // Looked up afresh, since the form was a page of its own and the earlier pointer may have
        // gone null meanwhile.
        media = d->host().locator().find<PatientMediaController>();
        QVERIFY(media);
        // The list must be non-empty before first() is called on it below; first() on an empty
        // list is not allowed.
        QVERIFY(d->waitFor([&] { return !media->isLoadingTab1() && !media->mediaDays().isEmpty(); }, 10000));
        QCOMPARE(media->patientId(), patient);
        // The new entry has to be the first item of the first day, which checks the order of the
        // days as well as the save.
        const MediaCombo newest = media->mediaDays().first();
        QCOMPARE(QString::fromStdString(newest.mediaDate.toCalendarDateString()), DateTimeHandler::todayDate());
        QCOMPARE(newest.mediaItems.first().remarks, QStringLiteral("Lipid profile"));

        QVERIFY(d->click(QStringLiteral("patientBackButton")));
        QVERIFY(reach(registerRoute));

        // The timeline: the visits newest first, one by a doctor no longer on the staff.
        QVERIFY(d->waitForItem(QStringLiteral("patientCard_0"), 10000));
        QVERIFY(clickOnCard(QStringLiteral("expandButton")));
        QVERIFY(clickOnCard(QStringLiteral("actionTimeline")));
        const QString historyRoute = registerRoute + QStringLiteral("/patient-prescriptions");
        QVERIFY(reach(historyRoute));
        QPointer<PatientPrescriptionsController> history = d->host().locator().find<PatientPrescriptionsController>();
        QVERIFY(history);
        // Four visits are a lower bound, so further visits in the sample clinic do no harm.
        const bool rows = d->waitFor([&] { return history->tab1Data()->count() >= 4 && visible(QStringLiteral("visitRow0")); }, 10000);
        QVERIFY(rows);
        QStringList prescribers;
        // Gathers the prescriber shown for each visit; the one whose doctor has left the staff
        // must read plainly "Doctor".
        for (int i = 0; i < history->tab1Data()->count(); ++i)
            prescribers << history->visitRow(i).value("prescriber").toString();
        QVERIFY(prescribers.contains(QStringLiteral("Doctor")));
        QVERIFY(d->click(QStringLiteral("modifyButton0")));
        QVERIFY(reach(registerRoute + QStringLiteral("/other-prescription")));
        QVERIFY(d->waitForItem(QStringLiteral("otherPrescriptionView")));
        // Back is pressed once the loading sign has gone, so the correction page is left in its
        // loaded state.
        QVERIFY(d->waitFor([&] { return !visible(QStringLiteral("otherPrescriptionLoading")); }, 10000));
        QVERIFY(d->click(QStringLiteral("backButton")));
        QVERIFY(reach(historyRoute));
        history = d->host().locator().find<PatientPrescriptionsController>();
        // The null test comes first in the condition, so a missing controller ends in a failed
        // wait and not in a crash.
        QVERIFY(d->waitFor([&] { return history && history->tab1Data()->count() >= 4; }, 10000));
        QCOMPARE(history->patientId(), patient);
        QVERIFY(d->click(QStringLiteral("patientBackButton")));
        QVERIFY(reach(registerRoute));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstPatientWalk)
#include "tst_patient_walk.moc"
