import QtQuick
import QtQuick.Layouts
import Quelvo.Platform

// The submit button of a sign-in screen: the shared progress button, 45 high
// and as wide as the column, 35 below what precedes it; on a short window
// (`compact`) the gap closes to the column's own spacing and a little more,
// so that the form and its button fit above the footer.
RmButton {
    property bool compact: false
    Layout.fillWidth: true
    Layout.preferredHeight: 45
    Layout.topMargin: compact ? 4 : 20
}
