/*
 * Loads JSON files and reads typed values out of them, throwing std::runtime_error as soon as one
 * does not fit. Load puts the file path in its message, the value readers the key. Required values
 * go through Member, which checks for an object that holds the key before the type is tested. The
 * Or readers use their fallback just when the key is absent, so a value of the wrong kind still
 * throws.
 */
#include "tools/assetgen/Description.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {
// The result refers into j, and ArrayAt passes such a reference on, so j has to outlive what
// callers hold.
const nlohmann::json& Member(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key))
        throw std::runtime_error(std::string("missing '") + key + "'");
    return j.at(key);
}
}  // namespace

nlohmann::json Description::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    // No callback, no exceptions, comments ignored: bad syntax comes back as a discarded value, so
    // the throw below can name the file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error(file.string() + ": not a JSON object");
    return j;
}

Color Description::ColorAt(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    if (!v.is_string())
        throw std::runtime_error(std::string("'") + key + "' must be a colour text");
    return Color::Hex(v.get<std::string>());
}

Color Description::ColorOr(const nlohmann::json& j, const char* key, Color fallback) {
    return j.contains(key) ? ColorAt(j, key) : fallback;
}

int Description::IntAt(const nlohmann::json& j, const char* key, int min, int max) {
    const auto& v = Member(j, key);
    // Compared as long long before narrowing, so 5000000000 is refused instead of wrapping into
    // range. 2.0 is refused too, being stored as a float.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
        throw std::runtime_error(std::string("'") + key + "' must be a whole number from " +
                                 std::to_string(min) + " to " + std::to_string(max));
    return v.get<int>();
}

double Description::NumberAt(const nlohmann::json& j, const char* key, double min, double max) {
    const auto& v = Member(j, key);
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
        throw std::runtime_error(std::string("'") + key + "' must be a number from " +
                                 std::to_string(min) + " to " + std::to_string(max));
    return v.get<double>();
}

double Description::NumberOr(const nlohmann::json& j, const char* key, double fallback) {
    if (!j.contains(key))
        return fallback;
    if (!j.at(key).is_number())
        throw std::runtime_error(std::string("'") + key + "' must be a number");
    return j.at(key).get<double>();
}

std::string Description::StringAt(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    if (!v.is_string())
        throw std::runtime_error(std::string("'") + key + "' must be a text");
    return v.get<std::string>();
}

std::string Description::StringOr(const nlohmann::json& j, const char* key, std::string fallback) {
    return j.contains(key) ? StringAt(j, key) : fallback;
}

const nlohmann::json& Description::ArrayAt(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    if (!v.is_array())
        throw std::runtime_error(std::string("'") + key + "' must be a list");
    return v;
}

}  // namespace assetgen
