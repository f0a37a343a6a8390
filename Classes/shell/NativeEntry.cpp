#include "shell/NativeEntry.h"

#include "engine/base/Log.h"
#include "host/NativeCallbacks.h"
#include "shell/GameApplication.h"
#include "toolkit/HostCallbacks.h"

extern "C" void pebblewick_native_init() {
    engine::log(engine::LogLevel::Debug, "main", "%s", __func__);
    registerHostCallbacks(host::NativeCallbacks::shared());
    // Never deleted: the application base makes it the process's singleton.
    new GameApplication();
}
