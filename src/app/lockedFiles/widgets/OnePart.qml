// Form cell: any view; fills the row at every width.
import QtQuick

FormCell {
    mediumSpan: 12
    largeSpan: 12
}
