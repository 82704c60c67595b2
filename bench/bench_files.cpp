// File layer costs: a bill record written and flushed, a small settings file replaced whole,
// the day's orders read record by record, and the path resolution every file use goes through.
// The files live under $TAVOLENA_BENCH_DIR when set (to measure a real disk), else the temp folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"

namespace {

namespace fs = std::filesystem;
using namespace tav::files;

// Length in bytes handed to each RecordFile::open here and given to every record buffer, so 900
// records make a file of 3,249,000 bytes.
constexpr size_t kOrderRecord = 3610;

// A private folder for one benchmark call. Each benchmark declares it first, so it is destroyed
// last, after any RecordFile still open inside it.
struct TempDir {
    TempDir() {
        const char* base = getenv("TAVOLENA_BENCH_DIR");
        // mkdtemp overwrites the six X's in place, which is why the template is a writable string
        // and path is taken from it only afterwards.
        std::string t = ((base && *base) ? fs::path(base) : fs::temp_directory_path()).string() +
                        "/tav_bench_XXXXXX";
        if (!mkdtemp(t.data())) throw std::runtime_error("cannot make a folder");
        path = t;
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

void BM_RecordPutFlushed(benchmark::State& state) {
    TempDir d;
    auto f = RecordFile::open(d.path / "orders.dat", kOrderRecord);
    std::string rec(kOrderRecord, ' ');
    int64_t n = 0;
    for (auto _ : state) {
        field::putI64(rec, 0, n);
        // Record numbers start at 1: n = 899 writes record 900 and n = 900 goes back to record 1,
        // so the file stops growing after the first 900 puts.
        if (!f->put(n % 900 + 1, rec)) state.SkipWithError("put failed");
        ++n;
    }
}
BENCHMARK(BM_RecordPutFlushed)->Unit(benchmark::kMicrosecond);

void BM_RecordAppendUnderLock(benchmark::State& state) {
    TempDir d;
    auto f = RecordFile::open(d.path / "orders.dat", kOrderRecord);
    std::string rec(kOrderRecord, ' ');
    for (auto _ : state) {
        if (f->lockExclusive(1000) != RecordFile::Lock::Acquired) state.SkipWithError("lock");
        // The count is read while the lock is held, so the number after the last record still
        // belongs to this writer when the put runs.
        f->put(f->recordCount() + 1, rec);
        f->unlock();
        // Starts a new file at 900 records to bound its size. The old handle is closed before the
        // file is removed, and the swap is kept out of the timing.
        if (f->recordCount() >= 900) {
            state.PauseTiming();
            f->close();
            fs::remove(d.path / "orders.dat");
            f = RecordFile::open(d.path / "orders.dat", kOrderRecord);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RecordAppendUnderLock)->Unit(benchmark::kMicrosecond);

void BM_WriteAllAtomic2K(benchmark::State& state) {
    TempDir d;
    std::string text;
    while (text.size() < 2048) text += "Label " + std::to_string(text.size()) + "=value\r\n";
    // The loop adds whole lines and can overshoot, so this cuts the text to exactly 2,048 bytes,
    // even in the middle of a line.
    text.resize(2048);
    for (auto _ : state)
        if (!writeAllAtomic(d.path / "system.dat", text)) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteAllAtomic2K)->Unit(benchmark::kMicrosecond);

void BM_ReadOrders900(benchmark::State& state) {
    TempDir d;
    {
        // The inner scope closes the stream, so all 900 records have left its buffer before the
        // first open below.
        std::ofstream out(d.path / "orders.dat", std::ios::binary);
        std::string rec(kOrderRecord, 'x');
        for (int i = 0; i < 900; ++i) out << rec;
    }
    std::string rec;
    for (auto _ : state) {
        // Opening is part of the measured work: one iteration is an open, a count and 900 reads.
        auto f = RecordFile::open(d.path / "orders.dat", kOrderRecord);
        int64_t count = f->recordCount();
        for (int64_t n = 1; n <= count; ++n) f->get(n, rec);
        benchmark::DoNotOptimize(rec.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 900 * int64_t(kOrderRecord));
}
BENCHMARK(BM_ReadOrders900)->Unit(benchmark::kMicrosecond);

void BM_ResolveMixedCase(benchmark::State& state) {
    TempDir d;
    fs::create_directories(d.path / "c/Tavolena/QUINTARO");
    // Forty neighbours fill the folder, and the path asked for below differs in case from the
    // names made here, so an exact match fails where names are case-sensitive.
    for (int i = 0; i < 40; ++i) std::ofstream(d.path / "c/Tavolena/QUINTARO" / ("File" + std::to_string(i) + ".DAT"));
    std::ofstream(d.path / "c/Tavolena/QUINTARO/System.DAT");
    PathResolver r(d.path);
    for (auto _ : state) benchmark::DoNotOptimize(r.resolve("c:\\tavolena\\quintaro\\system.dat"));
}
BENCHMARK(BM_ResolveMixedCase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
