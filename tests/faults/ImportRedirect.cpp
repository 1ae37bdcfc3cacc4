// Walks the import tables of the modules loaded from the program's folder and points
// the chosen C runtime imports at the test's replacements.
#include "ImportRedirect.h"

#if defined(_WIN32)

#  include <windows.h>
// windows.h first: the snapshot header needs its types.
#  include <tlhelp32.h>

#  include <cstring>
#  include <cwchar>
#  include <vector>

namespace qorvri::test::imports {
namespace {

// The C runtimes whose imports are redirected: MinGW's msvcrt.dll, the universal
// runtime Visual C++ builds bind (directly or through its api-ms-win-crt-* sets).
bool IsCRuntime(const char* dll) {
  return _stricmp(dll, "msvcrt.dll") == 0 || _stricmp(dll, "ucrtbase.dll") == 0 ||
         _stricmp(dll, "ucrtbased.dll") == 0 || _strnicmp(dll, "api-ms-win-crt-", 15) == 0;
}

std::wstring FolderOf(const wchar_t* path) {
  const wchar_t* slash = std::wcsrchr(path, L'\\');
  return slash == nullptr ? std::wstring() : std::wstring(path, slash);
}

// The modules of the process loaded from the program's own folder.
std::vector<HMODULE> ModulesOfTheProgramFolder() {
  std::vector<HMODULE> modules;
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return modules;
  const std::wstring folder = FolderOf(program);
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return modules;
  MODULEENTRY32W entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
    if (_wcsicmp(FolderOf(entry.szExePath).c_str(), folder.c_str()) == 0)
      modules.push_back(entry.hModule);
  CloseHandle(snapshot);
  return modules;
}

// One import slot of a C runtime function, and which redirect it belongs to.
struct Slot {
  ULONG_PTR* address;
  std::size_t redirect;
};

void CollectSlots(HMODULE module, const Redirect* redirects, std::size_t count, const char* from,
                  std::vector<Slot>& slots) {
  auto* const base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return;
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       d->Name != 0; ++d) {
    // Without the table of names the slots hold addresses only: nothing to match.
    const char* dll = reinterpret_cast<const char*>(base + d->Name);
    if (d->OriginalFirstThunk == 0 ||
        !(from != nullptr ? _stricmp(dll, from) == 0 : IsCRuntime(dll)))
      continue;
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++bound) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      for (std::size_t r = 0; r < count; ++r)
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), redirects[r].name) == 0)
          slots.push_back({&bound->u1.Function, r});
    }
  }
}

bool Store(ULONG_PTR* address, ULONG_PTR value) {
  DWORD protection = 0;
  if (!VirtualProtect(address, sizeof *address, PAGE_READWRITE, &protection)) return false;
  *address = value;
  DWORD ignored = 0;
  VirtualProtect(address, sizeof *address, protection, &ignored);
  FlushInstructionCache(GetCurrentProcess(), address, sizeof *address);
  return true;
}

}  // namespace

std::string RedirectImports(const Redirect* redirects, std::size_t count, const char* from) {
  std::vector<Slot> slots;
  for (HMODULE module : ModulesOfTheProgramFolder())
    CollectSlots(module, redirects, count, from, slots);
  if (slots.empty())
    return std::string("no module of the program's folder imports these functions from ") +
           (from != nullptr ? from : "the C runtime");

  // The originals first, so that a replacement can call its original as soon as the
  // first import points at it.
  std::string problem;
  std::vector<bool> mixed(count, false);
  for (const Slot& slot : slots) {
    const Redirect& r = redirects[slot.redirect];
    void* const bound = reinterpret_cast<void*>(*slot.address);
    if (bound == r.replacement) continue;
    if (*r.original == nullptr) {
      *r.original = bound;
    } else if (*r.original != bound) {
      mixed[slot.redirect] = true;
      problem = std::string(r.name) + " is bound to two different C runtimes";
    }
  }
  for (const Slot& slot : slots) {
    const Redirect& r = redirects[slot.redirect];
    if (mixed[slot.redirect] || reinterpret_cast<void*>(*slot.address) == r.replacement) continue;
    if (!Store(slot.address, reinterpret_cast<ULONG_PTR>(r.replacement)))
      problem = std::string("the import of ") + r.name + " cannot be changed";
  }
  return problem;
}

}  // namespace qorvri::test::imports

#endif
