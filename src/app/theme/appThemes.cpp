/*
 * Turns four built-in colour schemes into the base themes and the selectable themes derived from
 * them. generate expands a Scheme of colour strings into an AppTheme with a map of named roles,
 * and withCardShadow copies a base under a new id with another card shadow. Each accessor builds
 * its theme on the first call and returns the same object afterwards; a derived accessor calls its
 * base accessor, so the base exists before it is copied.
 */
#include "theme/appThemes.h"

#include "framework/Theme.h"

namespace {

// The constants below fill this struct by position, so the member order is part of their meaning:
// moving a member gives its colours to another role without a compile error. In cyanLight, for
// example, "#4A6267" is secondary because it is the fifth value and secondary the fifth member.
struct Scheme {
    const char* primary;
    const char* onPrimary;
    const char* primaryContainer;
    const char* onPrimaryContainer;
    const char* secondary;
    const char* onSecondary;
    const char* secondaryContainer;
    const char* onSecondaryContainer;
    const char* tertiary;
    const char* onTertiary;
    const char* tertiaryContainer;
    const char* onTertiaryContainer;
    const char* error;
    const char* onError;
    const char* errorContainer;
    const char* onErrorContainer;
    const char* background;
    const char* onBackground;
    const char* surface;
    const char* onSurface;
    const char* surfaceVariant;
    const char* onSurfaceVariant;
    const char* outline;
    const char* outlineVariant;
    const char* shadow;
    const char* inverseSurface;
    const char* onInverseSurface;
    const char* inversePrimary;
};

// Material 3 tonal palettes: cyan and teal-green, each light and dark.
constexpr Scheme cyanLight{"#006874", "#FFFFFF", "#97F0FF", "#001F24", "#4A6267", "#FFFFFF", "#CDE7EC",
    "#051F23", "#525E7D", "#FFFFFF", "#DAE2FF", "#0E1B37", "#BA1A1A", "#FFFFFF", "#FFDAD6", "#410002",
    "#FAFDFD", "#191C1D", "#FAFDFD", "#191C1D", "#DBE4E6", "#3F484A", "#6F797A", "#BFC8CA", "#000000",
    "#2E3132", "#EFF1F1", "#4FD8EB"};
// Light and dark variants mirror each other in the primary colour: "#4FD8EB" is primary here and
// inversePrimary in cyanLight, and "#006874" the reverse.
constexpr Scheme cyanDark{"#4FD8EB", "#00363D", "#004F58", "#97F0FF", "#B1CBD0", "#1C3438", "#334B4F",
    "#CDE7EC", "#BAC6EA", "#24304D", "#3B4664", "#DAE2FF", "#FFB4AB", "#690005", "#93000A", "#FFDAD6",
    "#191C1D", "#E1E3E3", "#191C1D", "#E1E3E3", "#3F484A", "#BFC8CA", "#899294", "#3F484A", "#000000",
    "#E1E3E3", "#191C1D", "#006874"};
constexpr Scheme tealLight{"#006A60", "#FFFFFF", "#74F8E5", "#00201C", "#4A635F", "#FFFFFF", "#CCE8E2",
    "#05201C", "#456179", "#FFFFFF", "#CCE5FF", "#001E31", "#BA1A1A", "#FFFFFF", "#FFDAD6", "#410002",
    "#FAFDFB", "#191C1C", "#FAFDFB", "#191C1C", "#DAE5E1", "#3F4947", "#6F7977", "#BEC9C5", "#000000",
    "#2D3130", "#EFF1EF", "#53DBC9"};
constexpr Scheme tealDark{"#53DBC9", "#003731", "#005048", "#74F8E5", "#B1CCC6", "#1C3531", "#334B47",
    "#CCE8E2", "#ADCAE6", "#153349", "#2D4961", "#CCE5FF", "#FFB4AB", "#690005", "#93000A", "#FFDAD6",
    "#191C1C", "#E0E3E1", "#191C1C", "#E0E3E1", "#3F4947", "#BEC9C5", "#899390", "#3F4947", "#000000",
    "#E0E3E1", "#191C1C", "#006A60"};

// dark is only recorded and does not choose any colour, so the caller has to pass the flag that
// fits the scheme.
AppTheme generate(const QString& id, const Scheme& s, bool dark)
{
    AppTheme t;
    t.id = id;
    t.dark = dark;
    t.primary = QColor(s.primary);
    // Material 3 draws selected and focused controls in the primary colour.
    t.accent = QColor(s.primary);
    // Scheme values reach the map only through this list, so a new Scheme member needs a row here
    // too. For a role without a row, AppTheme::color returns an invalid QColor.
    const std::pair<const char*, const char*> roles[] = {
        {"primary", s.primary},
        {"onPrimary", s.onPrimary},
        {"primaryContainer", s.primaryContainer},
        {"onPrimaryContainer", s.onPrimaryContainer},
        {"secondary", s.secondary},
        {"onSecondary", s.onSecondary},
        {"secondaryContainer", s.secondaryContainer},
        {"onSecondaryContainer", s.onSecondaryContainer},
        {"tertiary", s.tertiary},
        {"onTertiary", s.onTertiary},
        {"tertiaryContainer", s.tertiaryContainer},
        {"onTertiaryContainer", s.onTertiaryContainer},
        {"error", s.error},
        {"onError", s.onError},
        {"errorContainer", s.errorContainer},
        {"onErrorContainer", s.onErrorContainer},
        {"background", s.background},
        {"onBackground", s.onBackground},
        {"surface", s.surface},
        {"onSurface", s.onSurface},
        {"surfaceVariant", s.surfaceVariant},
        {"onSurfaceVariant", s.onSurfaceVariant},
        {"outline", s.outline},
        {"outlineVariant", s.outlineVariant},
        {"shadow", s.shadow},
        {"inverseSurface", s.inverseSurface},
        {"onInverseSurface", s.onInverseSurface},
        {"inversePrimary", s.inversePrimary},
        // The generator's card shadow is the scheme's shadow colour.
        {"cardShadow", s.shadow},
    };
    for (const auto& [name, value] : roles)
        t.colors.insert(QString::fromLatin1(name), QColor(value));
    return t;
}

// base is taken by value, so the changes below touch a copy and the shared base theme keeps its id
// and colours.
AppTheme withCardShadow(AppTheme base, const QString& id, const QColor& shadow)
{
    base.id = id;
    // Replaces the value that generate stored under this key. For lightTheme, cardShadow goes from
    // #000000 to #9E9E9E while the shadow role stays #000000.
    base.colors.insert(QStringLiteral("cardShadow"), shadow);
    return base;
}

// Both colours are read when a derived theme is first built, so that first call has to come after
// the static initialisation of this source file.
const QColor grey("#9E9E9E");
const QColor white("#FFFFFF");

} // namespace

void AppTheme::applyTo(Theme& theme) const
{
    theme.apply(dark, primary, accent, colors);
}

const AppTheme& AppThemes::lightThemeBase()
{
    static const AppTheme t = generate(QStringLiteral("lightThemeBase"), cyanLight, false);
    return t;
}

const AppTheme& AppThemes::darkThemeBase()
{
    static const AppTheme t = generate(QStringLiteral("darkThemeBase"), cyanDark, true);
    return t;
}

const AppTheme& AppThemes::anotherLightBase()
{
    static const AppTheme t = generate(QStringLiteral("anotherLightBase"), tealLight, false);
    return t;
}

const AppTheme& AppThemes::anotherDarkBase()
{
    static const AppTheme t = generate(QStringLiteral("anotherDarkBase"), tealDark, true);
    return t;
}

const AppTheme& AppThemes::lightTheme()
{
    static const AppTheme t = withCardShadow(lightThemeBase(), QStringLiteral("lightTheme"), grey);
    return t;
}

const AppTheme& AppThemes::darkTheme()
{
    static const AppTheme t = withCardShadow(darkThemeBase(), QStringLiteral("darkTheme"), white);
    return t;
}

const AppTheme& AppThemes::anotherLightTheme()
{
    static const AppTheme t = withCardShadow(anotherLightBase(), QStringLiteral("anotherLightTheme"), grey);
    return t;
}

const AppTheme& AppThemes::anotherDarkTheme()
{
    static const AppTheme t = withCardShadow(anotherDarkBase(), QStringLiteral("anotherDarkTheme"), white);
    return t;
}
