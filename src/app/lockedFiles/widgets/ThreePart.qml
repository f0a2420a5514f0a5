// Form cell: any view; two to a row from 596, three from 897.
import QtQuick

FormCell {
    mediumSpan: 6
    largeSpan: 4
}
