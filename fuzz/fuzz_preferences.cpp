// The preference file (prefs.json in the data folder): whatever it holds, the store starts
// without failing, and what it then writes is a file it reads back to the same values, written
// again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const ScratchFolder folder("orbfuse-fuzz-prefs");
    return folder.path();
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh start of the program on the folder: the store reads the file, then one value is set
// again so that it writes.
std::string StartAndSave() {
    engine::Runtime runtime;
    runtime.Get<engine::DataFolder>().SetPath(Folder());
    auto& prefs = runtime.Get<engine::Preferences>();
    prefs.DeleteKey("fuzz.marker");
    prefs.SetInt("fuzz.marker", 1);
    if (!prefs.Save())
        std::abort();
    return Slurp(prefs.file());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        fs::remove_all(entry.path(), ec);
    std::ofstream(Folder() / engine::Preferences::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::string written = StartAndSave();
    if (StartAndSave() != written)
        std::abort();
    return 0;
}
