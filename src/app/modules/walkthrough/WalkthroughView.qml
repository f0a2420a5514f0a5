pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The walkthrough: three swipeable pages, their dots, and the way on (a
// forward button, then "Get Started" on the last page). A desktop window has
// no status bar to colour. Keyboard: Left and Right turn the pages, Enter
// goes on as the button does.
Page {
    id: view
    objectName: "walkthroughView"

    focus: true
    // Takes the keyboard once the page is in the window.
    Timer {
        running: true
        interval: 0
        onTriggered: view.forceActiveFocus()
    }
    Keys.onRightPressed: view.goOn()
    Keys.onLeftPressed: {
        if (view.controller.currentPage > 0)
            view.controller.pageController.animateToPage(view.controller.currentPage - 1, 250)
    }
    Keys.onReturnPressed: view.goOn(true)
    Keys.onEnterPressed: view.goOn(true)

    // The next page; on the last one, with `start`, what "Get Started" does.
    function goOn(start) {
        if (view.controller.currentPage < view.lastPage)
            view.controller.pageController.nextPage(250)
        else if (start)
            getStarted.press()
    }

    required property WalkthroughController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property color primary: view.roles.primary || Theme.primary
    readonly property int lastPage: view.controller.pages.length - 1

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: pages
            objectName: "walkthroughPages"
            Layout.fillWidth: true
            Layout.preferredHeight: view.height * 0.7
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 250
            clip: true
            currentIndex: view.controller.pageController ? view.controller.pageController.initialPage : 0
            model: view.controller.pages
            onCurrentIndexChanged: view.controller.onPageChanged(pages.currentIndex)

            delegate: Item {
                id: pageItem
                required property int index
                required property var modelData
                width: pages.width
                height: pages.height

                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 16

                    Image {
                        objectName: "walkthroughImage" + pageItem.index
                        source: "qrc:/" + pageItem.modelData.image
                        fillMode: Image.PreserveAspectFit
                        Layout.preferredWidth: view.width
                        Layout.preferredHeight: view.height * 0.3
                    }
                    Label {
                        objectName: "walkthroughTitle" + pageItem.index
                        text: ShownText.cut(pageItem.modelData.title)
                        font.bold: true
                        font.pixelSize: 25
                        color: view.primary
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                }
            }

            // Moves to a page asked for by the page controller. The list
            // itself moves to its current page (one motion, never two racing),
            // and the page counts at once: a key pressed during a turn goes
            // on from the page asked for.
            Connections {
                target: view.controller.pageController
                function onAnimateToPageRequested(page: int, durationMs: int) {
                    pages.highlightMoveDuration = durationMs
                    pages.currentIndex = Math.max(0, Math.min(page, pages.count - 1))
                }
            }
        }

        Row {
            objectName: "walkthroughDots"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: view.height * 0.1
            spacing: 8

            Repeater {
                model: view.controller.pages.length
                delegate: Rectangle {
                    id: dot
                    required property int index
                    readonly property bool current: dot.index === view.controller.currentPage
                    objectName: "walkthroughDot" + dot.index
                    anchors.verticalCenter: parent.verticalCenter
                    width: dot.current ? 9 : 6
                    height: width
                    radius: width / 2
                    color: dot.current ? view.primary : "#7E869B"
                    Behavior on width { NumberAnimation { duration: 150 } }
                    Behavior on color { ColorAnimation { duration: 150 } }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: view.height * 0.2

            RoundButton {
                objectName: "walkthroughNextButton"
                visible: view.controller.currentPage < view.lastPage
                anchors.centerIn: parent
                width: 56
                height: 56
                highlighted: true
                contentItem: Icon {
                    name: "arrow_forward"
                    size: 26
                    color: view.Material.primaryHighlightedTextColor
                }
                onClicked: view.controller.pageController.nextPage(250)
            }

            RmButton {
                id: getStarted
                objectName: "getStartedButton"
                visible: view.controller.currentPage >= view.lastPage
                anchors.centerIn: parent
                width: view.width
                height: 45
                label: "Get Started"
                icon: "send"
                buttonState: view.appState.buttonState
                action: function () { Router.offNamed("/login") }
            }
        }
    }
}
