#pragma once
// dynamicUtils for the views (singleton `V2DynamicUtils`), under the same names.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DynamicUtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(V2DynamicUtils)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE bool summaryRowShown(const QString& title, double amount) const;
    Q_INVOKABLE QString summarySign(const QString& symbol) const;
    Q_INVOKABLE QString summaryAmountTone(double amount, bool isBalance) const;
    // The amount in the money format.
    Q_INVOKABLE QString summaryAmount(double amount) const;
    Q_INVOKABLE QString formatSlotRange(const QString& slotId) const;
    Q_INVOKABLE bool checkOverlappingSlots(const QVariantList& windows) const;
    // The upload actions: `controller` is the screen's controller (see lockedFiles/consultUploads.h).
    Q_INVOKABLE void uploadMultipleImage(QObject* controller) const;
    Q_INVOKABLE void uploadWriting(QObject* controller, const QByteArray& pngBytes) const;
};
