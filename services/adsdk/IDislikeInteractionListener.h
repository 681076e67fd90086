#pragma once

#include <string>

namespace services {

// Hears the answer to a banner's "not interested" choice.
class IDislikeInteractionListener {
public:
    virtual ~IDislikeInteractionListener() = default;
    // The player chose a reason (its position in the list and its text).
    virtual void OnSelected(int index, const std::string& reason) = 0;
    virtual void OnCancel() = 0;
};

}  // namespace services
