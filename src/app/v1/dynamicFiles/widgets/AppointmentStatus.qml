import QtQuick
import QtQuick.Controls
import Quelvo.Platform
import Quelvo.V1

// The short label of a visit's entry type ("App", "Case-App", "T-OPD",
// "Repeat", "Old"), for a primary-coloured badge.
Label {
    property string entryType
    readonly property var roles: Theme.colors
    objectName: "appointmentStatus"
    text: ShownText.cut(DynamicUtils.appointmentStatusLabel(entryType))
    font.pixelSize: 10
    color: roles.onPrimary || "white"
}
