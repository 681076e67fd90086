#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/SystemLanguage.h"

namespace engine {

class Runtime;

// What the game asks about the device it runs on: the application id, a stable identifier of the
// device, and the system language.
class Device {
public:
    static constexpr const char* kDefaultApplicationId = "com.orbfuse.game";
    // Where a machine without a system machine id keeps the random one made for it, in the data
    // folder.
    static constexpr const char* kGeneratedMachineIdFile = "machine-id";

    explicit Device(Runtime& runtime);
    static Device& Instance();

    const std::string& applicationId() const { return applicationId_; }
    void SetApplicationId(std::string_view id);

    // Identifies this device to outside services: the lowercase hex SHA-256 of the machine id
    // and the application id, so it is stable across runs, differs between applications, and
    // never reveals the machine id itself.
    const std::string& deviceUniqueIdentifier();
    // Files tried in order for the machine id; when none gives one, a random id is made once
    // and kept in the data folder.
    std::vector<std::string> machineIdFiles{"/etc/machine-id", "/var/lib/dbus/machine-id"};

    // The override when one is set (--lang), else the language of the first of LC_ALL,
    // LC_MESSAGES and LANG that is set. Read afresh on every call: the game asks again when it
    // comes back to the foreground.
    SystemLanguage systemLanguage() const;
    // Takes a language name ("Chinese", "English", or any SystemLanguageName); false, with a log
    // line, for a name it does not know, leaving the language as it was.
    bool SetLanguageOverride(std::string_view name);
    void ClearLanguageOverride() { languageOverride_.reset(); }

    // Lowercase hex SHA-256 of the bytes.
    static std::string Sha256Hex(std::string_view bytes);

private:
    std::string MachineId();

    Runtime& runtime_;
    std::string applicationId_ = kDefaultApplicationId;
    std::string machineId_;
    std::string uniqueId_;
    std::optional<SystemLanguage> languageOverride_;
};

}  // namespace engine
