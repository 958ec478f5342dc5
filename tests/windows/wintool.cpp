// What a person or Windows itself does to a running program, done from a test
// under Wine: find its window, type into it, end the Windows session, hold a
// file open the way a program writing a log does.
//   wintool window TITLE SECONDS    waits for a shown top-level window whose
//                                   title begins with TITLE; prints its title
//   wintool keys TITLE KEY...       brings that window to the front and types
//                                   each KEY: a letter or a name (enter, esc,
//                                   f4) after modifiers (ctrl+, alt+, shift+)
//   wintool endsession TITLE        the end of the Windows session for that
//                                   window's program: WM_QUERYENDSESSION and
//                                   WM_ENDSESSION to each of its top-level
//                                   windows, then the process is ended, as
//                                   Windows ends it once they have been answered
//   wintool hold FILE               holds FILE open for writing, sharing
//                                   reading and writing but not deleting or
//                                   renaming, until its standard input closes
// Exit 0 on success, 1 on failure (with a line on standard error), 2 on usage.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Found {
    std::wstring prefix;
    HWND window = nullptr;
};

BOOL CALLBACK findWindow(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 511);
    if (std::wstring(title).rfind(found->prefix, 0) == 0) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(const std::wstring& prefix, double seconds)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        Found found{prefix};
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&found));
        if (found.window)
            return found.window;
        if (GetTickCount64() >= deadline)
            return nullptr;
        Sleep(100);
    }
}

std::string utf8(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

INPUT key(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// "ctrl+s", "alt+f", "enter": the virtual keys to press, modifiers first.
bool parseKey(std::wstring keyText, std::vector<WORD>& keys)
{
    for (;;) {
        const size_t plus = keyText.find(L'+');
        if (plus == std::wstring::npos || plus + 1 >= keyText.size())
            break;
        const std::wstring mod = keyText.substr(0, plus);
        if (mod == L"ctrl")
            keys.push_back(VK_CONTROL);
        else if (mod == L"alt")
            keys.push_back(VK_MENU);
        else if (mod == L"shift")
            keys.push_back(VK_SHIFT);
        else
            return false;
        keyText = keyText.substr(plus + 1);
    }
    if (keyText.size() == 1 &&
        ((keyText[0] >= L'a' && keyText[0] <= L'z') || (keyText[0] >= L'0' && keyText[0] <= L'9'))) {
        keys.push_back(static_cast<WORD>(towupper(keyText[0])));
        return true;
    }
    const struct {
        const wchar_t* name;
        WORD vk;
    } named[] = {{L"enter", VK_RETURN}, {L"esc", VK_ESCAPE}, {L"tab", VK_TAB}, {L"f4", VK_F4}};
    for (const auto& n : named) {
        if (keyText == n.name) {
            keys.push_back(n.vk);
            return true;
        }
    }
    return false;
}

int typeKeys(HWND window, int count, wchar_t** keyTexts)
{
    SetForegroundWindow(window);
    Sleep(200);
    for (int i = 0; i < count; ++i) {
        std::vector<WORD> keys;
        if (!parseKey(keyTexts[i], keys)) {
            std::fprintf(stderr, "wintool: unknown key %s\n", utf8(keyTexts[i]).c_str());
            return 2;
        }
        std::vector<INPUT> inputs;
        for (WORD vk : keys)
            inputs.push_back(key(vk, false));
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            inputs.push_back(key(*it, true));
        if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
            std::fprintf(stderr, "wintool: SendInput failed (%lu)\n", GetLastError());
            return 1;
        }
        Sleep(300);
    }
    return 0;
}

struct ProcessWindows {
    DWORD process = 0;
    std::vector<HWND> windows;
};

BOOL CALLBACK collectWindows(HWND window, LPARAM data)
{
    auto* p = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == p->process)
        p->windows.push_back(window);
    return TRUE;
}

int endSession(HWND window)
{
    ProcessWindows p;
    GetWindowThreadProcessId(window, &p.process);
    EnumWindows(collectWindows, reinterpret_cast<LPARAM>(&p));
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.process);
    if (!process) {
        std::fprintf(stderr, "wintool: cannot open the process (%lu)\n", GetLastError());
        return 1;
    }
    for (HWND w : p.windows) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
    }
    for (HWND w : p.windows) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
    }
    std::printf("%zu windows told\n", p.windows.size());
    // The process is given no time after its answers: what it has not saved by
    // then is lost, as on Windows.
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
    return 0;
}

int hold(const wchar_t* path)
{
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "wintool: cannot open %s (%lu)\n", utf8(path).c_str(), GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    char buffer[64];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    }
    CloseHandle(file);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 3) {
        const std::wstring command = argv[1];
        if (command == L"hold" && argc == 3)
            return hold(argv[2]);
        const double seconds = command == L"window" && argc == 4 ? std::wcstod(argv[3], nullptr) : 10.0;
        const HWND window = waitForWindow(argv[2], seconds);
        if (!window) {
            std::fprintf(stderr, "wintool: no window whose title begins with %s\n", utf8(argv[2]).c_str());
            return 1;
        }
        if (command == L"window" && argc == 4) {
            wchar_t title[512] = {};
            GetWindowTextW(window, title, 511);
            std::printf("%s\n", utf8(title).c_str());
            return 0;
        }
        if (command == L"keys")
            return typeKeys(window, argc - 3, argv + 3);
        if (command == L"endsession" && argc == 3)
            return endSession(window);
    }
    std::fprintf(stderr,
                 "usage: wintool window TITLE SECONDS | keys TITLE KEY... | endsession TITLE | hold FILE\n");
    return 2;
}
