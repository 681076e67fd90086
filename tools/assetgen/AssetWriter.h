#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

// Writes generated files into the build's asset tree by resource-relative path. A file whose
// bytes have not changed is left alone, so an unchanged asset keeps its time stamp. Safe to
// call from several threads at once (each with its own path).
class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void Png(const std::string& path, const Image& image);
    void Text(const std::string& path, const std::string& text);
    void Bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

    // Every path written this run, sorted.
    std::vector<std::string> written() const;
    int unchanged() const;

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::vector<std::string> written_;
    int unchanged_ = 0;
};

}  // namespace assetgen
