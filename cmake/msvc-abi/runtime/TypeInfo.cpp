// std::type_info's destructor and vftable, which Visual C++ links into every module
// (vcruntime140.dll exports neither), and the list of the names it undecorates.
#include <vcruntime_typeinfo.h>

extern "C" {
__type_info_node __type_info_root_node = {nullptr, nullptr};
__declspec(dllimport) void __cdecl __std_type_info_destroy_list(__type_info_node* root);
__declspec(dllimport) void __cdecl free(void* block);

// The vector deleting destructor, the vftable's one entry: the type descriptors the
// compiler emits point at this vftable, and nothing ever deletes one of them.
void* __cdecl __qor_type_info_deleting_destructor(type_info* self, unsigned int flags) {
  self->~type_info();
  if ((flags & 1) != 0) free(self);
  return self;
}
}

type_info::~type_info() noexcept {}

// The vftable, after the slot for its complete-object locator (none: no type_info is
// ever asked for its own type).
__asm__(
    ".section .rdata,\"dr\"\n"
    ".p2align 3\n"
    ".quad 0\n"
    ".globl \"??_7type_info@@6B@\"\n"
    "\"??_7type_info@@6B@\":\n"
    ".quad __qor_type_info_deleting_destructor\n"
    ".text\n");
