import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.V1
import Quelvo.Platform

// A medicine chip: "KIND: name | second | third" on an outlined button;
// pressing it copies that text and says "Copied". Callers give "-" for a
// missing value.
Button {
    id: pill
    objectName: "medicinePill"

    property string kind
    property string medicineName
    property string secondValue
    property string thirdValue
    readonly property string label: DynamicUtils.medicinePillLabel(pill.kind, pill.medicineName, pill.secondValue, pill.thirdValue)
    readonly property color primaryColor: Material.primary

    flat: true
    // The outline hugs the text: no style insets, one line of text inside.
    implicitHeight: 28
    topInset: 0
    bottomInset: 0
    padding: 4
    leftPadding: 10
    rightPadding: 10
    text: pill.label
    font.capitalization: Font.MixedCase
    background: Rectangle {
        radius: 6
        color: "transparent"
        border.color: pill.primaryColor
        border.width: 1
    }
    contentItem: Label {
        text: ShownText.cut(pill.label)
        elide: Text.ElideRight
        font.pixelSize: 13
        color: pill.primaryColor
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: DynamicUtils.copyWithNotice(pill.label)
}
