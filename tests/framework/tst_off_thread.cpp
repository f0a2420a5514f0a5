// offThread: the work runs on a pool thread, the waiting coroutine resumes
// on its own thread with the result or the work's exception, and awaiting the
// awaitable as a temporary (which g++ 12 miscompiles) does not compile.
#include "framework/OffThread.h"

#include <QCoro/QCoroTask>
#include <QThread>
#include <QtTest>

#include <stdexcept>

namespace {

template <class A>
concept awaitableAsTemporary = requires(A&& a) { std::move(a).operator co_await(); };
template <class A>
concept awaitableByName = requires(A& a) { a.operator co_await(); };
static_assert(!awaitableAsTemporary<OffThread<int>>);
static_assert(awaitableByName<OffThread<int>>);

struct Seen {
    QThread* workThread = nullptr;
    QThread* resumedOn = nullptr;
    QString result;
    QString failure;
};

QCoro::Task<> run(Seen& seen, bool fail)
{
    auto working = offThread([&seen, fail] {
        seen.workThread = QThread::currentThread();
        if (fail)
            throw std::runtime_error("bad bytes");
        return QStringLiteral("done");
    });
    try {
        seen.result = co_await working;
    } catch (const std::runtime_error& e) {
        seen.failure = QString::fromLatin1(e.what());
    }
    seen.resumedOn = QThread::currentThread();
}

} // namespace

class TstOffThread : public QObject {
    Q_OBJECT
private slots:
    void resultOrFailureComesBackOnTheWaitingThread_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("result") << false;
        QTest::newRow("failure") << true;
    }
    void resultOrFailureComesBackOnTheWaitingThread()
    {
        QFETCH(bool, fail);
        Seen seen;
        QCoro::waitFor(run(seen, fail));
        QVERIFY(seen.workThread && seen.workThread != QThread::currentThread());
        QCOMPARE(seen.resumedOn, QThread::currentThread());
        QCOMPARE(seen.result, fail ? QString() : QStringLiteral("done"));
        QCOMPARE(seen.failure, fail ? QStringLiteral("bad bytes") : QString());
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(TstOffThread)
#include "tst_off_thread.moc"
