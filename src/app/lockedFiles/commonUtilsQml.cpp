/*
 * Lets the views call the shared helpers by turning loosely typed QML values into the types the
 * C++ side takes, and C++ results into lists and maps QML can read. Values are sorted out here,
 * such as number or text, option value or plain object, absent or empty text, and the work itself
 * is mostly left to commonUtils. No state is kept between calls. Work that can fail after a view
 * has asked for it ends in the crash reporter, since the view gets no result to check.
 */
#include "lockedFiles/commonUtilsQml.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/projectConstants.h"

#include <QStringList>

QString CommonUtilsQml::indianPriceFormat(const QVariant& amount) const
{
    // Views hand over numbers from models as often as texts.
    switch (amount.typeId()) {
    // Number types take the numeric overload, so they are not turned into text and parsed again.
    // Other types go by their text, and null or undefined becomes a null string.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return commonUtils::indianPriceFormat(amount.toDouble());
    default:
        return commonUtils::indianPriceFormat(amount.isNull() ? QString() : amount.toString());
    }
}

double CommonUtilsQml::getDoubleParsed(const QString& text) const
{
    return commonUtils::getDoubleParsed(text);
}

QString CommonUtilsQml::getWhatsAppNumber(const QString& countryCode, const QString& number) const
{
    return commonUtils::getWhatsAppNumber(countryCode, number);
}

bool CommonUtilsQml::isValidJson(const QString& text) const
{
    return commonUtils::isValidJson(text);
}

// The exact value type is tried first. Otherwise the value is read as a map, where a missing key
// gives an empty string, so text or null yields an option with four empty fields.
SearchableDropDown CommonUtilsQml::toOption(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<SearchableDropDown>())
        return value.value<SearchableDropDown>();
    const QVariantMap map = value.toMap();
    return SearchableDropDown{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("searchKey")).toString(),
                              map.value(QStringLiteral("label")).toString(),
                              map.value(QStringLiteral("extraText")).toString()};
}

bool CommonUtilsQml::searchCompare(const QVariant& a, const QVariant& b) const
{
    return commonUtils::searchCompare(toOption(a), toOption(b));
}

bool CommonUtilsQml::searchFilter(const QVariant& option, const QVariant& typedText) const
{
    // Absent text is passed as nullopt and stays distinct from an empty text, which goes on as
    // typed.
    if (!typedText.isValid() || typedText.isNull())
        return commonUtils::searchFilter(toOption(option), std::nullopt);
    return commonUtils::searchFilter(toOption(option), typedText.toString());
}

QString CommonUtilsQml::avatarInitials(const QString& text) const
{
    QString t = text;
    // Guarantees a leading letter, so at least one word is left after the split: "" gives "X", and
    // "9 lives" becomes "x9 lives" and gives "XL".
    if (t.isEmpty() || !t.at(0).isLetter())
        t.prepend(u'x');
    const QStringList words = t.toUpper().simplified().split(QChar(u' '), Qt::SkipEmptyParts);
    if (words.size() >= 2)
        return QString(words.at(0).at(0)) + words.at(1).at(0);
    // A single word gives up to two characters: "ann" gives "AN".
    return words.value(0).left(2);
}

void CommonUtilsQml::saveXlsx(const QVariantList& rows, const QString& exportName) const
{
    QList<QVariantList> table;
    table.reserve(rows.size());
    // A row that is not a list becomes an empty row, so the rows after it keep their positions.
    for (const QVariant& row : rows)
        table.append(row.toList());
    // Runs to its end by itself and never fails.
    (void)commonUtils::saveXlsx(std::move(table), exportName);
}

void CommonUtilsQml::launchInBrowser(const QString& address) const
{
    // Caught here because an exception must not travel through the QML engine that made the call.
    try {
        UrlHelper::launchInBrowser(address);
    } catch (...) {
        crash::reporter().captureCurrentException();
    }
}

void CommonUtilsQml::changePassword() const
{
    // The view does not wait for the task; reportFailures takes it over.
    crash::reportFailures(commonUtils::changePassword());
}

QVariantList CommonConstantsQml::clipboardBase() const
{
    // Each entry becomes a map because QML reads its fields by key.
    QVariantList list;
    for (const ClipboardBase& entry : commonConstants::clipboardBase())
        list << QVariantMap{{QStringLiteral("placeholder"), entry.placeholder},
                            {QStringLiteral("description"), entry.description}};
    return list;
}

QVariantList CommonConstantsQml::strokeColors() const
{
    QVariantList list;
    for (const QColor& colour : commonConstants::strokeColors())
        list << QVariant::fromValue(colour);
    return list;
}

QString CommonConstantsQml::windowsStoreInfo() const
{
    return projectConstants::windowsStoreInfo();
}
