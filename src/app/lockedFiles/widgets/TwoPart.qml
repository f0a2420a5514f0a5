// Form cell: any view; two to a row from 596.
import QtQuick

FormCell {
    mediumSpan: 6
    largeSpan: 6
}
