// Screenshots of the payments register, its filter drawer, the "Calculation
// Details" dialog and the transaction form at a desktop and a small window
// size, on the real program against the sample clinic's register. Run under
// a display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/v2desk/quelvo-register-screenshots /tmp/shots
#include "DeskShooter.h"

#include "SamplePaymentsRegister.h"
#include "SampleV2Desk.h"
#include "modules/allPayments/AllPaymentsController.h"

#include <QCoro/QCoroTask>

using namespace v2screens;

namespace {

void run(const QString& dir, QSize size)
{
    Session s;
    SamplePaymentsRegister book;
    SampleV2Desk desk;
    if (!s.start()) {
        deskShooter::failed();
        return;
    }
    s.service->setHandler([&](const StandInService::Request& r) -> std::optional<Answer> {
        const QString path = r.path.mid(api.size());
        if (path == QLatin1String("customize/initialRecords"))
            return Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")));
        return book.answer(path, r.method, r.body.trimmed().isEmpty() ? Json::object() : r.json(), desk);
    });
    QCoro::waitFor(gs().fetchRecords());
    QCoro::waitFor(gs().fetchBusinessDetails(QStringLiteral("screenshots")));
    gs().setPaymentsFromDate(QDate::currentDate().addDays(-6).toString(Qt::ISODate));
    s.d->window()->show();
    s.resize(size.width(), size.height());
    s.d->open(QStringLiteral("/v2-dashboard"));
    s.d->waitForItem(QStringLiteral("customAppBar"));
    s.d->go(AllPaymentsController::baseRoute);
    s.d->waitFor([&] { return AllPaymentsController::to() && AllPaymentsController::to()->tab1Data()->count() > 0; });
    deskShooter::shot(s, dir, QStringLiteral("31-payments-register"));
    s.d->click(QStringLiteral("filterButton"));
    deskShooter::shot(s, dir, QStringLiteral("32-payments-register-filter"));
    s.d->key(Qt::Key_Escape);
    QTest::qWait(400);
    s.d->click(QStringLiteral("paymentDetails_0"));
    deskShooter::shot(s, dir, QStringLiteral("33-calculation-details"));
    s.d->click(QStringLiteral("calculationDetailsClose"));
    QTest::qWait(300);
    s.d->click(QStringLiteral("paymentAmount_0"));
    deskShooter::shot(s, dir, QStringLiteral("34-transaction-form"));
    deskShooter::finish(s);
}

} // namespace

int main(int argc, char** argv)
{
    return deskShooter::main(argc, argv, QStringLiteral("/tmp/register-shots"), run);
}
