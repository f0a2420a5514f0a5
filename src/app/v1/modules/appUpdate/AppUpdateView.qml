import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The forced update: the service's version, the way to the download of new
// builds, and the installed version in the footer. A desktop window has no
// status bar to colour.
WrapPageWithUnfocusSafeArea {
    id: view
    objectName: "appUpdateView"

    required property AppUpdateController controller
    // untyped: the version records it reads are maps
    readonly property var appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property color primary: view.roles.primary || Theme.primary
    // 60% of the window on desktop widths, 90% on tablet widths, else all of it.
    readonly property real contentWidth: AppResponsiveWidget.isDesktop ? AppResponsiveWidget.windowWidth * 0.6
        : AppResponsiveWidget.isTablet ? AppResponsiveWidget.windowWidth * 0.9
        : AppResponsiveWidget.windowWidth
    readonly property string serviceVersion: view.appState.softwareVersionData.softVersion
        ? view.appState.softwareVersionData.softVersion : ""
    readonly property string installedVersion: view.appState.appVersionInfo.version
        ? view.appState.appVersionInfo.version : ""

    doubleBack: true

    Page {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight + 32)
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                objectName: "appUpdateContent"
                width: Math.min(view.contentWidth, scroller.width)
                x: (scroller.width - width) / 2
                y: Math.max(16, (scroller.height - implicitHeight) / 2)
                spacing: 16

                SplashImage {
                    objectName: "appUpdateImage"
                    Layout.alignment: Qt.AlignHCenter
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: view.Material.dividerColor
                }

                Label {
                    objectName: "appUpdateServiceVersion"
                    text: ShownText.cut("V" + view.serviceVersion)
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 20
                    color: view.primary
                    Layout.alignment: Qt.AlignHCenter
                }

                Label {
                    objectName: "appUpdateMessage"
                    text: "To use this app, download the latest version"
                    font.pixelSize: 16
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "appUpdateNowButton"
                    text: "Update Now"
                    highlighted: true
                    font.capitalization: Font.MixedCase
                    Layout.fillWidth: true
                    Layout.maximumWidth: 420
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: CommonUtils.launchInBrowser(CommonConstants.windowsStoreInfo)
                }
            }
        }

        footer: Rectangle {
            objectName: "appUpdateFooter"
            implicitHeight: 50
            color: view.roles.secondaryContainer || view.Material.background

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8

                Label {
                    text: "Current Version"
                    Layout.fillWidth: true
                }
                Button {
                    focusPolicy: Qt.NoFocus
                    objectName: "appUpdateInstalledVersion"
                    text: view.installedVersion
                    flat: true
                    // Shows the installed version; a press does nothing.
                }
            }
        }
    }
}
