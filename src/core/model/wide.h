#pragma once
// Wide: kLanes doubles, one sweep point per lane, in the widest registers the
// translation unit is built for: four in two SSE2 registers (wide_sse2.h)
// unless it asks for AVX2 (wide_avx2.h, four in one register) by defining
// KORVANEL_VECTOR_AVX2 first, or for AVX-512 (wide_avx512.h, eight in one
// register) by defining KORVANEL_VECTOR_AVX512. All give every lane exactly
// what the scalar operation gives, so each computes the same bits. Each puts
// its functions into an inline namespace of its own
// (KORVANEL_VECTOR_NAMESPACE), so that the copies the linker merges are never
// those of another instruction set.
#if defined(KORVANEL_VECTOR_AVX512)
#include "core/model/wide_avx512.h"
#elif defined(KORVANEL_VECTOR_AVX2)
#include "core/model/wide_avx2.h"
#else
#include "core/model/wide_sse2.h"
#endif
