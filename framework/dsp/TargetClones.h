#pragma once

/*  A function built for AVX2 as well as for the baseline, the loader
    choosing one at start-up. Not under ThreadSanitizer: the loader runs
    the chooser before that sanitizer's runtime is up, and an instrumented
    chooser then fails the start.
*/
#if defined(__SANITIZE_THREAD__)
    #define TREVANT_AVX2_CLONES
#elif defined(__has_feature)
    #if __has_feature(thread_sanitizer)
        #define TREVANT_AVX2_CLONES
    #endif
#endif

#ifndef TREVANT_AVX2_CLONES
    #define TREVANT_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
#endif
