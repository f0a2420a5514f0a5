#pragma once
// One option of a searchable drop-down (medicines, potencies, staff, ...).
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct SearchableDropDown {
    Q_GADGET
    QML_VALUE_TYPE(searchableDropDown)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString searchKey MEMBER searchKey)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString extraText MEMBER extraText)
public:
    QString id;        // the option's value: a record "_id", or the text itself
    QString searchKey; // what a search is matched against (lower case)
    QString label;     // shown for the option
    QString extraText; // second line in the pop-up list; "" for none

    friend bool operator==(const SearchableDropDown&, const SearchableDropDown&) = default;
};
