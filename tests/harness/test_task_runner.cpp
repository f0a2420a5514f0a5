/*
 * Runs two coroutines that each wait on a 10 ms timer through the task runner, one returning a
 * value and one throwing, and checks that both outcomes come back in a plain result object.
 */
#include "TaskRunner.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

class TestTaskRunner : public QObject {
    Q_OBJECT
private slots:
    void keepsValueAndFailure()
    {
        auto ok = []() -> QCoro::Task<int> {
            QTimer t;
            t.start(10ms);
            co_await t;
            co_return 42;
        };
        auto bad = []() -> QCoro::Task<int> {
            QTimer t;
            t.start(10ms);
            co_await t;
            throw std::runtime_error("boom");
        };
        const auto a = testsupport::runTask(ok());
        QVERIFY(a.finished);
        QCOMPARE(*a.value, 42);
        // A task that throws still counts as finished; failed() and the error text tell it apart.
        const auto b = testsupport::runTask(bad());
        QVERIFY(b.finished && b.failed());
        QCOMPARE(b.errorText, QStringLiteral("boom"));
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(TestTaskRunner)
#include "test_task_runner.moc"
