#pragma once
// Runs pure work on the shared thread pool while a coroutine of the user
// interface thread waits for it; the coroutine resumes on its own thread with
// the result moved in (never copied: results can be large decoded answers):
//
//   auto building = offThread([entries] { return buildRows(entries); });
//   Rows rows = co_await building;
//
// It is awaited by name only: g++ 12 can destroy a temporary of a co_await
// expression twice, which damages the heap far from the cause. Awaiting the
// temporary does not compile.
// The work must own what it reads (copies, implicitly shared values, or data
// the waiting coroutine keeps alive and leaves alone meanwhile): no QObject,
// nothing the user-interface thread changes. An exception it throws is thrown
// again from the co_await.
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

template <class T>
class OffThread {
public:
    explicit OffThread(std::function<T()> work) : m_state(std::make_shared<State>()), m_work(std::move(work)) {}

    OffThread& operator co_await() & { return *this; }
    void operator co_await() && = delete;

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Lives on the waiting thread, so the resumption is delivered there.
        auto* home = new QObject;
        QThreadPool::globalInstance()->start([state = m_state, work = std::move(m_work), home, waiting]() mutable {
            try {
                state->value.emplace(work());
            } catch (...) {
                state->failure = std::current_exception();
            }
            QMetaObject::invokeMethod(home, [home, waiting] {
                delete home;
                waiting.resume();
            }, Qt::QueuedConnection);
        });
    }

    T await_resume()
    {
        if (m_state->failure)
            std::rethrow_exception(m_state->failure);
        return std::move(*m_state->value);
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr failure;
    };
    std::shared_ptr<State> m_state;
    std::function<T()> m_work;
};

template <class Fn>
OffThread<std::invoke_result_t<Fn&>> offThread(Fn work)
{
    return OffThread<std::invoke_result_t<Fn&>>(std::move(work));
}

// Destroys `value` on the shared thread pool: freeing a decoded answer of
// many thousands of records takes longer than a frame. The value must own
// what it holds, as for offThread.
template <class T>
void releaseOffThread(T&& value)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
