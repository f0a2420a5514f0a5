// main() of every test program.
//   <program> <source> [<source> ...] [-- <QtTest or GoogleTest arguments>]
// Runs the QtTest classes registered from the named sources (file names
// without folder and extension), then the GoogleTest cases defined in them.
#include "TestMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QtTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testmain {
namespace {

// A registered class is kept as a factory, not an object, so that the test is constructed after
// the application exists.
struct Entry {
    QString source;
    const char* name;
    AppKind kind;
    QObject* (*make)();
};

std::vector<Entry>& entries()
{
    // Built on the first call, so registrations made during static initialisation find it ready
    // whatever order the sources are initialised in.
    static std::vector<Entry> all;
    return all;
}

// Drops the folder and the last extension only: "tests/utils/test_a.cpp" gives "test_a", while
// "a.b.cpp" gives "a.b".
QString sourceName(const char* file) { return QFileInfo(QString::fromUtf8(file)).completeBaseName(); }

} // namespace

bool registerClass(const char* file, const char* name, AppKind kind, QObject* (*make)())
{
    // The returned true merely lets a static constant's initialiser make this call.
    entries().push_back({sourceName(file), name, kind, make});
    return true;
}

} // namespace testmain

int main(int argc, char* argv[])
{
    QSet<QString> sources;
    // Both frameworks expect the program name as the first argument.
    std::vector<char*> passOn{argv[0]};
    bool afterDashes = false;
    for (int i = 1; i < argc; ++i) {
        if (afterDashes)
            passOn.push_back(argv[i]);
        else if (std::string(argv[i]) == "--")
            afterDashes = true;
        else
            sources.insert(QString::fromUtf8(argv[i]));
    }
    if (sources.isEmpty()) {
        fprintf(stderr, "usage: %s <test source> [...] [-- arguments]\n", argv[0]);
        return 2;
    }

    // Pointers into the registry stay valid because registration has ended by the time main()
    // runs.
    std::vector<const testmain::Entry*> classes;
    bool gui = false;
    for (const auto& e : testmain::entries()) {
        if (sources.contains(e.source)) {
            classes.push_back(&e);
            gui = gui || e.kind == testmain::AppKind::Gui;
        }
    }

    int status = 0;
    if (!classes.empty()) {
        // Declared before `app`, since Qt keeps a reference to the count for the application's
        // whole life.
        int appArgc = int(passOn.size());
        // The selected classes share one application, so a single Gui class gives the Core ones a
        // QApplication too.
        std::unique_ptr<QCoreApplication> app;
        if (gui)
            app = std::make_unique<QApplication>(appArgc, passOn.data());
        else
            app = std::make_unique<QCoreApplication>(appArgc, passOn.data());
        app->setAttribute(Qt::AA_Use96Dpi, true);
        for (const auto* e : classes) {
            std::unique_ptr<QObject> test(e->make());
            // OR keeps a failure of an earlier class when later ones pass.
            status |= QTest::qExec(test.get(), int(passOn.size()), passOn.data());
        }
    }

    // GoogleTest cases of the named sources, chosen by the file they are defined in.
    std::string filter;
    const auto* unit = testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto* info = suite->GetTestInfo(t);
            // Entries are joined by colons into GoogleTest's filter form, such as
            // "Links.PhoneCallAddress:StrokeColors.FourPenColoursByIndex".
            if (sources.contains(testmain::sourceName(info->file())))
                filter += std::string(filter.empty() ? "" : ":") + suite->name() + "." + info->name();
        }
    }
    if (!filter.empty()) {
        int gArgc = int(passOn.size());
        testing::InitGoogleTest(&gArgc, passOn.data());
        // Replaces only the default filter, so one given after "--" is kept.
        if (GTEST_FLAG_GET(filter) == "*")
            GTEST_FLAG_SET(filter, filter);
        status |= RUN_ALL_TESTS();
    } else if (classes.empty()) {
        fprintf(stderr, "no tests are defined in the named sources\n");
        return 2;
    }
    return status;
}
