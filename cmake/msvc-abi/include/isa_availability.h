// The instruction-set levels the runtime records in __isa_enabled and
// __isa_available (the standard library's vectorised paths read them).
#pragma once

enum ISA_AVAILABILITY {
  __ISA_AVAILABLE_X86 = 0,
  __ISA_AVAILABLE_SSE2 = 1,
  __ISA_AVAILABLE_SSE42 = 2,
  __ISA_AVAILABLE_AVX = 3,
  __ISA_AVAILABLE_ENFSTRG = 4,
  __ISA_AVAILABLE_AVX2 = 5,
  __ISA_AVAILABLE_AVX512 = 6,
  __ISA_AVAILABLE_ARMNT = 0,
  __ISA_AVAILABLE_NEON = 1,
  __ISA_AVAILABLE_NEON_ARM64 = 2,
};

#define __IA_SUPPORT_VECTOR128 0x00000001
#define __IA_SUPPORT_VECTOR256 0x00000002
#define __IA_SUPPORT_VECTOR512 0x00000004
#define __IA_SUPPORT_AVX10 0x00000008
#define __IA_SUPPORT_SSE42 0x00000010
#define __IA_SUPPORT_SV128X 0x00000020
#define __IA_SUPPORT_AVX10_2 0x00000040
#define __IA_SUPPORT_APX 0x00000080
#define __IA_SUPPORT_FP16 0x00000100

#ifdef __cplusplus
extern "C" {
#endif
extern int __isa_available;
extern int __isa_enabled;
#ifdef __cplusplus
}
#endif
