// What the compiler calls for large stack frames (__chkstk: touch each page of the new
// frame in order, so that the guard page grows the stack) and the instruction-set level
// the standard library may read (__isa_enabled, __isa_available: SSE2, the least every
// x64 processor has).
extern "C" {
int __isa_available = 1;  // __ISA_AVAILABLE_SSE2
int __isa_enabled = 1;    // the levels as bits: SSE2 only
unsigned int __favor = 0;
}

// __chkstk takes the frame's size in rax and must keep every other register. It only
// probes: the caller moves rsp itself.
__asm__(
    ".text\n"
    ".globl __chkstk\n"
    "__chkstk:\n"
    "  push rcx\n"
    "  push rax\n"
    "  cmp rax, 0x1000\n"
    "  lea rcx, [rsp + 24]\n"
    "  jb .Lqor_chkstk_last\n"
    ".Lqor_chkstk_page:\n"
    "  sub rcx, 0x1000\n"
    "  test qword ptr [rcx], rcx\n"
    "  sub rax, 0x1000\n"
    "  cmp rax, 0x1000\n"
    "  ja .Lqor_chkstk_page\n"
    ".Lqor_chkstk_last:\n"
    "  sub rcx, rax\n"
    "  test qword ptr [rcx], rcx\n"
    "  pop rax\n"
    "  pop rcx\n"
    "  ret\n");
