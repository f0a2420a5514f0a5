#!/usr/bin/env bash
# Installs everything the client needs to build, run and test on Debian 12.
# Debian does not declare dependencies between qml6-module-* packages, so each
# QML module the program imports is listed on its own.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential g++ cmake ninja-build pkg-config git ca-certificates lld ccache \
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools \
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-httpserver-dev qt6-websockets-dev \
  qt6-charts-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev qt6-shadertools-dev \
  libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins \
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript \
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls \
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-dialogs \
  qml6-module-qt-labs-folderlistmodel qml6-module-qt-labs-settings qml6-module-qtcore \
  qml6-module-qtquick-shapes qml6-module-qtquick-pdf qml6-module-qt-labs-animation \
  qml6-module-qtmultimedia qml6-module-qtcharts qml6-module-qttest \
  gstreamer1.0-plugins-base \
  nlohmann-json3-dev qcoro-qt6-dev libxlsxwriter-dev libphonenumber-dev \
  libbenchmark-dev libgtest-dev \
  fonts-roboto-unhinted fonts-noto-ui-core fonts-material-design-icons-iconfont \
  xvfb xauth unzip python3
