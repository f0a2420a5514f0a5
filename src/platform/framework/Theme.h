#pragma once
// The theme in force, switchable at run time. QML binds the window's Material
// attributes to it (Main.qml) and reads further named colour roles from
// `colors` (bindings follow a switch):
//
//   Material.theme: Theme.dark ? Material.Dark : Material.Light
//   readonly property var roles: Theme.colors
//   color: roles.secondaryContainer || Material.accent
//
// C++: host.theme().apply(true, "#006874", "#4A6267", {{"error", "#BA1A1A"}});
#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed)
public:
    // No default argument: a default-constructible singleton would be made by
    // QML itself instead of coming from create().
    explicit Theme(QObject* parent);

    bool dark() const { return m_dark; }
    QColor primary() const { return m_primary; }
    QColor accent() const { return m_accent; }
    // Further colour roles by name ("secondary", "error", "shadow", ...).
    QVariantMap colors() const { return m_colors; }

    // Switches the whole theme at once (one change signal).
    void apply(bool dark, const QColor& primary, const QColor& accent, const QVariantMap& colors = {});
    Q_INVOKABLE void setDark(bool dark);
    // A named role, or `fallback` when the theme has none (C++ side).
    QColor color(const QString& role, const QColor& fallback = {}) const;

    static Theme* create(QQmlEngine* engine, QJSEngine*);

signals:
    void changed();

private:
    bool m_dark = false;
    QColor m_primary;
    QColor m_accent;
    QVariantMap m_colors;
};
