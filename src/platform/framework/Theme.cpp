/*
 * Holds the dark flag, two main colours and a map of colours by role, with one signal for all
 * changes. QML gets the host's instance, or without a host a new one parented to the engine.
 */
#include "framework/Theme.h"
#include "framework/AppHost.h"

#include <QJSEngine>
#include <QQmlEngine>

// Material's own defaults until the application applies its theme.
Theme::Theme(QObject* parent) : QObject(parent), m_primary("#3F51B5"), m_accent("#E91E63") {}

Theme* Theme::create(QQmlEngine* engine, QJSEngine*)
{
    if (AppHost* host = AppHost::of(engine)) {
        QJSEngine::setObjectOwnership(&host->theme(), QJSEngine::CppOwnership);
        return &host->theme();
    }
    return new Theme(engine);
}

void Theme::apply(bool dark, const QColor& primary, const QColor& accent, const QVariantMap& colors)
{
    m_dark = dark;
    m_primary = primary;
    m_accent = accent;
    m_colors = colors;
    emit changed();
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}

QColor Theme::color(const QString& role, const QColor& fallback) const
{
    const QVariant v = m_colors.value(role);
    // A missing role or a value that is no colour gives an invalid QColor, hence the fallback.
    const QColor c = v.value<QColor>();
    return c.isValid() ? c : fallback;
}
