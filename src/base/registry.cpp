#include "base/registry.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#endif

namespace stampel {

#ifdef _WIN32

bool systemHasRegistry()
{
    return true;
}

std::optional<QString> readMachineRegistryValue(const QString& keyPath, const QString& valueName)
{
    HKEY key = nullptr;
    // Read access only: asking for write access to a key under
    // HKEY_LOCAL_MACHINE fails for an ordinary user, and the value would then
    // never be found.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<LPCWSTR>(keyPath.utf16()), 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return std::nullopt;

    constexpr DWORD kChars = 1024;
    wchar_t buffer[kChars] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(buffer) - sizeof(wchar_t);  // room for a terminating NUL
    const LSTATUS status = RegQueryValueExW(key, reinterpret_cast<LPCWSTR>(valueName.utf16()), nullptr, &type,
                                            reinterpret_cast<LPBYTE>(buffer), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;

    switch (type) {
    case REG_SZ:
        return QString::fromWCharArray(buffer);
    case REG_EXPAND_SZ: {
        wchar_t expanded[kChars] = {};
        const DWORD n = ExpandEnvironmentStringsW(buffer, expanded, kChars);
        return n > 0 && n <= kChars ? QString::fromWCharArray(expanded) : QString();
    }
    case REG_DWORD: {
        DWORD number = 0;
        std::memcpy(&number, buffer, sizeof(number));
        return QString::number(number);
    }
    default:
        return QString();
    }
}

#else

bool systemHasRegistry()
{
    return false;
}

std::optional<QString> readMachineRegistryValue(const QString&, const QString&)
{
    return std::nullopt;
}

#endif

}  // namespace stampel
