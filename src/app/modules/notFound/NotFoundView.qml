import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// "Page Not Found", with one way back. The button leads to the splash, which
// loads the signed-in user's data and opens the home page of the user's
// generation (or the walkthrough when nobody is signed in).
WrapPageWithUnfocusSafeArea {
    id: view
    objectName: "notFoundView"

    required property NotFoundController controller
    readonly property var roles: Theme.colors

    doubleBack: true

    Page {
        anchors.fill: parent

        header: ToolBar {
            Label {
                objectName: "notFoundTitle"
                anchors.fill: parent
                text: "Well, this is awkward...Page Not Found"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 18
                color: view.roles.onPrimary || "white"
            }
        }

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 24

            Image {
                objectName: "notFoundImage"
                source: "qrc:/assets/images/error.png"
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 360
                Layout.alignment: Qt.AlignHCenter
            }

            Button {
                objectName: "notFoundHomeButton"
                text: "Let's Head back - Home Page"
                highlighted: true
                font.capitalization: Font.MixedCase
                Layout.preferredWidth: Math.min(view.width / 2, 420)
                Layout.alignment: Qt.AlignHCenter
                onClicked: Router.offAllNamed("/splash")
            }
        }
    }
}
