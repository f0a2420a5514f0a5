// Form cell: a text field; three to a row from 596, six from 897.
import QtQuick

FormCell {
    mediumSpan: 4
    largeSpan: 2
}
