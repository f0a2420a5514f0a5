import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One row of a master list: a card with the letter avatar (or `leading`),
// the title in bold, the subtitle or the lines of `below`, and the trailing
// action (the edit button unless `trailing` replaces it).
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property Component leading: null
    property Component below: null
    property Component trailing: null
    property var editAction: null
    property bool dense: false

    width: ListView.view ? ListView.view.width : implicitWidth
    hoverEnabled: false
    down: false
    padding: 0
    topInset: 4
    bottomInset: 4
    leftInset: 8
    rightInset: 8
    background: Rectangle {
        radius: 8
        color: row.Material.theme === Material.Dark ? Qt.lighter(row.Material.background, 1.3) : "white"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
    contentItem: RowLayout {
        spacing: 14
        Item { implicitWidth: 4 }
        Loader {
            Layout.topMargin: row.dense ? 10 : 14
            Layout.bottomMargin: row.dense ? 10 : 14
            sourceComponent: row.leading ? row.leading : letters
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: ShownText.cut(row.title)
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: row.below === null && row.subtitle.length > 0
                text: ShownText.cut(row.subtitle)
                textFormat: Text.PlainText
                color: row.Material.secondaryTextColor
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Loader {
                active: row.below !== null
                visible: active
                sourceComponent: row.below
            }
        }
        Loader {
            Layout.rightMargin: 12
            sourceComponent: row.trailing ? row.trailing : editButton
        }
    }

    // Rows are delegates made in another file's context, so this file is not
    // bound and qmllint is told so here.
    // qmllint disable unqualified
    Component {
        id: letters
        MyTextAvatar { text: row.title; size: 40 }
    }
    Component {
        id: editButton
        ListTrailingIcon {
            objectName: "rowEditButton"
            editAction: row.editAction
        }
    }
    // qmllint enable unqualified
}
