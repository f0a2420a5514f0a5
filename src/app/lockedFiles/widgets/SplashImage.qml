import QtQuick

// The logo of the start-up, waiting and sign-in pages.
Image {
    source: "qrc:/assets/images/logo.png"
    fillMode: Image.PreserveAspectFit
    sourceSize.width: 250
}
