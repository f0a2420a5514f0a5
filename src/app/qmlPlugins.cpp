// The QML modules are static libraries: their plugins must be imported by
// every program that loads them (the client, the tests, the benchmarks).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuelvoPlatformPlugin)
Q_IMPORT_QML_PLUGIN(QuelvoAppPlugin)
#ifdef QUELVO_HAS_V1_QML
Q_IMPORT_QML_PLUGIN(QuelvoV1Plugin)
#endif
