// Form cell: a decorated field (drop-down, date picker, radio group); four to a row from 897.
import QtQuick

FormCell {
    mediumSpan: 6
    largeSpan: 3
}
