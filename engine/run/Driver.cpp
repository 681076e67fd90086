/*
 * Stores one driver pointer per runtime in a slot kept by the Runtime itself. Install fills the
 * slot, Find and Current read it, and Uninstall empties it.
 */
#include "engine/run/Driver.h"

#include <stdexcept>

#include "engine/run/Runtime.h"

namespace engine {

namespace {

struct DriverSlot {
    Driver* driver = nullptr;
};

}  // namespace

Driver& Driver::Current() {
    if (Driver* driver = Find())
        return *driver;
    throw std::logic_error("no game driver in this runtime: the game's start-up makes it first");
}

Driver* Driver::Find() {
    const DriverSlot* slot = Runtime::Current().Find<DriverSlot>();
    return slot ? slot->driver : nullptr;
}

void Driver::Install() {
    DriverSlot& slot = Runtime::Current().Get<DriverSlot>();
    if (!slot.driver)
        slot.driver = this;
}

void Driver::Uninstall() {
    // Only the installed driver clears the slot; a later one that Install passed over leaves it
    // alone.
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (DriverSlot* slot = runtime->Find<DriverSlot>(); slot && slot->driver == this)
            slot->driver = nullptr;
}

}  // namespace engine
