#include "engine/device/Device.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>

#include "engine/device/Sha256.h"
#else
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif
#include <array>

#include "engine/core/Log.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Environment.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Hex(const unsigned char* bytes, std::size_t n) {
    std::string out;
    out.reserve(n * 2);
    // The high half of the byte goes first, so 0x3f becomes "3f".
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0xf]);
    }
    return out;
}

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: for " ab\n" first is 1 and last is 2, giving
    // two characters.
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

Device::Device(Runtime& runtime) : runtime_(runtime) {}

Device& Device::Instance() {
    return Runtime::Current().Get<Device>();
}

void Device::SetApplicationId(std::string_view id) {
    if (id == applicationId_)
        return;
    applicationId_ = std::string(id);
    // An empty uniqueId_ means not computed yet, so the next deviceUniqueIdentifier() hashes again
    // with the new id.
    uniqueId_.clear();
}

std::string Device::Sha256Hex(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    const Sha256::Digest digest = Sha256::Of(bytes);
    return Hex(digest.data(), digest.size());
#else
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        return {};
    return Hex(digest.data(), length);
#endif
}

std::string Device::MachineId() {
    for (const auto& file : machineIdFiles) {
        std::string text;
        if (AtomicFile::Read(file, text) != AtomicFile::ReadStatus::Ok)
            continue;
        if (std::string id = Trimmed(text); !id.empty())
            return id;
    }
    const auto stored = DataFolder::Instance().File(kGeneratedMachineIdFile);
    std::string text;
    if (AtomicFile::Read(stored, text) == AtomicFile::ReadStatus::Ok) {
        if (std::string id = Trimmed(text); !id.empty())
            return id;
    }
    std::array<unsigned char, 16> random{};
#ifdef __EMSCRIPTEN__
    const bool drawn = ::getentropy(random.data(), random.size()) == 0;
#else
    const bool drawn = RAND_bytes(random.data(), static_cast<int>(random.size())) == 1;
#endif
    if (!drawn) {
        runtime_.log().Write(LogLevel::Error, "no random source for a device id");
        return {};
    }
    const std::string id = Hex(random.data(), random.size());
    std::string error;
    if (!AtomicFile::Write(stored, id + "\n", &error))
        runtime_.log().Write(LogLevel::Error, "cannot keep the device's generated id (" + error +
                                                  "); the device id will change at the next start");
    return id;
}

const std::string& Device::deviceUniqueIdentifier() {
    if (uniqueId_.empty()) {
        // The separator keeps ("ab", "c") and ("a", "bc") apart.
        if (machineId_.empty())
            machineId_ = MachineId();
        uniqueId_ = Sha256Hex(machineId_ + "\n" + applicationId_);
    }
    return uniqueId_;
}

SystemLanguage Device::systemLanguage() const {
    if (languageOverride_)
        return *languageOverride_;
    const Environment& env = Environment::Instance();
    // The first variable with a value decides, even if its locale is not recognised. Get() reports
    // empty text as unset, so an empty LC_ALL falls through to LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = env.Get(name))
            return SystemLanguageFromLocale(*value);
    return SystemLanguage::Unknown;
}

bool Device::SetLanguageOverride(std::string_view name) {
    auto language = SystemLanguageFromName(name);
    if (!language) {
        runtime_.log().Write(LogLevel::Warning, "unknown language \"" + std::string(name) +
                                                    "\"; keeping the system's");
        return false;
    }
    languageOverride_ = language;
    return true;
}

}  // namespace engine
