// The Windows-path resolver over a small shop tree: whatever path the settings or a typed text
// build, the host path it gives stays inside the folder of its drive (or is a printer port),
// holds no "." or ".." step and no zero byte. The first byte of an input chooses the case:
// even, the path (up to a line end) and a listing pattern (after it) on the shop as laid out;
// odd, a drives.conf (up to an empty line) and then a path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/paths.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

fs::path shopRoot() {
    static const fs::path root = [] {
        char tmpl[] = "/tmp/tavolena-fuzz-paths-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) std::abort();
        const fs::path r(made);
        for (const char* dir : {"c/tavolena/Data/sales", "c/tavolena/data/lastord", "c/tavolena/quintaro", "a", "ports"})
            fs::create_directories(r / dir);
        for (const char* file : {"c/tavolena/Data/ORDERS.DAT", "c/tavolena/Data/orders.dat", "c/tavolena/quintaro/System.dat",
                                 "c/temp.mdb", "ports/LPT1"})
            std::ofstream(r / file) << "x";
        return r;
    }();
    // Registered once the path stands, so that it runs before the path is destroyed.
    static const bool cleanUp = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        return true;
    }();
    (void)cleanUp;
    return root;
}

// Whether p starts with the components of prefix and every component after them is a plain name
// (an empty last component is a closing "/").
bool inside(const fs::path& p, const fs::path& prefix) {
    auto a = p.begin();
    for (const fs::path& b : prefix) {
        if (b.empty()) continue;  // a folder written with its closing "/"
        if (a == p.end() || *a != b) return false;
        ++a;
    }
    for (; a != p.end(); ++a)
        if (*a == "." || *a == "..") return false;
    return true;
}

void resolveAndCheck(const tav::files::PathResolver& r, std::string_view windowsPath) {
    const fs::path host = r.resolve(windowsPath);
    check(host.native().find('\0') == std::string::npos);
    const std::string_view path = windowsPath.substr(0, windowsPath.find('\0'));
    if (tav::files::PathResolver::isPortName(path)) return;
    char drive = 'C';
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
        drive = path[0];
    check(inside(host, r.driveFolder(drive)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path root = shopRoot();
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        static tav::files::PathResolver resolver(root);
        const size_t nl = input.find('\n');
        const std::string_view path = input.substr(0, nl);
        resolveAndCheck(resolver, path);
        if (nl != std::string_view::npos) {
            const tav::files::FileSystem files(resolver);
            for (const std::string& name : files.list(path, input.substr(nl + 1))) check(!name.empty());
        }
        return 0;
    }
    const size_t end = input.find("\n\n");
    {
        std::ofstream conf(root / "drives.conf", std::ios::binary | std::ios::trunc);
        conf << input.substr(0, end);
    }
    const tav::files::PathResolver resolver(root);
    fs::remove(root / "drives.conf");
    resolveAndCheck(resolver, end == std::string_view::npos ? std::string_view() : input.substr(end + 2));
    return 0;
}
