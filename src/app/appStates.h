#pragma once
// The two app-wide states, as QML reaches them: typed, and always those of
// the program that owns the engine (tests run several programs in one
// process, so no process-wide instance is kept).
//
//   readonly property GlobalStateController appState: AppStates.v2
//   readonly property GlobalController gc: AppStates.v1
//
// The program registers both states before its window loads, so in the
// program neither is ever null; a test host that registers only one edition's
// state sees null for the other.
#include "dynamicFiles/globalStateController.h"
#include "v1/dynamicFiles/globalController.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppHost;
class QJSEngine;
class QQmlEngine;

class AppStates : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(GlobalStateController* v2 READ v2 CONSTANT)
    Q_PROPERTY(v1::GlobalController* v1 READ v1 CONSTANT)
public:
    GlobalStateController* v2() const;
    v1::GlobalController* v1() const;

    static AppStates* create(QQmlEngine* engine, QJSEngine*);

private:
    explicit AppStates(AppHost* host, QObject* parent);
    QPointer<AppHost> m_host;
};
