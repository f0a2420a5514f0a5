// Screenshots of the payments register, its filter drawer, the "Calculation
// Details" dialog and the transaction form at a desktop and a small window
// size, on the real program against the sample clinic's register. Run under
// a display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/v2desk/quelvo-register-screenshots /tmp/shots
#include "V2Screens.h"

#include "SamplePaymentsRegister.h"
#include "SampleV2Desk.h"
#include "modules/allPayments/AllPaymentsController.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QQuickWindow>

#include <cstdio>

using namespace v2screens;

namespace {

int failures = 0;

void shot(Session& s, const QString& dir, const QString& name)
{
    QTest::qWait(700);
    s.d->settle();
    const QSize size = s.d->window()->size();
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
    if (!s.d->window()->grabWindow().save(file)) {
        std::fprintf(stderr, "register screenshots: cannot write %s\n", qPrintable(file));
        ++failures;
    }
}

void run(const QString& dir, QSize size)
{
    Session s;
    SamplePaymentsRegister book;
    SampleV2Desk desk;
    if (!s.start()) {
        ++failures;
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
    shot(s, dir, QStringLiteral("31-payments-register"));
    s.d->click(QStringLiteral("filterButton"));
    shot(s, dir, QStringLiteral("32-payments-register-filter"));
    s.d->key(Qt::Key_Escape);
    QTest::qWait(400);
    s.d->click(QStringLiteral("paymentDetails_0"));
    shot(s, dir, QStringLiteral("33-calculation-details"));
    s.d->click(QStringLiteral("calculationDetailsClose"));
    QTest::qWait(300);
    s.d->click(QStringLiteral("paymentAmount_0"));
    shot(s, dir, QStringLiteral("34-transaction-form"));
    for (const QString& w : s.stop())
        std::fprintf(stderr, "warning: %s\n", qPrintable(w));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/register-shots");
    QDir().mkpath(dir);
    run(dir, QSize(1600, 1000));
    run(dir, QSize(1024, 700));
    return failures == 0 ? 0 : 1;
}
