#pragma once
// Addresses of the project itself, made from the settings of the build.
#include <QString>

class projectConstants {
public:
    projectConstants() = delete;

    // Where new builds are downloaded from: the download host of the build
    // settings followed by "win/clinic_quelvo.zip".
    static QString windowsStoreInfo();
};
