#pragma once
// Four doubles, one sweep point per lane, in the widest registers the
// translation unit is built for: two SSE2 registers (double4_sse2.h) unless
// it asks for AVX2 (double4_avx2.h, one register) by defining
// KORVANEL_VECTOR_AVX2 first. Both give every lane exactly what the scalar
// operation gives, so either computes the same bits. Each puts its functions
// into an inline namespace of its own (KORVANEL_VECTOR_NAMESPACE), so that
// the copies the linker merges are never those of the other instruction set.
#if defined(KORVANEL_VECTOR_AVX2)
#include "core/model/double4_avx2.h"
#else
#include "core/model/double4_sse2.h"
#endif
