#pragma once

#include <string>

namespace platform {

// Finds the interface font through fontconfig: a sans-serif face that covers Chinese when one
// is installed (fonts-wqy-microhei is the project's), else any sans-serif face.
class FontLocator {
public:
    struct Choice {
        std::string file;  // empty: no font at all
        int faceIndex = 0;
        std::string family;
        bool coversChinese = false;
    };

    // The package that brings a font with Chinese glyphs, named in the message below.
    static constexpr const char* kCjkPackage = "fonts-wqy-microhei";
    static std::string MissingCjkMessage();

    // Searches the system's fonts, or only those a fontconfig file names (tests use this to
    // see the search fail).
    static Choice Find(const std::string& fontconfigFile = "");
};

}  // namespace platform
