// A picked photo made ready to send: a camera's 6000x4000 JPEG brought down
// to the 600 pixels a profile picture keeps, as the uploader does it (decoded
// straight at about that width), beside decoding it whole and scaling it
// down. The uploader does this on a worker; this is the work it spares the
// worker, and the whole of what the window waited for when it was done on
// the window's thread.
#include "lockedFiles/imageUploader.h"

#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <benchmark/benchmark.h>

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

void wholeDecodeThenScale(benchmark::State& state)
{
    for (auto _ : state) {
        QBuffer in;
        in.setData(cameraPhoto());
        in.open(QIODevice::ReadOnly);
        QImage image = QImageReader(&in).read().scaledToWidth(kWidth, Qt::SmoothTransformation);
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        QImageWriter writer(&b, "jpeg");
        writer.setQuality(90);
        writer.write(image);
        benchmark::DoNotOptimize(out);
    }
}

void asTheUploaderDoes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageUploader::scaledToWidth(cameraPhoto(), QStringLiteral("camera.jpg"), kWidth));
}

} // namespace

BENCHMARK(wholeDecodeThenScale)->Unit(benchmark::kMillisecond);
BENCHMARK(asTheUploaderDoes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
