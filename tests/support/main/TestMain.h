#pragma once
// The tests of one folder share one program. Each test source registers its
// QtTest class here instead of defining main(); ctest runs the program with
// the names of the sources that make up one test, and only those run.
class QObject;

namespace testmain {

enum class AppKind { Gui, Core };

bool registerClass(const char* file, const char* name, AppKind kind, QObject* (*make)());

} // namespace testmain

// In place of QTEST_MAIN: the class runs under a QApplication.
#define QUELVO_TEST_MAIN(Class)                                                              \
    static const bool quelvoTestRegistered_##Class = testmain::registerClass(                \
        __FILE__, #Class, testmain::AppKind::Gui, []() -> QObject* { return new Class; });
// In place of QTEST_GUILESS_MAIN: the class runs under a QCoreApplication.
#define QUELVO_TEST_GUILESS_MAIN(Class)                                                      \
    static const bool quelvoTestRegistered_##Class = testmain::registerClass(                \
        __FILE__, #Class, testmain::AppKind::Core, []() -> QObject* { return new Class; });
