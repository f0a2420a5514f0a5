import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.V1
import Quelvo.Platform

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The chronic number series: the range, the state the service reports, and
// the edit button only on the series that comes next.
MasterListFrame {
    id: view
    objectName: "chronicSeriesView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property ChronicSeriesController screen: view.controller as ChronicSeriesController

    readonly property var roles: Theme.colors
    searchTabs: [false]
    rowDelegates: [seriesRow]

    Component {
        id: seriesRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string useSeries
            required property var limitFrom
            required property var limitTill
            required property var currentlyAt
            required property string seriesStatus
            readonly property color stateColor: row.seriesStatus === "CURRENT" ? (view.roles.primary || Material.primary)
                : row.seriesStatus === "NEXT" ? Material.color(Material.Cyan) : Material.color(Material.Grey)
            objectName: "seriesRow_" + row.index
            title: row.useSeries
            subtitle: row.limitFrom + " to " + row.limitTill
            leading: Component { MyTextAvatar { text: row.useSeries } }
            below: Component {
                Button {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    objectName: "seriesState_" + row.index
                    flat: true
                    padding: 4
                    leftPadding: 10
                    rightPadding: 10
                    font.capitalization: Font.MixedCase
                    text: row.seriesStatus === "CURRENT" ? "Active @ " + row.currentlyAt : row.seriesStatus
                    Material.foreground: row.stateColor
                    background: Rectangle {
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: row.stateColor
                    }
                }
            }
            trailing: row.seriesStatus === "NEXT" ? editButton : null
            Component {
                id: editButton
                ListTrailingIcon {
                    objectName: "seriesEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }
}
