#pragma once
// commonUtils and commonConstants for the views, under the same member names.
#include "lockedFiles/searchableDropDown.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CommonUtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonUtils)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString indianPriceFormat(const QVariant& amount) const;
    Q_INVOKABLE double getDoubleParsed(const QString& text) const;
    Q_INVOKABLE QString getWhatsAppNumber(const QString& countryCode, const QString& number) const;
    Q_INVOKABLE bool isValidJson(const QString& text) const;
    // Options may come as searchableDropDown values or as plain objects with
    // the same keys; anything else counts as an empty option. (Qt 6.4 cannot
    // turn a plain object into a value type on the way into C++.)
    Q_INVOKABLE bool searchCompare(const QVariant& a, const QVariant& b) const;
    // An undefined or null typed text counts as absent.
    Q_INVOKABLE bool searchFilter(const QVariant& option, const QVariant& typedText) const;
    // The letters of the letter avatar: "x" in front of a text that does not
    // begin with a letter, upper case, then the first letters of the first two
    // words (or the first two of a single word).
    Q_INVOKABLE QString avatarInitials(const QString& text) const;
    // The spreadsheet export (commonUtils::saveXlsx): rows as lists of cell values.
    Q_INVOKABLE void saveXlsx(const QVariantList& rows, const QString& exportName) const;
    // UrlHelper::launchInBrowser; an address that cannot be opened is
    // reported to the crash reporter, as any failure no caller catches.
    Q_INVOKABLE void launchInBrowser(const QString& address) const;
    // The "Update" of the change-password sheet (commonUtils::changePassword).
    Q_INVOKABLE void changePassword() const;

    static SearchableDropDown toOption(const QVariant& value);
};

class CommonConstantsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonConstants)
    QML_SINGLETON
    // [{placeholder, description}], in order.
    Q_PROPERTY(QVariantList clipboardBase READ clipboardBase CONSTANT)
    Q_PROPERTY(QVariantList strokeColors READ strokeColors CONSTANT)
    // projectConstants::windowsStoreInfo: where new builds are downloaded from.
    Q_PROPERTY(QString windowsStoreInfo READ windowsStoreInfo CONSTANT)
public:
    using QObject::QObject;
    QVariantList clipboardBase() const;
    QVariantList strokeColors() const;
    QString windowsStoreInfo() const;
};
