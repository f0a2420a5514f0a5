#pragma once
// Runs a coroutine to its end on the test's event loop and keeps its value or
// its failure. (QCoro::waitFor never returns when the awaited task throws, and
// fatal QtTest assertions cannot be used inside a coroutine.)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QCoro/QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace testsupport {

template <class T>
struct TaskResult {
    bool finished = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value; // `true` for a void task
    std::exception_ptr error;
    QString errorText; // what() of a std::exception failure
    bool failed() const { return error != nullptr; }
};

namespace detail {
template <class T>
QCoro::Task<> collect(QCoro::Task<T> task, TaskResult<T>* out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            out->value = true;
        } else {
            out->value = co_await task;
        }
    } catch (const std::exception& e) {
        out->error = std::current_exception();
        out->errorText = QString::fromUtf8(e.what());
    } catch (...) {
        out->error = std::current_exception();
    }
    out->finished = true;
}
} // namespace detail

// Turns the event loop until the task ends or `timeoutMs` passes.
template <class T>
TaskResult<T> runTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    TaskResult<T> out;
    QCoro::Task<> wrapper = detail::collect(std::move(task), &out);
    QDeadlineTimer deadline(timeoutMs);
    while (!out.finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return out;
}

} // namespace testsupport
