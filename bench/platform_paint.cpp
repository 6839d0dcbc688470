// Cost of a full-screen repaint (fill plus 2,000 characters of 8x8 text) and of presenting one
// frame in the SDL window (the dummy video driver stands in when there is no X display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/Bgi.h"
#include "platform/FrameBuffer.h"
#include "platform/Platform.h"

namespace {

void openScreen() {
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
}

void BM_FullRepaint(benchmark::State& state) {
    openScreen();
    const std::string row(80, 'W');  // 25 rows of 80: 2,000 characters
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 7);
        bar(0, 0, 639, 479);
        setcolor(1);
        for (int r = 0; r < 25; ++r) outtextxy(0, r * 16, row.c_str());
        benchmark::DoNotOptimize(FrameBuffer::screen().data());
    }
}
BENCHMARK(BM_FullRepaint);

void BM_PresentFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string message;
    if (Platform::start({false, "", 1, false}, message) != 0) {
        state.SkipWithError(message.c_str());
        return;
    }
    openScreen();
    for (auto _ : state) {
        FrameBuffer::screen().markDirty();
        Platform::present();
    }
    closegraph();
    Platform::stop();
}
BENCHMARK(BM_PresentFrame);

}  // namespace
