// A picked photo made ready to send: a camera's 6000x4000 JPEG brought down
// to the 600 pixels a profile picture keeps, as the uploader does it (decoded
// straight at about that width), beside decoding it whole and scaling it
// down (baseline). The uploader does this on a worker; this is the work it
// spares the worker, and the whole of what the window waited for when it
// was done on the window's thread. Medians of `runs`.
//
//   ./build/bench/bench_big_answer photo [runs=5]
#include "lockedFiles/imageUploader.h"

#include <QBuffer>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 600;

// A photo-like picture (gradients, not a flat colour, so the decoder works
// as hard as on a real one), as the camera stores it.
const QByteArray& cameraPhoto()
{
    static const QByteArray bytes = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor("#4a90d9"));
        g.setColorAt(0.5, QColor("#e8c07d"));
        g.setColorAt(1, QColor("#2d6a4f"));
        p.fillRect(image.rect(), g);
        for (int i = 0; i < 400; ++i)
            p.fillRect((i * 7919) % 6000, (i * 104729) % 4000, 120, 80, QColor::fromHsv(i % 360, 160, 200));
        p.end();
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        QImageWriter(&b, "jpeg").write(image);
        return out;
    }();
    return bytes;
}

QByteArray wholeDecodeThenScale()
{
    QBuffer in;
    in.setData(cameraPhoto());
    in.open(QIODevice::ReadOnly);
    const QImage image = QImageReader(&in).read().scaledToWidth(kWidth, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter writer(&b, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return out;
}

// The median time in ms of `runs` calls of `work`.
double medianMs(int runs, const std::function<QByteArray()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray out = work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (out.isEmpty())
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

namespace bench {

int photoRead(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    cameraPhoto(); // made once, not timed
    const double whole = medianMs(runs, wholeDecodeThenScale);
    const double uploader = medianMs(runs, [] {
        return ImageUploader::scaledToWidth(cameraPhoto(), QStringLiteral("camera.jpg"), kWidth);
    });
    std::printf("a 6000x4000 camera JPEG brought to %d wide, median of %d (ms)\n", kWidth, runs);
    std::printf("%-28s %10s %10s %8s\n", "", "whole", "uploader", "ratio");
    std::printf("%-28s %10.1f %10.1f %7.1fx\n", "read, scaled, written", whole, uploader, uploader > 0 ? whole / uploader : 0.0);
    return whole > 0 && uploader > 0 ? 0 : 1;
}

} // namespace bench
