// Screenshots of the payment desk, its payment form, the pharmacy desk and the
// front desk's lists (prints, pending payments, templates, quick notes) at
// a desktop and a small window size, on the real program against the sample
// clinic's desks, for looking at them as a user would. Run under a display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/v2desk/quelvo-desk-screenshots /tmp/shots
#include "DeskShooter.h"

#include "SampleDeskLists.h"
#include "SampleV2Desk.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "modules/pharmacyDesk/PharmacyDeskController.h"
#include "modules/allPendingPayment/AllPendingPaymentController.h"
#include "modules/allPrints/AllPrintsController.h"
#include "modules/clipboards/ClipboardsController.h"
#include "modules/quickNotes/QuickNotesController.h"

#include <QCoro/QCoroTask>

using namespace v2screens;

namespace {

// Takes the whole set at one window size in a session of its own, so the 1024x700 pass starts
// again with newly made sample data. The order of the steps matters, because each starts from the
// page or form that the one before it left open.
void run(const QString& dir, QSize size)
{
    Session s;
    SampleV2Desk desk;
    SampleDeskLists lists;
    // Without a session there is no window to shoot, so run leaves before the handler is set, and
    // finish is not called.
    if (!s.start()) {
        deskShooter::failed();
        return;
    }
    const Json visitTemplate =
        testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
    // desk and lists are captured by reference, so both have to exist for as long as requests can
    // arrive; visitTemplate is captured by value. The first source with an answer wins: a path
    // known to both lists and desk is answered by lists.
    s.service->setHandler([&desk, &lists, visitTemplate](const StandInService::Request& r) -> std::optional<Answer> {
        const QString path = r.path.mid(api.size());
        if (path == QLatin1String("customize/initialRecords"))
            return Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")));
        if (std::optional<Answer> answer = lists.answer(path, r.json(), desk, visitTemplate))
            return answer;
        return desk.answer(path, r.json(), visitTemplate);
    });
    // Both fetches are waited for before the window is shown, so the handler has to be in place by
    // now.
    QCoro::waitFor(gs().fetchRecords());
    QCoro::waitFor(gs().fetchBusinessDetails(QStringLiteral("screenshots")));
    gs().setWhatsAppBalance(250);
    s.d->window()->show();
    s.resize(size.width(), size.height());
    s.d->open(QStringLiteral("/v2-dashboard"));
    s.d->waitForItem(QStringLiteral("customAppBar"));
    s.d->go(PaymentDeskController::baseRoute());
    // to() is tested first because it may still be null just after the page change. Waiting for a
    // count above 0 keeps an empty list out of the picture.
    s.d->waitFor([&] { return PaymentDeskController::to() && PaymentDeskController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("21-payment-desk"));
    s.d->click(QStringLiteral("filterButton"));
    deskShooter::shot(s, dir, QStringLiteral("22-payment-desk-filter"));
    s.d->key(Qt::Key_Escape);
    // Gives the filter time to go away after Escape before the visit is opened.
    QTest::qWait(400);
    PaymentDeskController::to()->openVisit(1);
    s.d->waitFor([&] { return PaymentDeskController::to()->isBillReady(); });
    deskShooter::shot(s, dir, QStringLiteral("23-payment-form"));
    // Scrolls to the end of the form: content 1800 high in a view of 700 gives contentY 1100.
    // Content shorter than the view would give a negative offset, which qMax holds at 0.
    if (QQuickItem* scroller = s.d->item(QStringLiteral("formScroller")))
        scroller->setProperty("contentY", qMax(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
    deskShooter::shot(s, dir, QStringLiteral("24-payment-form-summary"));
    s.d->click(QStringLiteral("formBackButton"));
    s.d->go(PharmacyDeskController::baseRoute());
    s.d->waitFor([&] { return PharmacyDeskController::to() && PharmacyDeskController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("25-pharmacy-desk"));
    s.d->click(QStringLiteral("pharmacyOptions"));
    deskShooter::shot(s, dir, QStringLiteral("26-pharmacy-options"));
    s.d->key(Qt::Key_Escape);

    // Moves the start of the prints range to yesterday, before the page opens, so that its first
    // load can already use it.
    gs().setPrintsFromDate(QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    s.d->go(AllPrintsController::baseRoute());
    s.d->waitFor([&] { return AllPrintsController::to() && AllPrintsController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("27-prints"));
    s.d->click(QStringLiteral("printOptions_3"));
    deskShooter::shot(s, dir, QStringLiteral("28-prints-menu"));
    s.d->key(Qt::Key_Escape);
    s.d->click(QStringLiteral("filterButton"));
    deskShooter::shot(s, dir, QStringLiteral("29-prints-filter"));
    s.d->key(Qt::Key_Escape);
    QTest::qWait(400);
    s.d->go(AllPendingPaymentController::baseRoute());
    s.d->waitFor([&] { return AllPendingPaymentController::to() && AllPendingPaymentController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("30-pending-payments"));
    s.d->go(ClipboardsController::baseRoute());
    s.d->waitFor([&] { return ClipboardsController::to() && ClipboardsController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("31-clipboards"));
    s.d->click(QStringLiteral("templateMenu_1"));
    deskShooter::shot(s, dir, QStringLiteral("32-clipboards-menu"));
    s.d->key(Qt::Key_Escape);
    QTest::qWait(300);
    // The entry is chosen through the controller, by row id and label, so the id has to belong to
    // a template in the sample lists.
    ClipboardsController::to()->rowMenuChosen(QStringLiteral("6650aa11bb22cc33dd44bb03"), QStringLiteral("Edit"));
    s.d->waitForItem(QStringLiteral("formSaveButton"));
    deskShooter::shot(s, dir, QStringLiteral("33-clipboard-form"));
    s.d->click(QStringLiteral("formBackButton"));
    s.d->go(QuickNotesController::baseRoute());
    s.d->waitFor([&] { return QuickNotesController::to() && QuickNotesController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("34-quick-notes"));
    s.d->click(QStringLiteral("noteEdit_0"));
    // The note form and the template form share this item name, so the template form is left
    // before this wait begins.
    s.d->waitForItem(QStringLiteral("formSaveButton"));
    deskShooter::shot(s, dir, QStringLiteral("35-quick-note-form"));
    deskShooter::finish(s);
}

} // namespace

int main(int argc, char** argv)
{
    return deskShooter::main(argc, argv, QStringLiteral("/tmp/desk-shots"), run);
}
