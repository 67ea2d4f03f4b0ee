// @file Test helper under wine: finds a message box by its title, prints its texts and presses
// its button, as a player would read and close it.
// Usage: message_box_probe <title> <seconds>. Exit 0 when a box was found and closed, 1 if not.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

std::wstring widen(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  return out;
}

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring textOf(HWND window) {
  wchar_t buffer[4096] = {};
  GetWindowTextW(window, buffer, 4096);
  return buffer;
}

std::wstring classOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

// A visible dialog (class #32770) with the title.
BOOL CALLBACK findBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(window) && classOf(window) == L"#32770" && textOf(window) == search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collect(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: message_box_probe <title> <seconds>\n");
    return 2;
  }
  Search search{widen(argv[1])};
  const DWORD deadline = GetTickCount() + 1000 * static_cast<DWORD>(std::atoi(argv[2]));
  while (!search.found && GetTickCount() < deadline) {
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(200);
  }
  if (!search.found) return 1;

  std::vector<HWND> children;
  EnumChildWindows(search.found, collect, reinterpret_cast<LPARAM>(&children));
  HWND button = nullptr;
  for (HWND child : children) {
    const std::wstring text = textOf(child);
    if (!text.empty()) std::printf("%s\n", utf8(text).c_str());
    if (!button && classOf(child) == L"Button") button = child;
  }
  std::fflush(stdout);
  if (button) {
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  } else {
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  return 0;
}
