// The narrow entry of the accessibility module (BridgeModule.cpp), which holds everything that
// needs ATK, the bridge, GLib and D-Bus: the desktop program loads it only when the bridge is
// wanted, so that a program with no accessibility bus maps none of those libraries. Plain C
// functions, found by name; the module resolves the platform's own functions from the program
// that loaded it, so its build and the program's must be the same.
#pragma once

namespace plat::a11y {

// The module's file name, in the program's module folder (platform/runtime/DataFile.h).
inline constexpr char kBridgeModuleName[] = "a11y-bridge.so";

// The module's build stamp (plat::BuildStamp()), a string read before any of its code runs:
// a module whose stamp is not the program's is of another build and is not started.
inline constexpr char kBridgeStampSymbol[] = "plat_a11y_bridge_stamp";

// Publishes the window tree on the accessibility bus and serves it from the installed display
// backend's waits (a wait source), from the first wait that finds the bus answered (never
// waiting for it); nullptr with no backend installed. programStamp:
// the program's own build stamp, which the module checks against its own too. The handle for
// the stop below; nullptr when the bridge could not be made.
inline constexpr char kBridgeStartSymbol[] = "plat_a11y_bridge_start";
using BridgeStartFunction = void* (*)(const char* programStamp);

// Ends what the start began. After it the module's code is no longer called.
inline constexpr char kBridgeStopSymbol[] = "plat_a11y_bridge_stop";
using BridgeStopFunction = void (*)(void* bridge);

}  // namespace plat::a11y
