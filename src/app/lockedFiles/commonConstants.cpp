/*
 * Holds the placeholder table and the pen colours, each list built on first call and then handed
 * out by reference for the life of the program.
 */
#include "lockedFiles/commonConstants.h"

const QList<ClipboardBase>& commonConstants::clipboardBase()
{
    // The position of a row matters: commonUtils::fillTextTemplate picks its value by the row's
    // index, so a row added or moved here needs the same change in its values array.
    static const QList<ClipboardBase> table{
        {QStringLiteral("[REGISTRATION_NUMBER]"), QStringLiteral("To add patient registration number")},
        {QStringLiteral("[PATIENT_FULL_NAME]"), QStringLiteral("To add patient full name")},
        {QStringLiteral("[PATIENT_FULL_NAME_WITH_FAVOUR_NAME]"),
         QStringLiteral("To add patient full name along with favour name")},
        {QStringLiteral("[PATIENT_CONTACT]"), QStringLiteral("To add patient contact number")},
        {QStringLiteral("[PATIENT_AGE]"), QStringLiteral("To add patient age")},
        {QStringLiteral("[PATIENT_ADDRESS]"), QStringLiteral("To add patient address")},
        {QStringLiteral("[PATIENT_TEHSIL]"), QStringLiteral("To add patient address tehsil")},
        {QStringLiteral("[PATIENT_DISTRICT]"), QStringLiteral("To add patient address district")},
        {QStringLiteral("[TODAY_DATE]"), QStringLiteral("To add today's date")},
    };
    return table;
}

const QList<QColor>& commonConstants::strokeColors()
{
    static const QList<QColor> colors{
        QColor(0x00, 0x00, 0x00),
        QColor(0x23, 0x5D, 0xD9),
        QColor(0x4D, 0xB4, 0x24),
        QColor(0xE4, 0x4D, 0x31),
    };
    return colors;
}

QColor commonConstants::strokeColor(int index)
{
    const QList<QColor>& colors = strokeColors();
    // Indexes 0 to 3 pick their own colour; -1 or 4 falls back to the first, black.
    return (index >= 0 && index < colors.size()) ? colors.at(index) : colors.first();
}
