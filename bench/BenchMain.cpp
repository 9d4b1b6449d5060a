#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  // glibc raises its mmap threshold once the first large block is freed, after which repeated
  // decodes land on recycled pages. The viewer decodes once, into fresh pages: pin the threshold
  // at its start value so every run of the start-up figure pays what the viewer pays.
  constexpr int kStartMmapThreshold = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kStartMmapThreshold);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Without a display the window figures are skipped, but the rest still runs.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qtArgc = 1;  // Qt sees only the program name
  QApplication app(qtArgc, argv);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
