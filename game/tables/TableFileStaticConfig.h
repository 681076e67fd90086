#pragma once

#include "game/tables/TableFileConfig.h"

namespace Tables {

// Settings shared by every reader of the process.
struct TableFileStaticConfig {
    // Called first for every error of every reader, before the reader's own handler.
    static inline TableFileExceptionDelegate GlobalExceptionEvent;
};

}  // namespace Tables
