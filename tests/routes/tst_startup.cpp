// Start-up: defaults of both containers on an empty and on a used profile,
// the application's first route, theme, locale and translations, the themes
// and their switching, the crash reporter's settings, and a container that
// cannot be opened.
#include "AppFixture.h"
#include "crash/CrashReporter.h"
#include "lockedFiles/appSettings.h"
#include "storage/Container.h"
#include "theme/appThemes.h"
#include "theme/themeService.h"
#include "theme/translationMeta.h"
#include "v1/dynamicFiles/globalController.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A container's file as the disk holds it.
QJsonObject onDisk(const QTemporaryDir& dir, const QString& name)
{
    // A file that cannot be opened gives an empty object, and so does content that is not a JSON
    // object, so the comparisons below fail instead of crashing.
    QFile f(dir.filePath(name + ".json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Passed as the last argument, this picks the style container; the reads and writes without it go
// to the main one.
const QString style = StorageHelper::styleStoreName;

} // namespace

class TstStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test, also after one that a failed QVERIFY left early, so no
    // container stays open for the next test.
    void cleanup() { StorageHelper::close(); }

    void firstStartOnAnEmptyProfile()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::openStorage(dir));
        AppStartup::writeDefaults();
        QVERIFY(!AppStartup::readSecondLanguage());
        {
            // The block destroys the driver before the containers close, so the files are read
            // only after the program has ended.
            auto d = fixture::start(AppStartup::readSecondLanguage());
            QVERIFY(d->isRunning());
            QCOMPARE(d->router().currentRoute(), QStringLiteral("/splash"));
            QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
            // A key without a translation comes back unchanged, as "hello", so the capital letter
            // proves that the English texts are loaded.
            QCOMPARE(QCoreApplication::translate("", "hello"), QStringLiteral("Hello"));
            QCOMPARE(d->host().theme().primary(), AppThemes::lightTheme().primary);
            QVERIFY(!d->host().theme().dark());
            QVERIFY(d->host().locator().find<v1::GlobalController>());
            QVERIFY(d->host().locator().find<GlobalStateController>());
            // Names the table lacks open the splash.
            d->open("/v2-dashboard-typo");
            QCOMPARE(d->router().currentRoute(), QStringLiteral("/splash"));
            QUELVO_VERIFY_NO_WARNINGS(*d);
        }
        StorageHelper::close();  // everything reaches the disk
        const QJsonObject styleFile = onDisk(dir, style);
        // A key added to the style defaults breaks both this count and the comparison below, which
        // also pins each value.
        QCOMPARE(styleFile.keys().size(), 5);
        QCOMPARE(styleFile, (QJsonObject{{"selectedTheme", 0}, {"isDarkMode", false}, {"isSecondLanguage", false},
                                {"showDesktopSideBar", true}, {"isFirstLaunch", false}}));
        // Comparing the whole object also shows that a start without a sign-in leaves no token or
        // other extra key here.
        QCOMPARE(onDisk(dir, StorageHelper::mainStoreName),
            (QJsonObject{{"strokeColor", 0}, {"isAdditionalSearchVisible", true},
                {"additionalSearchPattern", "memberContact"}, {"additionalSearchPatternV2", "contact.number"}}));
    }

    void laterStartKeepsStyleChoicesAndResetsDataPreferences()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::openStorage(dir));
        // The four style values are the opposite of, or differ from, what an empty profile gets (3
        // against 0, true against false), so a kept choice cannot be mistaken for a rewritten
        // default.
        StorageHelper::write("selectedTheme", 3, style);
        StorageHelper::write("isDarkMode", true, style);
        StorageHelper::write("showDesktopSideBar", false, style);
        StorageHelper::write("isSecondLanguage", true, style);
        // These three must be overwritten: 4 becomes 0, false becomes true and "patientName"
        // becomes "contact.number". The token must survive, which shows that the reset touches
        // single keys and does not empty the container.
        StorageHelper::write("strokeColor", 4);
        StorageHelper::write("isAdditionalSearchVisible", false);
        StorageHelper::write("additionalSearchPatternV2", "patientName");
        StorageHelper::write("token", "a.b.c");
        // Closing and opening again makes the values below come from the files, as they would in a
        // later run.
        StorageHelper::close();

        QVERIFY(fixture::openStorage(dir));
        AppStartup::writeDefaults();
        // The expected values are optionals, so a missing key, which holds no value, cannot pass
        // for a stored 0 or false.
        QCOMPARE(StorageHelper::readWhole("selectedTheme", style), std::optional<qint64>(3));
        QCOMPARE(StorageHelper::readBool("isDarkMode", style), std::optional<bool>(true));
        QCOMPARE(StorageHelper::readBool("showDesktopSideBar", style), std::optional<bool>(false));
        // The test did not write this key, so its value comes from writeDefaults.
        QCOMPARE(StorageHelper::readBool("isFirstLaunch", style), std::optional<bool>(false));
        QCOMPARE(StorageHelper::readWhole("strokeColor"), std::optional<qint64>(0));
        QCOMPARE(StorageHelper::readBool("isAdditionalSearchVisible"), std::optional<bool>(true));
        QCOMPARE(StorageHelper::readText("additionalSearchPatternV2"), std::optional<QString>("contact.number"));
        QCOMPARE(StorageHelper::readText("token"), std::optional<QString>("a.b.c"));

        // The second language comes in at start; the stored theme comes with
        // the splash.
        QVERIFY(AppStartup::readSecondLanguage());
        auto d = fixture::start(true);
        QVERIFY(d->isRunning());
        QCOMPARE(QLocale().name(), QStringLiteral("hi_IN"));
        QCOMPARE(QCoreApplication::translate("", "hello"), QStringLiteral("नमस्कार"));
        // The theme is polled for because it arrives while the event loop runs, after start has
        // returned; the primary colour can then be compared at once.
        QTRY_VERIFY(d->host().theme().dark());
        // Stored index 3 is the fourth theme, counting from 0; the default index 0 would give the
        // primary of lightTheme.
        QCOMPARE(d->host().theme().primary(), AppThemes::anotherDarkTheme().primary);
        QCOMPARE(StorageHelper::readBool("isSecondLanguage", style), std::optional<bool>(true));
        QUELVO_VERIFY_NO_WARNINGS(*d);
        // The first program must be gone before the second starts, so that the two never run side
        // by side in one process.
        d.reset();
        // The next start in English.
        auto e = fixture::start(false);
        QCOMPARE(QCoreApplication::translate("", "hello"), QStringLiteral("Hello"));
    }

    void aContainerThatCannotBeOpenedStopsTheStart()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath("not-a-folder");
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A plain file now occupies the path, so no folder can be made there and neither container
        // can be opened.
        f.close();
        QString error;
        StorageHelper::close();
        // An expected message that never comes fails the test, so both containers have to be
        // tried: the failure of one must not keep the other from being reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open container zorvBaseStore05"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open container zorvikStyleStore05"));
        QVERIFY(!AppStartup::openContainers(blocked, &error));
        QVERIFY(!error.isEmpty());
    }

    void themesInOrderWithTheirModesAndCardShadows()
    {
        const ThemeService service;
        QCOMPARE(service.themes().size(), 4);
        const struct {
            const AppTheme* theme;
            const AppTheme* base;
            const char* mode;
            const char* shadow;
        } expected[] = {
            {&AppThemes::lightTheme(), &AppThemes::lightThemeBase(), "LIGHT", "#9e9e9e"},
            {&AppThemes::darkTheme(), &AppThemes::darkThemeBase(), "DARK", "#ffffff"},
            {&AppThemes::anotherLightTheme(), &AppThemes::anotherLightBase(), "LIGHT", "#9e9e9e"},
            {&AppThemes::anotherDarkTheme(), &AppThemes::anotherDarkBase(), "DARK", "#ffffff"},
        };
        for (int i = 0; i < 4; ++i) {
            const auto& e = expected[i];
            // Pointers are compared here, so the list has to refer to the very theme objects of
            // AppThemes, not to equal copies.
            QCOMPARE(service.themes().at(i).name, e.theme);
            QCOMPARE(service.themes().at(i).mode, QString(e.mode));
            QCOMPARE(e.theme->dark, QString(e.mode) == "DARK");
            // QColor::name() gives #rrggbb without the alpha, so a half-transparent white would
            // also read as #ffffff here.
            QCOMPARE(e.theme->color("cardShadow").name(), QString(e.shadow));
            // Nothing else differs from the generated base.
            QVariantMap rest = e.theme->colors;
            // Both maps are copies, so removing the shadow leaves the shared themes as they are.
            // It goes from both sides because the base may hold a shadow of its own, and removing
            // an absent key does nothing.
            QVariantMap base = e.base->colors;
            rest.remove("cardShadow");
            base.remove("cardShadow");
            QCOMPARE(rest, base);
            QCOMPARE(e.theme->primary, e.base->primary);
        }
        // The two schemes differ; light and dark of one scheme share nothing but their hue.
        QVERIFY(AppThemes::lightTheme().primary != AppThemes::anotherLightTheme().primary);
        QVERIFY(AppThemes::lightTheme().color("surface") != AppThemes::darkTheme().color("surface"));
    }

    void switchingThemeStoresItsIndexAndMode()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::openStorage(dir));
        AppStartup::writeDefaults();
        auto d = fixture::start();
        QVERIFY(d->isRunning());
        // The reference belongs to the driver's host and must not be used after d.reset() below.
        Theme& theme = d->host().theme();

        const struct {
            int index;
            bool dark;
            const AppTheme* applied;
        } steps[] = {{1, true, &AppThemes::darkTheme()}, {2, false, &AppThemes::anotherLightTheme()},
            {3, true, &AppThemes::anotherDarkTheme()}, {0, false, &AppThemes::lightTheme()}};
        // Starting at 1 and ending at 0 makes each step change both the index and the mode: dark
        // goes from false to true, false, true, false.
        for (const auto& s : steps) {
            // A new service object each time shows that the choice lives in the running program's
            // theme and the style container, not in the service. The checks follow without a wait,
            // so the change has to be immediate.
            ThemeService().changeThemeMode(s.index);
            QCOMPARE(theme.dark(), s.dark);
            QCOMPARE(theme.primary(), s.applied->primary);
            QCOMPARE(theme.color("cardShadow"), s.applied->color("cardShadow"));
            QCOMPARE(StorageHelper::readWhole("selectedTheme", style), std::optional<qint64>(s.index));
            QCOMPARE(StorageHelper::readBool("isDarkMode", style), std::optional<bool>(s.dark));
        }
        // The window follows the theme.
        ThemeService().changeThemeMode(3);
        // Lets the window take up the new colours first, so that a QML warning caused by the
        // switch is logged before the check.
        d->settle();
        QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        StorageHelper::close();
        // A missing key would read as 0 and false, which is why the last theme applied is the dark
        // one at index 3.
        QCOMPARE(onDisk(dir, style).value("selectedTheme").toInt(), 3);
        QCOMPARE(onDisk(dir, style).value("isDarkMode").toBool(), true);

        // An index outside the list changes nothing.
        QVERIFY(fixture::openStorage(dir));
        // The valid indexes are 0 to 3. No program runs at this point, so the stored index alone
        // shows that 7 was refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no theme 7"));
        ThemeService().changeThemeMode(7);
        QCOMPARE(StorageHelper::readWhole("selectedTheme", style), std::optional<qint64>(3));
    }

    void crashReporterTakesTheBuildSettings()
    {
        AppSettings settings = AppSettings::current();
        settings.crashEndpoint.clear();
        AppSettings::override(settings);
        AppStartup::initializeSentry();
        QVERIFY(crash::reporter().options().endpoint.isEmpty());
        QCOMPARE(crash::reporter().options().maxBreadcrumbs, 50);
        QCOMPARE(crash::reporter().options().errorSampleRate, 1.0);
        QCOMPARE(crash::reporter().options().tracesSampleRate, 0.1);

        settings.crashEndpoint = QStringLiteral("https://reports.example.test/api/1/store/");
        AppSettings::override(settings);
        // A second call has to replace the options of the first, so the empty endpoint gives way
        // to the new one.
        AppStartup::initializeSentry();
        QCOMPARE(crash::reporter().options().endpoint, QUrl(settings.crashEndpoint));
        // The override and the reporter's options outlive this test, and cleanup() only closes the
        // containers. The reset comes first because initializeSentry reads the settings in force
        // when it is called.
        AppSettings::reset();
        AppStartup::initializeSentry();
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstStartup)
#include "tst_startup.moc"
