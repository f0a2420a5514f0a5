#pragma once
// The session and progress-button members of commonUtils for the views
// (singleton `CommonSession`), under the same names.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class CommonSessionQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonSession)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void prepareButtonState(const QString& state) const;
    Q_INVOKABLE void apiFailButtonWork() const;
    Q_INVOKABLE void serverLogoutAction(const QString& side) const;
    Q_INVOKABLE void confirmReloadApplication() const;
    Q_INVOKABLE void reloadApplication() const;
};
