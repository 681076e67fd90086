#pragma once

#include <string>

// What keeps the player's progress from its file, as the player is told of it.
struct SaveProblem {
    enum class Kind {
        None,
        // The file found at start could not be understood: it is kept under another name
        // (detail) and a new profile began.
        SetAside,
        // The file found at start could not be read, or set aside: it is left exactly as it is
        // and nothing of this run reaches it. detail: why.
        NotRead,
        // The last write failed (a full disk, no permission); the next save tries again.
        // detail: why.
        NotWritten,
    };
    Kind kind = Kind::None;
    std::string detail;

    // The reason part of an error text ("cannot write /a/b: No space left on device" gives
    // "No space left on device"): the path is the player's own, the reason is news.
    static std::string ReasonOf(const std::string& error) {
        const std::size_t colon = error.rfind(": ");
        return colon == std::string::npos ? error : error.substr(colon + 2);
    }

    friend bool operator==(const SaveProblem&, const SaveProblem&) = default;
};
