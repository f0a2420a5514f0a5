#pragma once
// The four selectable themes. Each comes from one of two built-in colour
// schemes (a cyan one and a teal-green one, each with a light and a dark
// variant, comfortable density); the only change made to a base is the shadow
// colour of cards: grey on light themes, white on dark ones.
#include <QColor>
#include <QString>
#include <QVariantMap>

class Theme;

struct AppTheme {
    QString id;          // "lightTheme", "darkTheme", ...
    bool dark = false;
    QColor primary;
    QColor accent;
    QVariantMap colors;  // named colour roles ("primary", "surface", "cardShadow", ...)

    QColor color(const QString& role) const { return colors.value(role).value<QColor>(); }
    // Makes this the theme in force.
    void applyTo(Theme& theme) const;
};

class AppThemes {
public:
    AppThemes() = delete;

    static const AppTheme& lightTheme();
    static const AppTheme& darkTheme();
    static const AppTheme& anotherLightTheme();
    static const AppTheme& anotherDarkTheme();

    // The generated bases, before the card shadow is set.
    static const AppTheme& lightThemeBase();
    static const AppTheme& darkThemeBase();
    static const AppTheme& anotherLightBase();
    static const AppTheme& anotherDarkBase();
};
