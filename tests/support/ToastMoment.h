#pragma once
// What held at the moment a toast first showed. A toast that must follow the
// service's answer is checked so: the answer may already be in when the
// test looks, so a later look proves nothing.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ToastCenter;

class ToastMoment {
public:
    ToastMoment(ToastCenter& toasts, QString text, std::function<bool()> holds);
    // Empty until a toast with the text showed; then what `holds` said at its
    // first showing.
    std::optional<bool> heldAtShow() const { return m_held; }

private:
    QObject m_guard;
    std::optional<bool> m_held;
};
