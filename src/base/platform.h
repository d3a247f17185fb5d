// What differs between operating systems, behind one interface. Each OS has
// one file that implements it (platform_linux.cpp here); nothing else in the
// program asks the OS these things.
#pragma once

#include <filesystem>

namespace panelcraft {

// The folder of the running program, or empty when the OS does not say.
std::filesystem::path ProgramFolder();

// The user's folder for application data ($XDG_DATA_HOME, else
// ~/.local/share); the program's home is a folder below it.
std::filesystem::path UserDataFolder();

}  // namespace panelcraft
