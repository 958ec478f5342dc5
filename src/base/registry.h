#pragma once
// The Windows registry, where Windows names its own tools. Both platforms'
// forms live side by side in registry.cpp; elsewhere there is no registry.

#include <QString>

#include <optional>

namespace stampel {

// Whether this system has a registry to look things up in.
bool systemHasRegistry();

// Reads a value under HKEY_LOCAL_MACHINE. Text values come back as they are
// (cut at their first NUL, environment variables expanded where the value
// asks for it), 32-bit numbers in decimal; a value of any other type counts
// as found but gives no text. nullopt when the key or the value cannot be
// read, and always where there is no registry.
std::optional<QString> readMachineRegistryValue(const QString& keyPath, const QString& valueName);

}  // namespace stampel
