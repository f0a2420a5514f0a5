#pragma once
// The value of an international phone-number field: the national number as
// typed and the region chosen in its country selector. Controllers own one per
// field and read it when they send; the field control edits it.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PhoneInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the screen's controller")
    // Digits only; anything else typed or pasted is dropped.
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY changed)
    Q_PROPERTY(QString isoCode READ isoCode WRITE setIsoCode NOTIFY changed)
    // The calling code of the region, digits without "+" ("91").
    Q_PROPERTY(QString callingCode READ callingCode NOTIFY changed)
    // True when the number is a valid mobile number of the region.
    Q_PROPERTY(bool isValidMobile READ isValidMobile NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    // A sample mobile number of the region, for the hint.
    Q_PROPERTY(QString example READ example NOTIFY changed)
    // [{iso, name, callingCode, label}] of every region, by name.
    Q_PROPERTY(QVariantList regionList READ regionList CONSTANT)
public:
    explicit PhoneInput(QObject* parent = nullptr, const QString& isoCode = QStringLiteral("IN"));

    QString number() const { return m_number; }
    void setNumber(const QString& text);
    QString isoCode() const { return m_iso; }
    void setIsoCode(const QString& iso);
    QString callingCode() const;
    bool isValidMobile() const;
    bool isEmpty() const { return m_number.isEmpty(); }
    QString example() const;
    QVariantList regionList() const;

signals:
    void changed();

private:
    QString m_number;
    QString m_iso;
};
