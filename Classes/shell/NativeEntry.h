#pragma once

extern "C" {
/// What the host's loader calls once when it loads the game: logs its own name and makes the application
/// object, which stays for the whole process. The engine then calls the launch hook.
void pebblewick_native_init();
}
