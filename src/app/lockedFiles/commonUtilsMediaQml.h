#pragma once
// The media members of commonUtils for the views (singleton `CommonMedia`),
// under the same names.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class CommonMediaQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonMedia)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString prepareMediaPath(const QString& folder, const QString& fileName) const;
};
