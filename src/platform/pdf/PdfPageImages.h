#pragma once
// The pages of PDF documents as images for QML, rendered off the user
// interface thread. A document is handed over as bytes and named by a key;
// each page request takes its own copy of the bytes (shared, not copied)
// and renders with a document of its own, so that a page left while its
// pages still render never pulls a document from under a renderer.
//
//   const QString key = pdfPageImages::add(bytes);
//   Image { source: "image://quelvopdf/" + key + "/0"; sourceSize.width: 700 }
//   pdfPageImages::remove(key);        // renders under way finish on their copy
#include <QByteArray>
#include <QString>

class QQmlEngine;

namespace pdfPageImages {

// The image provider's name in QML sources.
inline constexpr const char* providerId = "quelvopdf";

// Makes the provider known to the engine (once per engine).
void install(QQmlEngine* engine);
// Holds `bytes` under a new key; remove() lets them go.
QString add(const QByteArray& bytes);
void remove(const QString& key);

} // namespace pdfPageImages
