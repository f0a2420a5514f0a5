/*
 * Holds a digits-only national number and an upper-case region code, and derives calling code,
 * validity and example from them on each read. Both setters emit the one changed signal, so a new
 * region refreshes all three while the number stays.
 */
#include "phone/PhoneInput.h"

#include "phone/PhoneNumber.h"

#include <QVariantMap>

PhoneInput::PhoneInput(QObject* parent, const QString& isoCode)
    : QObject(parent), m_iso(isoCode.toUpper())
{
}

void PhoneInput::setNumber(const QString& text)
{
    QString digits;
    // isDigit also accepts digits of other scripts, hence the ASCII bound: "98-76a" gives "9876".
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    if (digits == m_number)
        return;
    m_number = digits;
    emit changed();
}

void PhoneInput::setIsoCode(const QString& iso)
{
    const QString upper = iso.toUpper();
    // callingCodeOf gives 0 for an unknown region, which is refused and leaves the old one in
    // place.
    if (upper == m_iso || phone::callingCodeOf(upper) == 0)
        return;
    m_iso = upper;
    emit changed();
}

QString PhoneInput::callingCode() const
{
    const int code = phone::callingCodeOf(m_iso);
    return code > 0 ? QString::number(code) : QString();
}

bool PhoneInput::isValidMobile() const
{
    return !m_number.isEmpty() && phone::isMobileNumberIn(m_number, m_iso);
}

QString PhoneInput::example() const
{
    return phone::exampleMobile(m_iso);
}

QVariantList PhoneInput::regionList() const
{
    // Built once on the first read and shared by all instances; a region with code 91 gets a label
    // ending in "(+91)".
    static const QVariantList list = [] {
        QVariantList out;
        for (const phone::Region& r : phone::regions()) {
            out.append(QVariantMap{{QStringLiteral("iso"), r.iso},
                {QStringLiteral("name"), r.name},
                {QStringLiteral("callingCode"), QString::number(r.callingCode)},
                {QStringLiteral("label"), QStringLiteral("%1 (+%2)").arg(r.name).arg(r.callingCode)}});
        }
        return out;
    }();
    return list;
}
