/*
 * Samples a condition inside the toast signal and keeps the first answer.
 */
#include "ToastMoment.h"

#include "framework/ToastCenter.h"

ToastMoment::ToastMoment(ToastCenter& toasts, QString text, std::function<bool()> holds)
{
    // With m_guard as context, the connection ends before the captured `this` dangles.
    QObject::connect(&toasts, &ToastCenter::shown, &m_guard,
        [this, text = std::move(text), holds = std::move(holds)](int, const QString& shown, const QString&) {
            if (shown == text && !m_held)
                m_held = holds();
        });
}
